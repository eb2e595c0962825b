#include "mediaeng/job/source/FrameGrabber.h"
#include "mediaeng/job/source/SourceEnd.h"
#include "mediaeng/probe/DamageText.h"
#include "mediaeng/av/Deinterlacer.h"
#include "mediaeng/av/KeyframeSeek.h"
#include "mediaeng/av/StreamDecoder.h"
#include "mediaeng/core/EngineTexts.h"
#include "mediaeng/frame/DisplayTurn.h"
#include "mediaeng/probe/StreamNumbering.h"
#include "platform/PathText.h"
#include "platform/TextConv.h"
#include <algorithm>

using mediaeng::EngineText;
using mediaeng::EngineTextUtf8;

namespace mediaeng::job {

bool CFrameGrabber::Open(const std::wstring& path, int nth, std::string& error)
{
    if (!m_input.Open(WideToUtf8(path), error)) return false;
    int rc = avformat_find_stream_info(m_input.get(), nullptr);
    if (rc < 0) return error = EngineTextUtf8(text::kNoStreamInfo, mediaeng::ReadErrorText(rc)), false;
    m_index = mediaeng::NthStream(m_input.get(), AVMEDIA_TYPE_VIDEO, std::max(nth, 0));
    if (m_index < 0) return error = EngineTextUtf8(text::kNoPicture), false;
    AVStream* st = m_input->streams[m_index];
    av::DecoderOpen dec = av::OpenStreamDecoder(m_input.get(), st, av::DecodeUse::FewPictures);
    if (dec.noDecoder) return error = EngineTextUtf8(text::kNoPictureDecoder), false;
    if (!dec) return error = EngineTextUtf8(text::kCannotOpenDecoder, mediaeng::ReadErrorText(dec.error)), false;
    m_ctx = std::move(dec.ctx);
    m_description = CSourceDescription::Read(m_input.get(), PathFromWide(path), m_index, -1);
    m_origin = st->start_time != AV_NOPTS_VALUE ? double(st->start_time) * av_q2d(st->time_base) : 0;
    if (m_input.TitleDuration() > 0)
        m_duration = m_input.TitleDuration();
    else if (m_input->duration > 0)
        m_duration = double(m_input->duration) / AV_TIME_BASE;
    if (!IsPicture() && !m_input.IsDvdTitle()) OnContentTimeline();
    return true;
}

// Times as a conversion takes them: zero where the content starts (sound
// that leads the pictures included), the clock's gaps cut, the length where
// the content really ends.
void CFrameGrabber::OnContentTimeline()
{
    m_onContent = true;
    AVStream* st = m_input->streams[m_index];
    const int audio = mediaeng::NthStream(m_input.get(), AVMEDIA_TYPE_AUDIO, 0);
    const AVRational rate = av_guess_frame_rate(m_input.get(), st, nullptr);
    m_frame = rate.num > 0 && rate.den > 0 ? av_q2d(av_inv_q(rate)) : 0;
    m_origin = ContentStart(st, audio >= 0 ? m_input->streams[audio] : nullptr, m_frame, m_origin);
    if (const double length = ContentLength(m_input.get(), &m_gaps); length > 0) m_duration = length;
    // A header's end is on the file's clock: content that starts late ends
    // as much before it. (A length from packet times is the content's already.)
    if (m_input->duration_estimation_method == AVFMT_DURATION_FROM_PTS) return;
    if (const double declared = DeclaredEnd(m_input.get()) - m_origin; declared > 0) m_duration = std::min(m_duration, declared);
}

// Hands out a picture and keeps a copy of it: the picture shown at a later
// time may still be this one.
av::FramePtr CFrameGrabber::Keep(av::FramePtr frame)
{
    m_held.reset();
    if (frame) {
        m_held = av::MakeFrame();
        if (m_held && av_frame_ref(m_held.get(), frame.get()) < 0) m_held.reset();
    }
    return frame;
}

av::FramePtr CFrameGrabber::Grab(double time)
{
    av::FramePtr stored = GrabStored(time);
    if (stored && m_description.Interlaced() && !IsPicture()) stored = Progressive(std::move(stored));
    const int turn = stored ? mediaeng::UprightTurn(m_input->streams[m_index], stored.get()) : 0;
    if (!turn) return stored;
    return av::FramePtr(mediaeng::TurnFrame(stored.get(), turn));
}

av::FramePtr CFrameGrabber::Progressive(av::FramePtr picture) const
{
    av::CDeinterlacer fields(av::CDeinterlacer::Use::OnePicture);
    if (!fields.Push(*picture, m_input->streams[m_index]->time_base) || !fields.Flush()) return picture;
    av::FramePtr out = fields.Take();
    return out ? std::move(out) : std::move(picture);
}

double CFrameGrabber::Tolerance() const
{
    constexpr double kClockSlack = 1e-3;  // a stamp rounded to the container's clock
    return std::max(kClockSlack, m_frame / 2 - kClockSlack);
}

bool CFrameGrabber::PastTheContent(double t) const
{
    // The content's end is where its packets end, a damaged stamp left out:
    // a picture stamped later jumped there and came back, as in a TS whose
    // one flipped clock bit makes it claim hours.
    return m_onContent && m_duration > 0 && t >= m_duration;
}

av::FramePtr CFrameGrabber::GrabStored(double time)
{
    AVStream* st = m_input->streams[m_index];
    av::FramePtr prev, frame = av::MakeFrame();
    bool keySeen = true;  // after a seek: pictures are decoded from the keyframe on
    if (IsPicture()) {
        // Read once, from where the open left it: a seek leaves a picture
        // nothing to read. Every later time shows the same picture.
        if (m_held) return av::FramePtr(av_frame_clone(m_held.get()));
    } else if (m_input.IsDvdTitle() && time >= m_lastTime) {
        // A title is read forward from where the last picture was found.
        prev = std::move(m_held);
    } else {
        m_held.reset();
        if (m_input.IsDvdTitle())
            m_input.Rewind();
        else
            av::SeekToKeyframeBefore(m_input.get(), m_index, m_gaps.ToSource(time) + m_origin);
        avcodec_flush_buffers(m_ctx.get());
        keySeen = m_input.IsDvdTitle();  // a title read from its start decodes what it can
    }
    m_lastTime = time;
    av::PacketPtr pkt = av::MakePacket();
    bool draining = false;
    while (true) {
        int rc = avcodec_receive_frame(m_ctx.get(), frame.get());
        if (rc == 0) {
            const int64_t ts = frame->best_effort_timestamp;
            const double t = ts == AV_NOPTS_VALUE ? time : m_gaps.ToContent(double(ts) * av_q2d(st->time_base) - m_origin);
            if (PastTheContent(t)) {
                av_frame_unref(frame.get());  // a damaged stamp: no picture of the content
                continue;
            }
            // A picture stamped less than half a frame late is the one shown
            // at time: a phone's clock wanders by a few milliseconds, and a
            // conversion places it in the slot at time too.
            if (t > time + Tolerance() && prev) {
                m_held = std::move(frame);  // the next picture may be wanted next
                return prev;
            }
            if (t >= time - 1e-3) return Keep(std::move(frame));
            prev = std::move(frame);
            frame = av::MakeFrame();
            continue;
        }
        if (rc == AVERROR_EOF || draining) return Keep(std::move(prev));
        rc = m_input.ReadPacket(pkt.get());
        if (rc < 0) {
            draining = true;
            avcodec_send_packet(m_ctx.get(), nullptr);
            continue;
        }
        if (pkt->stream_index == m_index && av::FromKeyOn(pkt.get(), keySeen)) avcodec_send_packet(m_ctx.get(), pkt.get());
        av_packet_unref(pkt.get());
    }
}

}  // namespace mediaeng::job
