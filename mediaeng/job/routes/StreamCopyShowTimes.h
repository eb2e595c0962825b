#pragma once
// Show times for picture packets read without one. A disc recorder may store
// a keyframe with only its decoding time, which is earlier than when it is
// shown when pictures are reordered (B-frames): taken as its show time, a
// copy would begin at the wrong keyframe. In a reordering stream a reference
// picture is shown when the next reference picture is decoded, so a packet
// without a show time waits, with every packet read after it, until the next
// reference picture of its stream says when.
#include "mediaeng/av/AvHandles.h"
#include <deque>

namespace mediaeng::job {

class CStreamCopyShowTimes {
public:
    // video: the picture stream's index (-1: none); reorders: its pictures are
    // shown in another order than they are decoded.
    void Reset(int video, bool reorders);
    // A packet read, in the file's order.
    void Put(av::PacketPtr packet);
    // The next packet in the file's order whose show time is known; null when
    // none is yet.
    av::PacketPtr Take();
    // The input has ended: a packet still waiting is shown one picture after
    // the last one known.
    void Finish();

private:
    void Resolve(int64_t showTime);

    std::deque<av::PacketPtr> m_queue;
    int m_video = -1;
    bool m_reorders = false;
    bool m_waiting = false;                 // the oldest packet of m_queue awaits its time
    size_t m_waiter = 0;                    // its place in m_queue
    int64_t m_lastShown = AV_NOPTS_VALUE;   // the latest show time of the picture stream
};

}  // namespace mediaeng::job
