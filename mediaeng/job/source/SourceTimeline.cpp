#include "mediaeng/job/source/SourceTimeline.h"
#include "mediaeng/core/EngineTexts.h"
#include "mediaeng/av/AvHandles.h"
#include "mediaeng/av/FrameRate.h"
#include "mediaeng/av/KeyframeSeek.h"
#include "mediaeng/job/source/SourceEnd.h"
#include "mediaeng/probe/StreamNumbering.h"
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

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

namespace {

constexpr double kNever = -std::numeric_limits<double>::infinity();
// Files up to this size are read whole for their content's length: looking
// at their clock here and there would read about as much.
constexpr int64_t kWholeReadBytes = 8 << 20;
// The bytes read at each place the clock is looked at.
constexpr int64_t kLookBytes = 64 << 10;
// The clock is looked at in this many places, and at least every kMaxStep bytes.
constexpr int kPlaces = 16;
constexpr int64_t kMaxStep = 4 << 20;
// A stretch whose clock runs on this many times its bytes' usual pace may
// hold a gap (bitrates vary that much between a still scene and a busy one):
// it is looked at more closely, down to a read of its packets.
constexpr double kPaceSlack = 2.0;

// Packets read in order as the conversion reads them: the gaps of their
// clock cut, a damaged stamp left out.
class CContentWalk {
public:
    CContentWalk(const AVFormatContext* ctx, const AVStream* video, double origin, double frame)
        : m_ctx(ctx), m_video(video), m_origin(origin), m_frame(frame), m_streamEnds(ctx->nb_streams, kNever)
    {
    }

    void Note(const AVPacket* pkt)
    {
        double from = 0, to = 0;
        const int i = pkt->stream_index;
        if (!Timed(m_ctx->streams[i]) || !PacketTimes(m_ctx, pkt, from, to)) return;
        from -= m_origin;
        to = std::max(to - m_origin, from + m_frame * (m_ctx->streams[i] == m_video));
        m_gaps.NotePacket(from, m_reached, m_streamEnds[size_t(i)]);
        const double shownTo = m_gaps.ToContent(to);
        m_end.Note(m_gaps.ToContent(from), shownTo);
        m_clockEnd.Note(from, to);
        m_streamEnds[size_t(i)] = std::max(m_streamEnds[size_t(i)], shownTo);
        m_reached = std::max(m_reached, shownTo);
        m_times.push_back(from);
    }
    // Where the content read ends, gaps cut (content seconds).
    double ContentEnd() const { return m_end.End(); }
    // Where the clock read ends, gaps kept (seconds from the content's start).
    double ClockEnd() const { return m_clockEnd.End(); }
    const std::vector<CClockGap>& Gaps() const { return m_gaps.Gaps(); }
    const CClockGaps& ClockGaps() const { return m_gaps; }
    // The furthest content time read (negative infinity before any packet).
    double Reached() const { return m_reached; }
    // The clock where the packets read were: the middle of their times, so
    // a damaged stamp among them does not move it. NaN when none had one.
    double Clock()
    {
        if (m_times.empty()) return std::numeric_limits<double>::quiet_NaN();
        const auto mid = m_times.begin() + std::ptrdiff_t(m_times.size() / 2);
        std::nth_element(m_times.begin(), mid, m_times.end());
        return *mid;
    }

private:
    const AVFormatContext* m_ctx;
    const AVStream* m_video;
    double m_origin, m_frame;
    CClockGaps m_gaps;
    CTrustedEnd m_end, m_clockEnd;
    double m_reached = kNever;
    std::vector<double> m_streamEnds;
    std::vector<double> m_times;
};

// Reads the packets from byte `from` on into walk until the demuxer has
// read to byte `to`; false when the file cannot be read from there.
bool ReadBytes(AVFormatContext* ctx, int64_t from, int64_t to, CContentWalk& walk)
{
    if (from > 0 ? av::SeekToByte(ctx, from) < 0 : av::SeekToFirstByte(ctx) < 0) return false;
    av::PacketPtr pkt = av::MakePacket();
    while (pkt && avio_tell(ctx->pb) < to && av_read_frame(ctx, pkt.get()) >= 0) {
        walk.Note(pkt.get());
        av_packet_unref(pkt.get());
    }
    return true;
}

// The length of the content of a large file whose packets can be read from
// any byte (MPEG-TS, MPEG-PS), without reading it all: the clock is looked
// at in places, a stretch whose clock runs far ahead of its bytes is looked
// at more closely until its gap is read, and the end is read from the tail.
class CSampledLength {
public:
    CSampledLength(AVFormatContext* ctx, const AVStream* video, double origin, double frame)
        : m_ctx(ctx), m_video(video), m_origin(origin), m_frame(frame)
    {
    }

