#include "mediaeng/job/source/SourceTimeline.h"
#include "mediaeng/core/EngineTexts.h"
#include "mediaeng/av/AvHandles.h"
#include "mediaeng/av/KeyframeSeek.h"
#include "mediaeng/job/source/SourceEnd.h"
#include "mediaeng/probe/StreamNumbering.h"
#include <algorithm>
#include <cmath>

namespace mediaeng::job {

namespace {

// The stream's first time in seconds; false when it gives none.
bool StartOf(const AVStream* st, double& start)
{
    if (!st || st->start_time == AV_NOPTS_VALUE) return false;
    start = double(st->start_time) * av_q2d(st->time_base);
    return true;
}

}  // namespace

double ContentStart(const AVStream* video, const AVStream* audio, double frameSeconds, double fallback)
{
    double pictures = 0, sound = 0;
    const bool hasPictures = StartOf(video, pictures);
    bool hasSound = StartOf(audio, sound);
    // Sound's negative times are its codec's priming: its content starts at 0
    // (or with the pictures, when they start before 0 too).
    if (hasSound) sound = std::max(sound, std::min(0.0, hasPictures ? pictures : 0.0));
    if (!hasPictures) return hasSound ? sound : fallback;
    // A shorter lead is an encoder's delay or a muxer's preload the
    // container did not mark (AAC's 1024 samples, an ASF's or a TS's sound
    // written ahead): the pictures keep zero, as the preview shows them.
    constexpr double kDelayLead = 0.5;
    if (!hasSound || frameSeconds <= 0 || pictures - sound < std::max(frameSeconds, kDelayLead)) return pictures;
    constexpr double kExact = 1e-6;  // a lead of whole frames gains no silence
    const double frames = std::ceil((pictures - sound) / frameSeconds - kExact);
    return pictures - frames * frameSeconds;
}

}  // namespace mediaeng::job

using mediaeng::EngineText;

namespace mediaeng::job {

void CClockGaps::NotePacket(double t, double reached, double streamEnd)
{
    if (!std::isfinite(reached)) return;
    // Back before a jump just met: that jump was one damaged stamp.
    constexpr int kFreshPackets = 16;
    if (!m_gaps.empty() && m_since < kFreshPackets && t < m_gaps.back().sourceTo - m_gaps.back().length / 2) {
        m_gaps.pop_back();
        m_since = kFreshPackets;
        return;
    }
    ++m_since;
    const double content = ToContent(t);
    if (content > reached + kMinGap) {
        // The stream goes on where it ended: the others follow it by as much.
        const double from = std::isfinite(streamEnd) ? std::min(streamEnd, reached) : reached;
        m_gaps.push_back({from, content - from, t});
        m_since = 0;
    }
}

double CClockGaps::ToContent(double t) const
{
    // A packet a little before where the clock landed (a picture shown
    // before the one decoded first) belongs after the jump too.
    double content = t;
    for (const CClockGap& g : m_gaps)
        if (t > g.sourceTo - g.length / 2) content -= g.length;
    return content;
}

double CClockGaps::ToSource(double t) const
{
    double source = t;
    for (const CClockGap& g : m_gaps)
        if (t >= g.at) source += g.length;
    return source;
}

double CClockGaps::CutSeconds() const
{
    double cut = 0;
    for (const CClockGap& g : m_gaps) cut += g.length;
    return cut;
}

std::wstring ClockGapText(const CClockGap& gap)
{
    return EngineText(text::kClockGapCut, gap.length, gap.at);
}

}  // namespace mediaeng::job

