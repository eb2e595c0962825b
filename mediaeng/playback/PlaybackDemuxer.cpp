/*
 * Opens a source either through an engine input (CPlaybackInput::openInput) or directly with
 * avformat_open_input, then opens decoders for one video and one audio stream and turns packets
 * into CDecodedFrame values. Next first takes ready frames from the video decoder, then from the
 * audio decoder. Only when neither has a frame does it read another packet, note its time in the
 * timeline and feed it to its decoder. At the end of the file both decoders are flushed with a
 * null packet and drained. m_timeline maps file stamps to content time and Seek maps back, while a
 * still picture keeps its single packet so that Seek can hand it out again.
 */
#include "mediaeng/playback/PlaybackDemuxer.h"
#include "mediaeng/av/FrameRate.h"
#include "mediaeng/av/KeyframeSeek.h"
#include "mediaeng/av/StreamDecoder.h"
#include "mediaeng/core/EngineTexts.h"
#include "mediaeng/frame/DisplayTurn.h"
#include "mediaeng/av/StillFormat.h"
#include "mediaeng/probe/DamageText.h"
#include "mediaeng/probe/StreamNumbering.h"
#include "platform/TextConv.h"

using mediaeng::EngineText;
using mediaeng::EngineTextUtf8;

namespace mediaeng::playback {

// Converts the engine's UTF-8 read-error text to a wide string for the playback messages.
std::wstring AvErrorText(int err) { return Utf8ToWide(mediaeng::ReadErrorText(err)); }

namespace {
// Bounds the probe of a damaged file.
constexpr int64_t kProbeSize = 5 * 1024 * 1024;
constexpr int64_t kAnalyzeDuration = 5 * AV_TIME_BASE;

// When the chosen number yields a negative index, the first stream of that type is taken instead,
// and its own negative result is passed on.
int ChosenOrFirst(const AVFormatContext* fmt, AVMediaType type, int nth)
{
    const int index = mediaeng::NthStream(fmt, type, nth);
    return index >= 0 ? index : mediaeng::NthStream(fmt, type, 0);
}
}  // namespace

// One packet is allocated here and reused for every read.
CPlaybackDemuxer::CPlaybackDemuxer() : m_packet(av_packet_alloc()) {}

CPlaybackDemuxer::~CPlaybackDemuxer() { Close(); }

void CPlaybackDemuxer::Close()
{
    m_video.reset();
    m_audio.reset();
    // m_fmt is only a view into m_format or m_input, so it is cleared along with them.
    m_fmt = nullptr;
    m_format.reset();
    m_input.reset();
    m_videoIndex = m_audioIndex = -1;
}

int CPlaybackDemuxer::InterruptCallback(void* self)
{
    auto* me = static_cast<CPlaybackDemuxer*>(self);
    // A nonzero return makes FFmpeg's blocking I/O fail with AVERROR_EXIT, which Next turns into
    // E_ABORT.
    if (me->m_abort && me->m_abort->load()) return 1;
    return std::chrono::steady_clock::now() > me->m_deadline ? 1 : 0;
}

HRESULT CPlaybackDemuxer::Fail(const std::wstring& text, HRESULT hr)
{
    m_error = text;
    return hr;
}

HRESULT CPlaybackDemuxer::OpenFormat(const CPlaybackInput& input)
{
    if (input.openInput) {
        // The engine input owns its context: only the interrupt callback is set on it, and stream
        // info is not read again.
        HRESULT hr = input.openInput(m_input);
        if (FAILED(hr) || !m_input || !m_input->Format())
            return Fail(EngineText(text::kCannotOpenForPlaying, input.url), FAILED(hr) ? hr : E_FAIL);
        m_fmt = m_input->Format();
        m_fmt->interrupt_callback = {&CPlaybackDemuxer::InterruptCallback, this};
        return S_OK;
    }
    AVFormatContext* fmt = avformat_alloc_context();
    if (!fmt) return E_OUTOFMEMORY;
    fmt->interrupt_callback = {&CPlaybackDemuxer::InterruptCallback, this};
    fmt->probesize = kProbeSize;
    fmt->max_analyze_duration = kAnalyzeDuration;
    int err = avformat_open_input(&fmt, input.url.c_str(), nullptr, nullptr);  // frees fmt on failure
    if (err < 0) return Fail(EngineText(text::kCannotOpenBecause, input.url, AvErrorText(err)), E_FAIL);
    // Owned from here on, so a failing stream-info read is cleaned up by the Close in Open.
    m_format.reset(fmt);
    m_fmt = fmt;
    err = avformat_find_stream_info(fmt, nullptr);
    if (err < 0) return Fail(EngineText(text::kCannotReadStreamsOf, input.url, AvErrorText(err)), E_FAIL);
    return S_OK;
}

HRESULT CPlaybackDemuxer::Open(const CPlaybackInput& input, bool wantAudio, std::wstring* error)
{
    Close();
    HRESULT hr = OpenFormat(input);
    AVFormatContext* fmt = m_fmt;
    if (SUCCEEDED(hr)) {
        // The chosen streams, numbered as the conversion numbers them.
        m_videoIndex = ChosenOrFirst(fmt, AVMEDIA_TYPE_VIDEO, input.videoStream);
        if (wantAudio) m_audioIndex = ChosenOrFirst(fmt, AVMEDIA_TYPE_AUDIO, input.audioStream);
        // A stream whose decoder won't open is dropped instead of failing the open; only losing
        // both streams fails.
        if (m_videoIndex >= 0 && FAILED(OpenDecoder(m_videoIndex, m_video))) m_videoIndex = -1;
        if (m_audioIndex >= 0 && FAILED(OpenDecoder(m_audioIndex, m_audio))) m_audioIndex = -1;
        if (!m_video && !m_audio)
            hr = Fail(EngineText(text::kNothingDecodable, input.url), E_FAIL);
    }
    if (FAILED(hr)) {
        Close();
        if (error) *error = m_error;
        return hr;
    }
    // The turn read from the stream; for a still picture, StillTurn below replaces it.
    m_turn = m_video ? mediaeng::UprightTurn(fmt->streams[m_videoIndex]) : 0;
    if (m_video) {
        const AVRational rate = mediaeng::av::StreamFrameRate(fmt, fmt->streams[m_videoIndex]);
        // One frame at the stream's rate in 100-ns units: 25 fps gives 400000. An unknown rate
        // leaves m_frameDuration unchanged.
        if (mediaeng::av::KnownFrameRate(rate)) m_frameDuration = av_rescale_q(1, av_inv_q(rate), kMediaTimeBase);
    }
    m_eof = m_videoDrained = m_audioDrained = false;
    // No key frame is awaited before the first seek; Seek clears this.
    m_videoKeySeen = true;
    m_still = m_video && !m_audio && mediaeng::IsStillPicture(fmt);
    // Packets are scanned for the timeline only for a non-still source whose input states no
    // length of its own.
    const bool readPackets = !m_still && !InputStatesLength();
    m_timeline.Read(fmt, readPackets, m_timelineBytes);
    // Reading starts at the start again, where the timeline's read left it.
    if (readPackets) Seek(0);
    // The length falls back in order: the timeline, a length the input states apart from its
    // packets, the container's duration, then any length the input gives.
    m_duration = m_timeline.Length();
    if (m_duration <= 0 && InputStatesLength())
        m_duration = static_cast<REFERENCE_TIME>(m_input->DurationSeconds() * kUnitsPerSecond);
    if (m_duration <= 0 && fmt->duration > 0) m_duration = ToMediaTime(fmt->duration, AVRational{1, AV_TIME_BASE});
    if (m_duration <= 0 && m_input) m_duration = static_cast<REFERENCE_TIME>(m_input->DurationSeconds() * kUnitsPerSecond);
    m_stillPacket.reset();
    m_replayStill = false;
    // StillTurn reads the one packet, so it runs after the still's packet state was reset.
    if (m_still) m_turn = StillTurn();
    return S_OK;
}

// The comparison is exact: an input whose length equals the container's duration counts as stating
// none of its own.
bool CPlaybackDemuxer::InputStatesLength() const
{
    // A file's input says the length its demuxer found; a disc title's says
    // its table's, and its clock runs across cells the packets cannot tell.
    return m_input && m_input->DurationSeconds() > 0 &&
           m_input->DurationSeconds() != double(m_fmt->duration) / double(AV_TIME_BASE);
}

// A photo says with its picture how it stands: the picture is read once to
// learn it, and handed out again from the start.
int CPlaybackDemuxer::StillTurn()
{
    AVStream* st = m_fmt->streams[m_videoIndex];
    // Without a readable packet, the stream's turn stays.
    if (ReadPacket() < 0) return m_turn;
    FramePtr frame(av_frame_alloc());
    int turn = m_turn;
    // If the decoder holds the picture back, a null packet flushes it out.
    if (frame && avcodec_send_packet(m_video.get(), m_packet.get()) >= 0 &&
        (avcodec_receive_frame(m_video.get(), frame.get()) >= 0 ||
         (avcodec_send_packet(m_video.get(), nullptr) >= 0 && avcodec_receive_frame(m_video.get(), frame.get()) >= 0)))
        turn = mediaeng::UprightTurn(st, frame.get());
    av_packet_unref(m_packet.get());
    // Emptied so the picture decodes anew when its packet is handed out again.
    avcodec_flush_buffers(m_video.get());
    // m_still is set, so ReadPacket kept the packet as m_stillPacket and the next read replays it.
    m_replayStill = m_stillPacket != nullptr;
    return turn;
}

int CPlaybackDemuxer::VideoWidth() const
{
    if (!m_video) return 0;
    // When the turn swaps the sides, the coded height is reported as the width.
    return mediaeng::TurnSwapsSides(m_turn) ? m_video->height : m_video->width;
}

int CPlaybackDemuxer::VideoHeight() const
{
    if (!m_video) return 0;
    return mediaeng::TurnSwapsSides(m_turn) ? m_video->width : m_video->height;
}

HRESULT CPlaybackDemuxer::OpenDecoder(int index, CodecPtr& codec)
{
    av::DecoderOpen dec = av::OpenStreamDecoder(m_fmt, m_fmt->streams[index], av::DecodeUse::WholeStream);
    codec.reset(dec.ctx.release());
    return codec ? S_OK : E_FAIL;
}

bool CPlaybackDemuxer::ReceiveFrame(AVCodecContext* codec, int index, CDecodedFrame& out, HRESULT& hr)
{
    FramePtr frame(av_frame_alloc());
    int err = avcodec_receive_frame(codec, frame.get());
    // EAGAIN means the decoder needs another packet; the caller goes on to read one.
    if (err == AVERROR(EAGAIN)) return false;
    if (err == AVERROR_EOF) {
        (codec == m_video.get() ? m_videoDrained : m_audioDrained) = true;
        return false;
    }
    if (err < 0) {
        hr = Fail(EngineText(text::kDecodingFailed, AvErrorText(err)), E_FAIL);
        return false;
    }
    AVStream* st = m_fmt->streams[index];
    // best_effort_timestamp first, then pts; a frame with neither is placed at 0 before being
    // mapped to content time.
    int64_t ts = frame->best_effort_timestamp;
    if (ts == AV_NOPTS_VALUE) ts = frame->pts;
    out.video = codec == m_video.get();
    out.time = m_timeline.ToContent(ts == AV_NOPTS_VALUE ? 0 : ToMediaTime(ts, st->time_base));
    if (out.video) {
        out.duration = m_frameDuration;
        if (m_turn) {
            // The turned frame replaces the decoded one, and a null result is reported as out of
            // memory.
            frame.reset(mediaeng::TurnFrame(frame.get(), m_turn));
            if (!frame) {
                hr = Fail(EngineText(text::kOutOfMemoryPlay), E_OUTOFMEMORY);
                return false;
            }
        }
    } else {
        // Audio lasts its samples: 1024 samples at 48000 Hz are 213333 units.
        out.duration = frame->sample_rate > 0 ? av_rescale(frame->nb_samples, kUnitsPerSecond, frame->sample_rate) : 0;
    }
    out.frame = std::move(frame);
    return true;
}

HRESULT CPlaybackDemuxer::Next(CDecodedFrame& out)
{
    for (;;) {
        HRESULT hr = S_OK;
        // A frame whose stamp lies far past the content's end is damage: it
        // is not waited for.
        if (m_video && !m_videoDrained && ReceiveFrame(m_video.get(), m_videoIndex, out, hr)) {
            // A skipped frame loops back for the next one, and video is always tried first.
            if (m_timeline.PastTheEnd(out.time)) continue;
            return S_OK;
        }
        // ReceiveFrame returns false both for "no frame" and for a failure, and hr tells them
        // apart.
        if (FAILED(hr)) return hr;
        if (m_audio && !m_audioDrained && ReceiveFrame(m_audio.get(), m_audioIndex, out, hr)) {
            if (m_timeline.PastTheEnd(out.time)) continue;
            return S_OK;
        }
        if (FAILED(hr)) return hr;
        // After the end nothing more is read: the loop only drains until both decoders report EOF.
        if (m_eof) {
            bool videoDone = !m_video || m_videoDrained;
            bool audioDone = !m_audio || m_audioDrained;
            if (videoDone && audioDone) return S_FALSE;
            continue;  // the decoders still hold frames
        }
        int err = ReadPacket();
        // A read error at the end of the byte stream counts as the end, so a cut-off file still
        // drains its decoders.
        if (err == AVERROR_EOF || (err < 0 && m_fmt->pb && avio_feof(m_fmt->pb))) {
            m_eof = true;
            if (m_video) avcodec_send_packet(m_video.get(), nullptr);
            if (m_audio) avcodec_send_packet(m_audio.get(), nullptr);
            continue;
        }
        if (err < 0)
            return Fail(EngineText(text::kReadingFailed, AvErrorText(err)), err == AVERROR_EXIT ? E_ABORT : E_FAIL);
        // Noted before the key-frame check, so packets skipped after a seek still reach the
        // timeline.
        NoteRead(*m_packet);
        AVCodecContext* codec = nullptr;
        // Video packets reach the decoder only as FromKeyOn allows with m_videoKeySeen, which Seek
        // clears; audio packets always do.
        if (m_packet->stream_index == m_videoIndex && av::FromKeyOn(m_packet.get(), m_videoKeySeen)) codec = m_video.get();
        if (m_packet->stream_index == m_audioIndex) codec = m_audio.get();
        if (codec) {
            // A damaged packet is skipped; the decoder resynchronises on the next one.
            // Both decoders were drained above, so the packet is always taken.
            avcodec_send_packet(codec, m_packet.get());
        }
        // The reference is dropped whether or not a decoder took the packet.
        av_packet_unref(m_packet.get());
    }
}

void CPlaybackDemuxer::NoteRead(const AVPacket& pkt)
{
    const int i = pkt.stream_index;
    const int64_t ts = pkt.pts != AV_NOPTS_VALUE ? pkt.pts : pkt.dts;
    // Packets of other streams, or with neither pts nor dts, tell the timeline nothing.
    if ((i != m_videoIndex && i != m_audioIndex) || ts == AV_NOPTS_VALUE) return;
    const AVRational tb = m_fmt->streams[i]->time_base;
    // For example, pts 90000 at 1/90000 gives from = 10000000 units (one second).
    const REFERENCE_TIME from = ToMediaTime(ts, tb);
    // A picture lasts its frame when its packet does not say.
    const REFERENCE_TIME length = pkt.duration > 0 ? ToMediaTime(pkt.duration, tb) : i == m_videoIndex ? m_frameDuration : 0;
    m_timeline.NotePacket(i, from, from + length);
}

// A still picture's one packet is kept as it is read, and a seek hands it
// out again: the demuxer itself cannot go back to it.
int CPlaybackDemuxer::ReadPacket()
{
    if (m_replayStill) {
        m_replayStill = false;
        // A new reference to the kept packet, so the kept copy stays for later seeks.
        return av_packet_ref(m_packet.get(), m_stillPacket.get());
    }
    const int err = av_read_frame(m_fmt, m_packet.get());
    // Only the first video packet of a still is kept; if the copy fails, the read fails with
    // ENOMEM.
    if (err >= 0 && m_still && !m_stillPacket && m_packet->stream_index == m_videoIndex) {
        m_stillPacket.reset(av_packet_clone(m_packet.get()));
        if (!m_stillPacket) return AVERROR(ENOMEM);
    }
    return err;
}

HRESULT CPlaybackDemuxer::Seek(REFERENCE_TIME t)
{
    if (!m_fmt) return E_FAIL;
    // A still is not sought in the file: the decoder is emptied and the kept packet is served
    // next.
    if (m_still) {
        if (m_video) avcodec_flush_buffers(m_video.get());
        m_eof = m_videoDrained = false;
        m_replayStill = m_stillPacket != nullptr;  // nothing read yet: the picture comes next anyway
        return S_OK;
    }
    // Content time maps to file time through the timeline, then to AV_TIME_BASE units: 10000000
    // media units become 1000000.
    int64_t ts = av_rescale_q(m_timeline.ToFile(t), kMediaTimeBase, AVRational{1, AV_TIME_BASE});
    m_timeline.Restart();
    // t <= 0 is passed on to SeekAtOrBefore, and if that seek fails the reader is put at the first
    // byte instead.
    int err = av::SeekAtOrBefore(m_fmt, ts, t <= 0);
    if (err < 0 && t <= 0) err = av::SeekToFirstByte(m_fmt);
    // Decoders are flushed and the end flags cleared even when the seek failed.
    if (m_video) avcodec_flush_buffers(m_video.get());
    if (m_audio) avcodec_flush_buffers(m_audio.get());
    m_eof = m_videoDrained = m_audioDrained = false;
    // Video waits for a key frame after every seek.
    m_videoKeySeen = false;
    if (err < 0) return Fail(EngineText(text::kSeekingFailed, AvErrorText(err)), E_FAIL);
    return S_OK;
}

}  // namespace mediaeng::playback