    double Length()
    {
        const int64_t size = avio_size(m_ctx->pb);
        constexpr int64_t kTail = 1 << 20;  // as TailContentEnd reads
        const int64_t tailFrom = std::max<int64_t>(0, size - kTail);
        CContentWalk tail = Walk();
        // To the file's end: the demuxer hands on what it holds only there.
        if (!ReadBytes(m_ctx, tailFrom, std::numeric_limits<int64_t>::max(), tail) || !std::isfinite(tail.ClockEnd()))
            return 0;
        Keep(tail.Gaps());
        const int64_t step = std::clamp<int64_t>(tailFrom / kPlaces, 4 * kLookBytes, kMaxStep);
        std::vector<std::pair<int64_t, double>> places;
        for (int64_t at = 0; at < tailFrom; at += step)
            if (const double t = ClockAt(at); std::isfinite(t)) places.emplace_back(at, t);
        places.emplace_back(tailFrom, tail.Clock());
        m_pace = UsualPace(places);
        for (size_t i = 1; i < places.size(); ++i)
            Refine(places[i - 1].first, places[i - 1].second, places[i].first, places[i].second);
        double cut = 0;
        for (const CClockGap& g : m_gaps) cut += g.length;
        av::SeekToFirstByte(m_ctx);
        return std::max(0.0, tail.ClockEnd() - cut);
    }

private:
    CContentWalk Walk() const { return CContentWalk(m_ctx, m_video, m_origin, m_frame); }

    double ClockAt(int64_t at)
    {
        CContentWalk w = Walk();
        if (!ReadBytes(m_ctx, at, at + kLookBytes, w)) return std::numeric_limits<double>::quiet_NaN();
        Keep(w.Gaps());
        return w.Clock();
    }

    // Seconds of clock a byte, in the middle of the stretches between places.
    static double UsualPace(const std::vector<std::pair<int64_t, double>>& places)
    {
        std::vector<double> paces;
        for (size_t i = 1; i < places.size(); ++i) {
            const double seconds = places[i].second - places[i - 1].second;
            const int64_t bytes = places[i].first - places[i - 1].first;
            if (seconds > 0 && bytes > 0) paces.push_back(seconds / double(bytes));
        }
        if (paces.empty()) return 0;
        const auto mid = paces.begin() + std::ptrdiff_t(paces.size() / 2);
        std::nth_element(paces.begin(), mid, paces.end());
        return *mid;
    }

    void Refine(int64_t a, double ta, int64_t b, double tb)
    {
        if (!std::isfinite(ta) || !std::isfinite(tb)) return;
        if (tb - ta <= kPaceSlack * m_pace * double(b - a) + CClockGaps::kMinGap) return;
        const int64_t mid = a + (b - a) / 2;
        const double tm = b - a > 4 * kLookBytes ? ClockAt(mid) : std::numeric_limits<double>::quiet_NaN();
        if (!std::isfinite(tm)) {
            // Short enough, or no clock in its middle: its packets are read.
            CContentWalk w = Walk();
            if (ReadBytes(m_ctx, a, b + kLookBytes, w)) Keep(w.Gaps());
            return;
        }
        Refine(a, ta, mid, tm);
        Refine(mid, tm, b, tb);
    }

    // Gaps found by the reads, each once however many reads met it.
    void Keep(const std::vector<CClockGap>& found)
    {
        for (const CClockGap& g : found) {
            const bool known = std::any_of(m_gaps.begin(), m_gaps.end(), [&](const CClockGap& k) {
                return std::fabs(k.sourceTo - g.sourceTo) < CClockGaps::kMinGap;
            });
            if (!known) m_gaps.push_back(g);
        }
    }