namespace mediaeng::job {

void CTrustedEnd::Note(double start, double end)
{
    if (std::isfinite(m_end) && start <= m_end + CClockGaps::kMinGap) {
        m_end = std::max(m_end, end);
        return;
    }
    // Far from what is trusted: real once enough packets agree with it.
    if (m_held > 0 && std::fabs(start - m_heldStart) <= CClockGaps::kMinGap) {
        m_heldEnd = std::max(m_heldEnd, end);
        if (++m_held >= kConfirm) {
            m_end = std::max(m_end, m_heldEnd);
            m_held = 0;
        }
        return;
    }
    m_heldStart = start;
    m_heldEnd = end;
    m_held = 1;
}

double CTrustedEnd::End() const
{
    // A file of fewer packets than confirm one another ends where they do.
    if (!std::isfinite(m_end) && m_held > 0) return m_heldEnd;
    return m_end;
}

namespace {

// The audio and video streams whose packets tell where the content runs.
bool Timed(const AVStream* st)
{
    return mediaeng::CountsAsStream(st, AVMEDIA_TYPE_VIDEO) || mediaeng::CountsAsStream(st, AVMEDIA_TYPE_AUDIO);
}

// A packet's show time and end in seconds of its stream's clock; false when it has none.
bool PacketTimes(const AVFormatContext* ctx, const AVPacket* pkt, double& start, double& end)
{
    const int64_t ts = pkt->pts != AV_NOPTS_VALUE ? pkt->pts : pkt->dts;
    if (ts == AV_NOPTS_VALUE) return false;
    const double tb = av_q2d(ctx->streams[pkt->stream_index]->time_base);
    start = double(ts) * tb;
    end = start + double(std::max<int64_t>(pkt->duration, 0)) * tb;
    return true;
}

bool FromPacketTimes(const AVFormatContext* ctx)
{
    return ctx->duration_estimation_method == AVFMT_DURATION_FROM_PTS && !(ctx->iformat->flags & AVFMT_NO_BYTE_SEEK);
}

}  // namespace

double TailContentEnd(AVFormatContext* ctx)
{
    if (!FromPacketTimes(ctx) || !ctx->pb || !(ctx->pb->seekable & AVIO_SEEKABLE_NORMAL)) return 0;
    const int64_t size = avio_size(ctx->pb);
    if (size <= 0) return 0;
    // As far back as the demuxer read for its length, and a little more.
    constexpr int64_t kTail = 1 << 20;
    if (av::SeekToByte(ctx, std::max<int64_t>(0, size - kTail)) < 0) return 0;
    av::PacketPtr pkt = av::MakePacket();
    CTrustedEnd end;
    while (pkt && av_read_frame(ctx, pkt.get()) >= 0) {
        double from = 0, to = 0;
        if (Timed(ctx->streams[pkt->stream_index]) && PacketTimes(ctx, pkt.get(), from, to)) end.Note(from, to);
        av_packet_unref(pkt.get());
    }
    // Back to the start: these demuxers read from any byte on.
    av::SeekToFirstByte(ctx);
    return std::isfinite(end.End()) ? end.End() : 0;
}

double ContentLength(AVFormatContext* ctx) { return ReadContentSpan(ctx).length; }

CContentSpan ReadContentSpan(AVFormatContext* ctx, int64_t maxBytes)
{
    CContentSpan span;
    // A header's length is the container's, not the pictures an edit list hides.
    const double declared = DeclaredEnd(ctx) > 0 && ctx->duration > 0 ? double(ctx->duration) / AV_TIME_BASE : 0;
    const AVStream* video = nullptr;
    const AVStream* audio = nullptr;
    for (unsigned i = 0; i < ctx->nb_streams; ++i) {
        const AVStream* st = ctx->streams[i];
        if (!video && mediaeng::CountsAsStream(st, AVMEDIA_TYPE_VIDEO)) video = st;
        if (!audio && mediaeng::CountsAsStream(st, AVMEDIA_TYPE_AUDIO)) audio = st;
    }
    const AVRational rate = video ? av_guess_frame_rate(ctx, const_cast<AVStream*>(video), nullptr) : AVRational{0, 1};
    const double frame = rate.num > 0 && rate.den > 0 ? av_q2d(av_inv_q(rate)) : 0;
    span.origin = ContentStart(video, audio, frame,
                               ctx->start_time != AV_NOPTS_VALUE ? double(ctx->start_time) / AV_TIME_BASE : 0);
    span.length = declared;
    if (declared > 0 && ctx->duration_estimation_method != AVFMT_DURATION_FROM_PTS) return span;
    if (!video && !audio) return span;
    // Read as the conversion reads: gaps cut, a damaged stamp left out.
    CClockGaps& gaps = span.gaps;
    CTrustedEnd end;
    double reached = -std::numeric_limits<double>::infinity();
    std::vector<double> streamEnds(ctx->nb_streams, -std::numeric_limits<double>::infinity());
    av::PacketPtr pkt = av::MakePacket();
    bool bounded = false;
    while (pkt && av_read_frame(ctx, pkt.get()) >= 0) {
        double from = 0, to = 0;
        const int i = pkt->stream_index;
        if (Timed(ctx->streams[i]) && PacketTimes(ctx, pkt.get(), from, to)) {
            gaps.NotePacket(from - span.origin, reached, streamEnds[size_t(i)]);
            const double shownTo = gaps.ToContent(std::max(to, from + frame * (ctx->streams[i] == video)) - span.origin);
            end.Note(gaps.ToContent(from - span.origin), shownTo);
            streamEnds[size_t(i)] = std::max(streamEnds[size_t(i)], shownTo);
            reached = std::max(reached, shownTo);
        }
        av_packet_unref(pkt.get());
        if (maxBytes > 0 && ctx->pb && avio_tell(ctx->pb) > maxBytes) {
            bounded = true;
            break;
        }
    }
    if (bounded) {
        span.readTo = gaps.ToSource(reached);
        const double tail = TailContentEnd(ctx);
        if (tail > 0) span.length = std::max(0.0, gaps.ToContent(tail - span.origin));
        return span;
    }
    if (std::isfinite(end.End())) span.length = std::max(0.0, end.End());
    return span;
}

}  // namespace mediaeng::job

