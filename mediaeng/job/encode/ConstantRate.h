#pragma once
// The step to a constant frame rate, shared by the conversion and the join:
// pictures come with their times on the output timeline, and output frame n
// shows the latest picture whose time is before (n + 1/2) / rate: each picture
// takes the slot nearest its time, within half a frame either way. Runs on the
// encoding side; the encoder writes into the packet sink.
#include "mediaeng/av/AvHandles.h"
#include "mediaeng/job/encode/PacketSink.h"
#include "mediaeng/job/settings/RunControl.h"
#include "mediaeng/job/encode/VideoEncoder.h"
#include <string>

namespace mediaeng::job {

class CConstantRate {
public:
    // control: a repeat of one picture (a late timestamp, a still held for
    // its length) looks at it before every frame, so Pause and Stop answer
    // in its middle; a stop ends Show and HoldTo with false and no error.
    CConstantRate(CVideoEncoder& enc, IPacketSink& sink, CRunControl* control = nullptr)
        : m_enc(enc), m_sink(sink), m_control(control)
    {
    }

    // Shows frame from time on. The frames before it repeat the picture shown
    // last, or this one when none was (a late first picture covers the start).
    bool Show(av::FramePtr frame, double time, std::string& error);
    // Repeats the picture shown last up to time. With none shown, fill (when
    // given and needed) becomes that picture; without it nothing is written.
    bool HoldTo(double time, std::string& error, av::FramePtr fill = nullptr);
    bool Holding() const { return bool(m_prev); }
    // Lets go of the picture shown last (a range ends: the next starts afresh).
    void Release() { m_prev.reset(); }
    // Output seconds written so far.
    double Seconds() const { return double(m_next) / av_q2d(m_enc.FrameRate()); }

private:
    // The first output frame at or after time less half a frame.
    int64_t Slot(double time) const;
    // The output frames a stretch ending at time fills.
    int64_t EndSlot(double time) const;
    bool RepeatTo(int64_t slot, const AVFrame* picture, std::string& error);

    CVideoEncoder& m_enc;
    IPacketSink& m_sink;
    CRunControl* m_control;
    av::FramePtr m_prev;
    bool m_prevShown = false;  // m_prev has filled a frame
    int64_t m_next = 0;
};

}  // namespace mediaeng::job