    AVFormatContext* m_ctx;
    const AVStream* m_video;
    double m_origin, m_frame;
    double m_pace = 0;
    std::vector<CClockGap> m_gaps;
};

}  // namespace

namespace {

// What a read of a file's content starts from: its first video and sound
// streams, the length of one picture, where its content starts and what its
// header declares.
struct CSpanStart {
    const AVStream* video = nullptr;
    const AVStream* audio = nullptr;
    double frame = 0;
    double origin = 0;
    double declared = 0;
    // The header states the length (not from packet times), or there is
    // nothing to read: the declared length stands.
    bool declaredStands = false;
};

CSpanStart SpanStartOf(AVFormatContext* ctx)
{
    CSpanStart s;
    // A header's length is the container's, not the pictures an edit list hides.
    s.declared = DeclaredEnd(ctx) > 0 && ctx->duration > 0 ? double(ctx->duration) / AV_TIME_BASE : 0;
    for (unsigned i = 0; i < ctx->nb_streams; ++i) {
        const AVStream* st = ctx->streams[i];
        if (!s.video && mediaeng::CountsAsStream(st, AVMEDIA_TYPE_VIDEO)) s.video = st;
        if (!s.audio && mediaeng::CountsAsStream(st, AVMEDIA_TYPE_AUDIO)) s.audio = st;
    }
    s.frame = s.video ? av_q2d(av_inv_q(av::ReadingFrameRate(ctx, const_cast<AVStream*>(s.video)))) : 0;
    s.origin = ContentStart(s.video, s.audio, s.frame,
                            ctx->start_time != AV_NOPTS_VALUE ? double(ctx->start_time) / AV_TIME_BASE : 0);
    s.declaredStands = (s.declared > 0 && ctx->duration_estimation_method != AVFMT_DURATION_FROM_PTS) ||
                       (!s.video && !s.audio);
    return s;
}

}  // namespace

CContentSpan ReadContentSpan(AVFormatContext* ctx, int64_t maxBytes)
{
    const CSpanStart start = SpanStartOf(ctx);
    CContentSpan span;
    span.origin = start.origin;
    span.length = start.declared;
    if (start.declaredStands) return span;
    // Read as the conversion reads: gaps cut, a damaged stamp left out.
    CContentWalk walk(ctx, start.video, start.origin, start.frame);
    av::PacketPtr pkt = av::MakePacket();
    bool bounded = false;
    while (pkt && av_read_frame(ctx, pkt.get()) >= 0) {
        walk.Note(pkt.get());
        av_packet_unref(pkt.get());
        if (maxBytes > 0 && ctx->pb && avio_tell(ctx->pb) > maxBytes) {
            bounded = true;
            break;
        }
    }
    span.gaps = walk.ClockGaps();
    if (bounded) {
        span.readTo = span.gaps.ToSource(walk.Reached());
        const double tail = TailContentEnd(ctx);
        if (tail > 0) span.length = std::max(0.0, span.gaps.ToContent(tail - span.origin));
        return span;
    }
    if (std::isfinite(walk.ContentEnd())) span.length = std::max(0.0, walk.ContentEnd());
    return span;
}

double ContentLength(AVFormatContext* ctx, CClockGaps* gapsFound)
{
    const CSpanStart start = SpanStartOf(ctx);
    if (start.declaredStands) return start.declared;
    const bool anyByte = FromPacketTimes(ctx) && ctx->pb && (ctx->pb->seekable & AVIO_SEEKABLE_NORMAL);
    // The places looked at find how much was cut, not where: a caller that
    // needs the gaps themselves has the file read whole.
    if (!gapsFound && anyByte && avio_size(ctx->pb) > kWholeReadBytes)
        if (const double length = CSampledLength(ctx, start.video, start.origin, start.frame).Length(); length > 0)
            return length;
    CContentSpan span = ReadContentSpan(ctx);
    if (gapsFound) *gapsFound = span.gaps;
    return span.length;
}

}  // namespace mediaeng::job

