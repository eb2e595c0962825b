#pragma once
// Decodes the pictures of a clip (or a still picture, or a DVD title) at given
// times, for the image output: each time gives the picture shown then.
#include "mediaeng/av/AvHandles.h"
#include "mediaeng/job/source/JobInput.h"
#include "mediaeng/job/source/SourceDescription.h"
#include "mediaeng/job/source/SourceTimeline.h"
#include <string>

namespace mediaeng::job {

class CFrameGrabber {
public:
    // nth: the video stream among the file's video streams.
    bool Open(const std::wstring& path, int nth, std::string& error);
    bool IsPicture() const { return IsPictureInput(m_input.get()); }
    double Duration() const { return m_duration; }
    // What the source means beyond its pictures, read as it opened.
    const CSourceDescription& Description() const { return m_description; }
    // The picture shown at time (the last one starting at or before it, or
    // one stamped less than half a frame after it); null when there is none.
    av::FramePtr Grab(double time);  // upright, as players show it

private:
    av::FramePtr Keep(av::FramePtr frame);
    // An interlaced source's picture made progressive: a picture file shows
    // no fields, and woven ones comb every edge that moves.
    av::FramePtr Progressive(av::FramePtr picture) const;
    av::FramePtr GrabStored(double time);  // as the file stores it
    void OnContentTimeline();
    // Seconds a picture may be stamped after a time and still be the one shown then.
    double Tolerance() const;
    // Whether a picture at content seconds t lies at or past the content's end.
    bool PastTheContent(double t) const;

    CJobInput m_input;
    CSourceDescription m_description;
    av::CodecCtxPtr m_ctx;
    int m_index = -1;
    double m_origin = 0, m_duration = 0;
    double m_frame = 0;  // seconds a picture lasts, 0 when unknown
    bool m_onContent = false;  // times are on the content timeline (a clip's, not a title's)
    CClockGaps m_gaps;
    double m_lastTime = -1;  // the time of the last grab
    av::FramePtr m_held;         // a DVD title: the picture read last, not handed out yet or handed out again;
                                 // a still picture: the picture itself
};

}  // namespace mediaeng::job
