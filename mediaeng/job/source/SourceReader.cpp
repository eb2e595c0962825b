#include "mediaeng/job/source/SourceReader.h"
#include "mediaeng/job/source/SourceTimeline.h"
#include "mediaeng/probe/DamageText.h"
#include "mediaeng/core/EngineTexts.h"
#include "mediaeng/av/FfmpegLog.h"
#include "mediaeng/av/KeyframeSeek.h"
#include "mediaeng/av/StreamDecoder.h"
#include "mediaeng/frame/AlphaFlatten.h"
#include "mediaeng/frame/DisplayTurn.h"
#include "mediaeng/probe/StreamNumbering.h"
#include "platform/TextConv.h"
extern "C" {
#include <libavutil/samplefmt.h>
}
#include <algorithm>
#include <cmath>
#include <limits>

using mediaeng::EngineText;
using mediaeng::EngineTextUtf8;

namespace mediaeng::job {

namespace {
constexpr double kInfinity = std::numeric_limits<double>::infinity();
// Reading goes on this far past a range's end before giving up on a stream
// that has nothing more in the range (a short audio track, a gap).
constexpr double kReadPastEnd = 3.0;
// Audio timestamps closer than this to the expected sample count as joined.
constexpr double kAudioJitter = 0.005;
}  // namespace

struct CSourceReader::RangeState {
    double start = 0, end = kInfinity;  // source seconds
    double outOffset = 0;
    bool videoDone = true, audioDone = true;
    double videoEnd = 0;                // end of the last picture taken, source seconds
    int64_t audioCursor = 0;            // next sample wanted, source sample position
    int64_t audioEnd = std::numeric_limits<int64_t>::max();
    int64_t audioStart = 0;
    double maxPacketTime = -kInfinity;
    double reached = 0;                 // furthest end of any packet read, source seconds
    double lastRead = -kInfinity;       // furthest end of a chosen stream's packet read, content seconds
    double videoRead = -kInfinity, audioRead = -kInfinity;  // and of each
    bool lastCorrupt = false;           // the last packet read was cut short
    bool videoKeySeen = true;           // after a seek: pictures are decoded from a keyframe on
    bool pictureTaken = false;          // a picture of the range was handed on
    CRangeRead cover;                   // what was handed on
};

double CSourceReader::Seconds(int64_t ts, AVRational tb) const
{
    return m_gaps.ToContent(double(ts) * av_q2d(tb) - m_origin);
}

bool CSourceReader::OpenDecoder(AVMediaType type, int nth, Stream& s, std::string& error)
{
    const int index = mediaeng::NthStream(m_input.get(), type, nth);
    if (index >= 0) {
        AVStream* st = m_input->streams[index];
        // Tied: its own threads' warnings are the file's too.
        av::DecoderOpen dec = av::OpenStreamDecoder(m_input.get(), st, av::DecodeUse::WholeStream, true);
        if (dec.noDecoder) {
            error = EngineTextUtf8(text::kNoDecoderFor, avcodec_get_name(st->codecpar->codec_id));
            return false;
        }
        if (!dec) {
            error = EngineTextUtf8(text::kCannotOpenDecoderOf, avcodec_get_name(st->codecpar->codec_id),
                                   ReadErrorText(dec.error));
            return false;
        }
        s.ctx = std::move(dec.ctx);
        s.index = index;
        s.st = st;
        return true;
    }
    return true;  // no such stream: not an error, the stream is left out
}

bool CSourceReader::Open(const std::filesystem::path& file, const CJobSource& source, bool wantVideo,
                         bool wantAudio, std::string& error)
{
    m_source = source;
    if (!m_input.Open(file.string(), error)) return false;
    int rc = avformat_find_stream_info(m_input.get(), nullptr);
    if (rc < 0) {
        error = EngineTextUtf8(text::kNoStreamInfo, ReadErrorText(rc));
        return false;
    }
    if (m_input->start_time != AV_NOPTS_VALUE) m_origin = double(m_input->start_time) / AV_TIME_BASE;
    if (m_input->duration > 0) m_fileDuration = double(m_input->duration) / AV_TIME_BASE;
    if (m_input.TitleDuration() > 0) m_fileDuration = m_input.TitleDuration();

    if (wantVideo && source.videoStream >= 0 && !OpenDecoder(AVMEDIA_TYPE_VIDEO, source.videoStream, m_video, error))
        return false;
    if (wantAudio && source.audioStream >= 0 && !OpenDecoder(AVMEDIA_TYPE_AUDIO, source.audioStream, m_audio, error))
        return false;
    if (!HasVideo() && !HasAudio()) {
        error = EngineTextUtf8(text::kNoUsableStream);
        return false;
    }
    m_description = CSourceDescription::Read(m_input.get(), file, m_video.index, m_audio.index);
    if (HasVideo()) {
        m_frameRate = av::ReadingFrameRate(m_input.get(), m_video.st);
        m_videoBase = av::PictureTimeBase(m_input.get(), m_video.st);
    }
    m_origin = ContentStart(m_video.st, m_audio.st, av_q2d(av_inv_q(m_frameRate)), m_origin);
    if (HasVideo() && m_video.st->start_time != AV_NOPTS_VALUE)
        m_firstPicture = Seconds(m_video.st->start_time, m_videoBase);
    // A length the demuxer took from its last packets' times is read again
    // from them: one damaged stamp there would stretch it by hours.
    if (!m_input.IsDvdTitle())
        if (const double tail = TailContentEnd(m_input.get()); tail > 0) m_fileDuration = m_contentEnd = std::max(0.0, tail - m_origin);
    // Pictures counted by their ticks: the lengths the file states are in its damaged clock.
    if (HasVideo() && av_cmp_q(m_videoBase, m_video.st->time_base) != 0)
        m_fileDuration = m_contentEnd = double(m_video.st->nb_frames) * av_q2d(m_videoBase);
    if (HasVideo()) {
        m_sar = av_guess_sample_aspect_ratio(m_input.get(), m_video.st, nullptr);
        // A still's picture is read now: a photo says with it how it stands.
        if (source.virtualVideo && !DecodePicture(error)) return false;
        m_turn = mediaeng::UprightTurn(m_video.st, m_picture.get());
        if ((mediaeng::TurnSwapsSides(m_turn)) && m_sar.num > 0 && m_sar.den > 0) m_sar = AVRational{m_sar.den, m_sar.num};
        m_interlaced = !source.virtualVideo && m_description.Interlaced();
        if (m_video.ctx->width <= 0 || m_video.ctx->height <= 0) {
            error = EngineTextUtf8(text::kNoPictureSize);
            return false;
        }
    }
    if (HasAudio() && (m_audio.ctx->sample_rate <= 0 || m_audio.ctx->ch_layout.nb_channels <= 0)) {
        error = EngineTextUtf8(text::kNoSampleRate);
        return false;
    }
    // Sound is placed on one clock, whatever rate its frames turn to later.
    if (HasAudio()) m_audioRate = m_audio.ctx->sample_rate;
    const double declared = DeclaredEnd();
    if (declared > 0) m_lastTime = LastRealTime(declared);
    return true;
}

int CSourceReader::VideoWidth() const
{
    return mediaeng::TurnSwapsSides(m_turn) ? m_video.ctx->height : m_video.ctx->width;
}

int CSourceReader::VideoHeight() const
{
    return mediaeng::TurnSwapsSides(m_turn) ? m_video.ctx->width : m_video.ctx->height;
}

av::FramePtr CSourceReader::Shown(const AVFrame* f) const
{
    // A video keeps no transparency: what a picture leaves clear is black.
    if (mediaeng::HasAlpha(AVPixelFormat(f->format))) {
        av::FramePtr flat = m_flattener.Flatten(*f, 0);
        return flat && m_turn ? av::FramePtr(mediaeng::TurnFrame(flat.get(), m_turn)) : std::move(flat);
    }
    return av::FramePtr(mediaeng::TurnFrame(f, m_turn));
}

double CSourceReader::OutputDuration() const
{
    if (m_source.virtualVideo && HasVideo()) return m_source.virtualDuration;
    if (m_source.ranges.empty()) return m_fileDuration;
    double total = 0;
    for (const CTrimRange& r : m_source.ranges) {
        double s = double(r.start) / 1e7, e = double(r.end) / 1e7;
        if (m_fileDuration > 0) e = std::min(e, m_fileDuration);
        if (e > s) total += e - s;
    }
    return total;
}

CReadStep CSourceReader::Run(IReaderSink& sink, std::string& error)
{
    m_endsEarlyAt = -1;
    m_clockJumpAt = -1;
    m_gaps.Clear();
    m_cover.clear();
    m_restarts.Clear();
    if (m_source.virtualVideo && HasVideo()) return RunStill(sink, error);
    double outOffset = 0;
    if (m_source.ranges.empty()) return RunRange(sink, 0, kInfinity, outOffset, true, error);
    bool first = true;
    for (const CTrimRange& r : m_source.ranges) {
        const double s = std::max(0.0, double(r.start) / 1e7), e = double(r.end) / 1e7;
        if (!(e > s)) continue;  // an empty or reversed range keeps nothing
        const CReadStep step = RunRange(sink, s, e, outOffset, first, error);
        if (step != CReadStep::GoOn) return step;
        first = false;
    }
    return CReadStep::GoOn;
}

double CSourceReader::DeclaredEnd() const
{
    // A length guessed from the bitrate is no promise; a DVD title's clock is
    // made continuous as it is read, so its tables are not compared either.
    if (m_input.IsDvdTitle()) return 0;
    return m_contentEnd > 0 ? m_contentEnd : job::DeclaredEnd(m_input.get());
}

bool CSourceReader::IsClockJump(double t, double from)
{
    if (m_lastTime == kNoTime || t <= m_lastTime) return false;
    if (m_clockJumpAt < 0) m_clockJumpAt = std::max(0.0, from);
    return true;
}

std::vector<std::wstring> CSourceReader::TimeWarnings() const
{
    std::vector<std::wstring> warnings;
    for (const CClockGap& gap : m_gaps.Gaps()) warnings.push_back(ClockGapText(gap));
    if (m_clockJumpAt >= 0) warnings.push_back(ClockJumpText(m_clockJumpAt));
    return warnings;
}

void CSourceReader::NoteEnd(CPacketRead how, const RangeState& r)
{
    double wanted = r.end;
    // A declared length counts the gaps the clock jumped over.
    const double declared = DeclaredEnd() - m_gaps.CutSeconds();
    if (declared > 0) wanted = std::min(wanted, declared);
    const double at = EarlyEnd(how, r.reached, wanted);
    if (at >= 0 && m_endsEarlyAt < 0) m_endsEarlyAt = at;
}

bool CSourceReader::DecodePicture(std::string& error)
{
    av::PacketPtr pkt = av::MakePacket();
    av::FramePtr frame = av::MakeFrame();
    if (!pkt || !frame) return error = EngineTextUtf8(text::kOutOfMemory), false;
    while (m_input.ReadPacket(pkt.get()) >= 0) {
        const bool mine = pkt->stream_index == m_video.index;
        if (mine) avcodec_send_packet(m_video.ctx.get(), pkt.get());
        av_packet_unref(pkt.get());
        if (mine && avcodec_receive_frame(m_video.ctx.get(), frame.get()) == 0) break;
    }
    if (!frame->data[0]) {
        avcodec_send_packet(m_video.ctx.get(), nullptr);
        if (avcodec_receive_frame(m_video.ctx.get(), frame.get()) < 0)
            return error = EngineTextUtf8(text::kPictureNotDecoded), false;
    }
    m_picture = std::move(frame);
    return true;
}

CReadStep CSourceReader::RunStill(IReaderSink& sink, std::string& error)
{
    if (!m_picture && !DecodePicture(error)) return CReadStep::Fail;
    const double length = m_source.virtualDuration > 0 ? m_source.virtualDuration : 1.0;
    av::FramePtr frame = Shown(m_picture.get());
    m_picture.reset();
    if (!frame) {
        error = EngineTextUtf8(text::kOutOfMemory);
        return CReadStep::Fail;
    }
    const CReadStep step = sink.OnVideo(std::move(frame), 0.0);
    if (step != CReadStep::GoOn) return step;
    return sink.OnRangeEnd(length);
}

CReadStep CSourceReader::RunRange(IReaderSink& sink, double start, double end, double& outOffset, bool first,
                                  std::string& error)
{
    RangeState r;
    r.start = start;
    r.end = end;
    r.outOffset = outOffset;
    r.videoEnd = start;
    r.videoDone = !HasVideo();
    r.audioDone = !HasAudio();
    r.cover.start = start;
    r.cover.end = end;
    if (HasAudio()) {
        const int rate = m_audioRate;
        r.audioStart = r.audioCursor = std::llround(start * rate);
        if (end != kInfinity) r.audioEnd = std::llround(end * rate);
    }

    if (!first || start > 0) {
        if (!SeekBefore(start, first, error)) return CReadStep::Fail;
        r.videoKeySeen = false;
    }

    av::PacketPtr pkt = av::MakePacket();
    if (!pkt) return error = EngineTextUtf8(text::kOutOfMemory), CReadStep::Fail;
    while (!(r.videoDone && r.audioDone)) {
        const int rc = m_input.ReadPacket(pkt.get());
        const CPacketRead how = ClassifyRead(rc, r.lastCorrupt);
        if (how == CPacketRead::Failed) {
            error = EngineTextUtf8(text::kReadError, ReadErrorText(rc));
            return CReadStep::Fail;
        }
        if (how != CPacketRead::Packet) {
            NoteEnd(how, r);
            break;
        }
        r.lastCorrupt = pkt->flags & AV_PKT_FLAG_CORRUPT;
        if (pkt->stream_index == m_video.index || pkt->stream_index == m_audio.index) {
            const AVStream* st = m_input->streams[pkt->stream_index];
            m_restarts.Retime(pkt.get(), st, TimeBaseOf(st), m_origin,
                              pkt->stream_index == m_video.index ? r.videoRead : r.audioRead, r.lastRead);
        }
        const int64_t ts = pkt->pts != AV_NOPTS_VALUE ? pkt->pts : pkt->dts;
        // A packet whose clock jumped is still decoded (later pictures may
        // refer to it); its time counts for nothing.
        bool jumped = false;
        if (ts != AV_NOPTS_VALUE) {
            const AVRational tb = TimeBaseOf(m_input->streams[pkt->stream_index]);
            // Only the streams read speak of damage; another's late clock is just not counted.
            const bool read = pkt->stream_index == m_video.index || pkt->stream_index == m_audio.index;
            // The clock's gaps are cut from the content as they are met.
            const bool isVideo = pkt->stream_index == m_video.index;
            double& streamRead = isVideo ? r.videoRead : r.audioRead;
            if (read && !m_input.IsDvdTitle())
                m_gaps.NotePacket(double(ts) * av_q2d(tb) - m_origin, r.lastRead, streamRead);
            const double until = Seconds(ts + std::max<int64_t>(pkt->duration, 0), tb);
            if (read) {
                // A picture whose packet tells no length lasts a frame.
                const double shownTo = isVideo && pkt->duration <= 0 ? Seconds(ts, tb) + av_q2d(av_inv_q(m_frameRate)) : until;
                streamRead = std::max(streamRead, shownTo);
                r.lastRead = std::max(r.lastRead, shownTo);
            }
            jumped = read ? IsClockJump(until, r.reached) : m_lastTime != kNoTime && until > m_lastTime;
            if (!jumped) r.reached = std::max(r.reached, until);
        }
        Stream* s = pkt->stream_index == m_video.index ? &m_video : pkt->stream_index == m_audio.index ? &m_audio : nullptr;
        if (s == &m_video && !av::FromKeyOn(pkt.get(), r.videoKeySeen)) s = nullptr;
        CReadStep step = CReadStep::GoOn;
        if (s) {
            if (pkt->pts != AV_NOPTS_VALUE && !jumped)
                r.maxPacketTime = std::max(r.maxPacketTime, Seconds(pkt->pts, TimeBaseOf(s->st)));
            step = Decode(*s, pkt.get(), r, sink, error);
        }
        av_packet_unref(pkt.get());
        if (step != CReadStep::GoOn) return step;
        if (r.end != kInfinity && r.maxPacketTime > r.end + kReadPastEnd) break;
    }
    // Drain what the decoders still hold.
    for (Stream* s : {&m_video, &m_audio}) {
        if (s->index < 0) continue;
        const CReadStep step = Decode(*s, nullptr, r, sink, error);
        if (step != CReadStep::GoOn) return step;
    }

    // The range ends where it was asked to, or where the file ran out.
    double rangeEnd = r.end;
    if (rangeEnd == kInfinity || (!r.videoDone || !r.audioDone)) {
        double seen = r.videoEnd;
        if (HasAudio()) seen = std::max(seen, double(r.audioCursor) / m_audioRate);
        rangeEnd = std::min(rangeEnd, std::max(seen, r.start));
    }
    if (HasAudio()) {
        const int64_t want = std::llround(rangeEnd * m_audioRate);
        if (want > r.audioCursor) {
            const CReadStep step = PadSilence(want - r.audioCursor, sink, error);
            if (step != CReadStep::GoOn) return step;
        }
    }
    // Pictures end where the range does, or where the video itself ran out.
    const double videoEnd = r.videoDone ? rangeEnd : std::min(rangeEnd, r.videoEnd);
    outOffset = r.outOffset + (rangeEnd - r.start);
    m_cover.push_back(r.cover);
    return sink.OnRangeEnd(r.outOffset + (videoEnd - r.start));
}

bool CSourceReader::SeekTo(double time)
{
    const int64_t ts = int64_t((m_gaps.ToSource(time) + m_origin) * AV_TIME_BASE);
    int rc = 0;
    if (m_input.IsDvdTitle())
        rc = m_input.Rewind() ? 0 : -1;  // decoding then drops what lies before the start
    else if (HasAudio() && HasVideo() && time < m_firstPicture)
        // Before the first picture only the sound is there to seek by: a
        // seek by the pictures would land on the first and leave the sound
        // before it behind.
        rc = av::SeekStreamAtOrBefore(m_input.get(), m_audio.index, ts);
    else
        rc = av::SeekAtOrBefore(m_input.get(), ts, time <= 0);
    if (HasVideo()) avcodec_flush_buffers(m_video.ctx.get());
    if (HasAudio()) avcodec_flush_buffers(m_audio.ctx.get());
    m_deinterlacer.Reset();
    return rc >= 0;
}

double CSourceReader::FirstFrameTime()
{
    Stream& lead = HasVideo() ? m_video : m_audio;
    av::PacketPtr pkt = av::MakePacket();
    av::FramePtr frame = av::MakeFrame();
    bool keySeen = false;
    for (int packets = 0; packets < 5000; ++packets) {
        if (av_read_frame(m_input.get(), pkt.get()) < 0) break;
        const bool mine = pkt->stream_index == lead.index && (&lead != &m_video || av::FromKeyOn(pkt.get(), keySeen));
        if (mine) avcodec_send_packet(lead.ctx.get(), pkt.get());
        av_packet_unref(pkt.get());
        if (mine && avcodec_receive_frame(lead.ctx.get(), frame.get()) == 0 &&
            frame->best_effort_timestamp != AV_NOPTS_VALUE)
            return Seconds(frame->best_effort_timestamp, TimeBaseOf(lead.st));
    }
    return kInfinity;
}

// Seeks to a point at or before start from which decoding reaches start: a
// seek may land on the keyframe after the wanted time (formats without an
// index), so it steps further back until the first picture is early enough.
bool CSourceReader::SeekBefore(double start, bool first, std::string& error)
{
    constexpr double eps = 1e-3;
    for (double back : {0.0, 1.0, 2.0, 4.0, 8.0, 16.0, 32.0, 64.0, 1e9}) {
        const double target = std::max(0.0, start - back);
        if (!SeekTo(target)) {
            if (target > 0) continue;
            if (first) return true;  // nothing read yet: decoding starts at the beginning
            error = EngineTextUtf8(text::kCannotSeekTrimStart);
            return false;
        }
        if (target <= 0 || FirstFrameTime() <= start + eps) return SeekTo(target);
    }
    return SeekTo(0) || first;
}

CReadStep CSourceReader::Decode(Stream& s, const AVPacket* pkt, RangeState& r, IReaderSink& sink, std::string& error)
{
    if (avcodec_send_packet(s.ctx.get(), pkt) < 0 && pkt) return CReadStep::GoOn;  // a damaged packet is skipped
    av::FramePtr frame = av::MakeFrame();
    if (!frame) return error = EngineTextUtf8(text::kOutOfMemory), CReadStep::Fail;
    for (;;) {
        const int rc = avcodec_receive_frame(s.ctx.get(), frame.get());
        if (rc == AVERROR(ENOMEM)) return error = EngineTextUtf8(text::kOutOfMemory), CReadStep::Fail;
        if (rc < 0) {
            // Drained: the deinterlacer's last picture goes on too.
            if (!pkt && &s == &m_video && m_interlaced) return TakeInterlaced(nullptr, r, sink, error);
            return CReadStep::GoOn;
        }
        const CReadStep step = &s != &m_video ? TakeAudio(frame.get(), r, sink, error)
                               : m_interlaced ? TakeInterlaced(frame.get(), r, sink, error)
                                              : TakeVideo(frame.get(), r, sink, error);
        av_frame_unref(frame.get());
        if (step != CReadStep::GoOn) return step;
    }
}

CReadStep CSourceReader::TakeVideo(AVFrame* f, RangeState& r, IReaderSink& sink, std::string& error)
{
    if (r.videoDone) return CReadStep::GoOn;
    // A decoder that reports damage after its picture (bytes after a
    // picture's end) leaves no best guess, only the packet's own time.
    const int64_t ts = f->best_effort_timestamp != AV_NOPTS_VALUE ? f->best_effort_timestamp : f->pts;
    if (ts == AV_NOPTS_VALUE) return CReadStep::GoOn;
    const double t = Seconds(ts, m_videoBase);
    if (IsClockJump(t, r.videoEnd)) return CReadStep::GoOn;  // a damaged timestamp: the picture is left out
    const double frameLength = av_q2d(av_inv_q(m_frameRate));
    constexpr double eps = 1e-6;
    // A range of the sound that plays before the first picture shows that
    // picture, as the whole source shows it over its lead.
    const bool leadSound = !r.pictureTaken && HasAudio() && t <= m_firstPicture + frameLength / 2;
    if (t >= r.end - eps && !leadSound) {
        r.videoDone = true;
        return CReadStep::GoOn;
    }
    // Before the cut, or shown mostly before it: the picture after it takes the start.
    if (t + (r.start > 0 ? frameLength / 2 : frameLength) <= r.start + eps) return CReadStep::GoOn;
    r.videoEnd = std::max(r.videoEnd, std::min(t + frameLength, r.end));
    r.videoDone = r.videoDone || t >= r.end - eps;
    r.pictureTaken = true;
    r.cover.Hold(std::clamp(t, r.start, r.end), std::clamp(t + frameLength, r.start, r.end));
    av::FramePtr copy = Shown(f);
    if (!copy) return error = EngineTextUtf8(text::kOutOfMemory), CReadStep::Fail;
    return sink.OnVideo(std::move(copy), r.outOffset + std::clamp(t, r.start, r.end) - r.start);
}

CReadStep CSourceReader::TakeInterlaced(AVFrame* f, RangeState& r, IReaderSink& sink, std::string& error)
{
    if (!(f ? m_deinterlacer.Push(*f, m_videoBase) : m_deinterlacer.Flush()))
        return error = EngineTextUtf8(text::kOutOfMemory), CReadStep::Fail;
    while (av::FramePtr picture = m_deinterlacer.Take()) {
        const CReadStep step = TakeVideo(picture.get(), r, sink, error);
        if (step != CReadStep::GoOn) return step;
    }
    return CReadStep::GoOn;
}

CReadStep CSourceReader::PadSilence(int64_t samples, IReaderSink& sink, std::string& error)
{
    const AVCodecContext* c = m_audio.ctx.get();
    while (samples > 0) {
        const int n = int(std::min<int64_t>(samples, 4096));
        av::FramePtr f = av::MakeFrame();
        if (!f) return error = EngineTextUtf8(text::kOutOfMemory), CReadStep::Fail;
        f->format = c->sample_fmt;
        f->sample_rate = m_audioRate;  // samples counts on the audio timeline's clock
        av_channel_layout_copy(&f->ch_layout, &c->ch_layout);
        f->nb_samples = n;
        if (av::AllocFrameBuffer(f.get()) < 0) return error = EngineTextUtf8(text::kOutOfMemory), CReadStep::Fail;
        av_samples_set_silence(f->extended_data, 0, n, c->ch_layout.nb_channels, c->sample_fmt);
        const CReadStep step = sink.OnAudio(std::move(f));
        if (step != CReadStep::GoOn) return step;
        samples -= n;
    }
    return CReadStep::GoOn;
}

CReadStep CSourceReader::TakeAudio(AVFrame* f, RangeState& r, IReaderSink& sink, std::string& error)
{
    if (r.audioDone || f->nb_samples <= 0) return CReadStep::GoOn;
    // Positions count on the timeline's clock (m_audioRate); a frame whose
    // rate changed is cut in its own samples.
    const int rate = m_audioRate;
    const int frameRate = f->sample_rate > 0 ? f->sample_rate : rate;
    const int64_t length = av_rescale(f->nb_samples, rate, frameRate);
    int64_t pos = r.audioCursor;
    if (f->best_effort_timestamp != AV_NOPTS_VALUE) {
        const double t = Seconds(f->best_effort_timestamp, m_audio.st->time_base);
        // A damaged timestamp: the sound goes on where it was.
        if (!IsClockJump(t, double(r.audioCursor) / rate)) pos = std::llround(t * rate);
    }
    if (std::llabs(pos - r.audioCursor) <= std::llround(kAudioJitter * rate)) pos = r.audioCursor;
    if (pos > r.audioCursor) {
        // A gap in the file: silence keeps the picture in step.
        const int64_t gap = std::min(pos, r.audioEnd) - r.audioCursor;
        const CReadStep step = PadSilence(gap, sink, error);
        if (step != CReadStep::GoOn) return step;
        r.audioCursor += gap;
    }
    const int64_t skip = std::max<int64_t>(0, r.audioCursor - pos);
    const int64_t take = std::min<int64_t>(length - skip, r.audioEnd - r.audioCursor);
    if (r.audioCursor >= r.audioEnd) r.audioDone = true;
    if (take <= 0) return CReadStep::GoOn;
    const int skipped = int(std::min<int64_t>(f->nb_samples, av_rescale(skip, frameRate, rate)));
    const int taken = int(std::min<int64_t>(f->nb_samples - skipped, av_rescale(take, frameRate, rate)));

    av::FramePtr out = av::MakeFrame();
    if (!out) return error = EngineTextUtf8(text::kOutOfMemory), CReadStep::Fail;
    if (skipped == 0 && taken == f->nb_samples) {
        if (av_frame_ref(out.get(), f) < 0) return error = EngineTextUtf8(text::kOutOfMemory), CReadStep::Fail;
    } else if (taken > 0) {
        out->format = f->format;
        out->sample_rate = frameRate;
        av_channel_layout_copy(&out->ch_layout, &f->ch_layout);
        out->nb_samples = taken;
        if (av::AllocFrameBuffer(out.get()) < 0) return error = EngineTextUtf8(text::kOutOfMemory), CReadStep::Fail;
        av_samples_copy(out->extended_data, f->extended_data, 0, skipped, taken, f->ch_layout.nb_channels, AVSampleFormat(f->format));
    }
    if (out->nb_samples > 0) r.cover.Hold(double(r.audioCursor) / rate, double(r.audioCursor + take) / rate);
    r.audioCursor += take;
    if (r.audioCursor >= r.audioEnd) r.audioDone = true;
    if (out->nb_samples <= 0) return CReadStep::GoOn;
    return sink.OnAudio(std::move(out));
}

}  // namespace mediaeng::job
