/*
 * Supplies decoded BGRA frames of a picture or video file by time, for watermark items. Impl opens
 * the file and its best video stream, Next pulls frames by feeding that stream's packets to the
 * decoder, Keep converts a frame into the held unpadded BGRA picture, and SeekTo jumps to a
 * keyframe. FrameAt reads forward from the held frame and reuses it for repeated or still
 * requests. It seeks only for an earlier time or one more than kForwardWindow ahead.
 */
#include "mediaeng/watermark/MediaFrameSource.h"
#include "mediaeng/av/PackedScale.h"
#include "mediaeng/av/PaddedBuffer.h"
#include "mediaeng/av/AvHandles.h"
#include "mediaeng/av/FrameScaler.h"
#include "mediaeng/av/KeyframeSeek.h"
#include "mediaeng/av/StreamDecoder.h"
#include "platform/TextConv.h"
#include <cmath>
#include <cstring>
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

namespace mediaeng::watermark {

namespace {

// Keep refuses frames larger than this on either side.
constexpr int kMaxSide = 4096;
// Reading forward is cheaper than a seek for a jump of up to this many seconds.
constexpr double kForwardWindow = 2.0;

}  // namespace

struct CMediaFrameSource::Impl {
    av::InputPtr fmt;
    av::CodecCtxPtr dec;
    av::FramePtr frame = av::MakeFrame();
    av::PacketPtr pkt = av::MakePacket();
    av::CFrameScaler scaler;
    int stream = -1;
    double timeBase = 0;
    double lastTime = -1;  // time of the frame held in `held`
    bool ended = false;
    bool moving = false;
    bool keySeen = true;  // after a seek: pictures are decoded from the keyframe on
    BgraPicture held;
    av::CPaddedBuffer rows;  // what libswscale writes, before it goes into held

    bool Open(const std::string& path)
    {
        AVFormatContext* raw = nullptr;
        if (avformat_open_input(&raw, path.c_str(), nullptr, nullptr) < 0) return false;
        fmt.reset(raw);
        if (avformat_find_stream_info(fmt.get(), nullptr) < 0) return false;
        stream = av_find_best_stream(fmt.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        if (stream < 0) return false;
        AVStream* st = fmt->streams[stream];
        dec = av::OpenStreamDecoder(fmt.get(), st, av::DecodeUse::WholeStream).ctx;
        if (!dec) return false;
        timeBase = av_q2d(st->time_base);
        // The source counts as moving unless it is a cover, has exactly one frame, or comes from
        // the image2 demuxer or a "_pipe" one. Still sources are always answered with their first
        // frame.
        moving = !(st->disposition & AV_DISPOSITION_ATTACHED_PIC) && st->nb_frames != 1 &&
                 std::strcmp(fmt->iformat->name, "image2") != 0 && std::strstr(fmt->iformat->name, "_pipe") == nullptr;
        return frame && pkt;
    }

    // Decodes the next frame into `frame`; false at the end or on an error.
    bool Next()
    {
        for (;;) {
            const int r = avcodec_receive_frame(dec.get(), frame.get());
            if (r == 0) return true;
            // Any result other than a frame or a request for more input ends reading.
            if (r != AVERROR(EAGAIN)) return false;
            const int rd = av_read_frame(fmt.get(), pkt.get());
            if (rd < 0) {
                // A null packet flushes the decoder, letting it hand out one buffered frame here.
                avcodec_send_packet(dec.get(), nullptr);  // drain
                const int last = avcodec_receive_frame(dec.get(), frame.get());
                return last == 0;
            }
            // Packets of other streams are dropped. After a seek, FromKeyOn uses keySeen to decide
            // which packets reach the decoder from the keyframe on.
            if (pkt->stream_index == stream && av::FromKeyOn(pkt.get(), keySeen)) avcodec_send_packet(dec.get(), pkt.get());
            av_packet_unref(pkt.get());
        }
    }

    bool Keep()
    {
        const int w = frame->width, h = frame->height;
        if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) return false;
        SwsContext* sws = scaler.For(*frame, AV_PIX_FMT_BGRA, w, h, SWS_BILINEAR);
        if (!sws) return false;
        held.width = w;
        held.height = h;
        held.pixels.resize(static_cast<size_t>(w) * h * 4);
        // The held pixels have no padding: libswscale writes padded rows first.
        // Formats without alpha leave it at 255; formats with it keep theirs.
        return av::ScalePacked(sws, frame.get(), held.pixels.data(), w * 4, 4, false, rows);
    }

    double FrameTime() const
    {
        const int64_t pts = frame->best_effort_timestamp;
        // A frame without a timestamp is placed 0.04 s after the previous one, e.g. 1.00 becomes
        // 1.04.
        return pts == AV_NOPTS_VALUE ? lastTime + 0.04 : double(pts) * timeBase;
    }

    void SeekTo(double t)
    {
        av::SeekToKeyframeBefore(fmt.get(), stream, t);
        avcodec_flush_buffers(dec.get());
        keySeen = false;
        ended = false;
        lastTime = -1;
    }
};

CMediaFrameSource::CMediaFrameSource(const std::wstring& path) : m_impl(std::make_unique<Impl>())
{
    if (!m_impl->Open(WideToUtf8(path))) m_impl.reset();
}

CMediaFrameSource::~CMediaFrameSource() = default;

bool CMediaFrameSource::IsOpen() const { return m_impl != nullptr; }

bool CMediaFrameSource::IsMoving() const { return m_impl && m_impl->moving; }

bool CMediaFrameSource::FrameAt(double t, BgraPicture& out)
{
    if (!m_impl) return false;
    Impl& s = *m_impl;
    if (!s.moving) t = 0;
    constexpr double kSame = 1e-6;
    if (!s.held.Empty() &&
        (!s.moving || std::abs(t - s.lastTime) <= kSame || (t > s.lastTime && s.ended))) {
        out = s.held;
        return true;
    }
    // With a frame held at 5.0 s, t = 6.5 reads forward, while t = 7.5 or t = 4.0 seeks. No seek
    // happens while lastTime is still -1.
    if (s.moving && s.lastTime >= 0 && (t < s.lastTime - kSame || t > s.lastTime + kForwardWindow)) s.SeekTo(t);
    while (!s.ended) {
        if (!s.Next()) {
            s.ended = true;
            break;
        }
        const double ft = s.FrameTime();
        if (!s.Keep()) return false;
        s.lastTime = ft;
        // Stops at the first frame at or after t, within kSame, or at the first frame of a still
        // source. Each frame is converted before its time is compared, so held is always the last
        // frame read.
        if (!s.moving || ft >= t - kSame) break;
    }
    if (s.held.Empty()) return false;
    out = s.held;
    return true;
}

}  // namespace mediaeng::watermark
