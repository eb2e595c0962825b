/*
 * Packets queue in file order. Put fills in a video packet's missing show time, or makes it wait
 * when pictures reorder. Take releases packets only up to the first one still waiting. Finish
 * settles a wait left open when the input ends.
 */
#include "mediaeng/job/routes/StreamCopyShowTimes.h"
#include <algorithm>

namespace mediaeng::job {

namespace {
// A picture stream whose next reference picture does not come within this
// many packets is no reordering stream after all: the wait ends.
constexpr size_t kMostWaiting = 256;

// A packet with no show time, or one shown after it is decoded, counts as a reference: pts 3000
// with dts 1000 does, pts equal to dts does not.
bool IsReference(const AVPacket& p)
{
    return p.pts == AV_NOPTS_VALUE || (p.dts != AV_NOPTS_VALUE && p.pts > p.dts);
}
}  // namespace

void CStreamCopyShowTimes::Reset(int video, bool reorders)
{
    m_queue.clear();
    m_video = video;
    m_reorders = reorders;
    m_waiting = false;
    m_lastShown = AV_NOPTS_VALUE;
}

void CStreamCopyShowTimes::Resolve(int64_t showTime)
{
    AVPacket& waiter = *m_queue[m_waiter];
    // The show time never falls below the waiter's own decoding time: a resolving time of 900 with
    // waiter dts 1000 gives 1000. With no time known, the decoding time stands.
    waiter.pts = showTime != AV_NOPTS_VALUE ? std::max(showTime, waiter.dts) : waiter.dts;
    m_waiting = false;
}

void CStreamCopyShowTimes::Put(av::PacketPtr packet)
{
    AVPacket& p = *packet;
    const bool video = p.stream_index == m_video && m_video >= 0;
    // This runs before the new packet is queued, so its decoding time resolves the earlier waiter
    // and it may then start a wait of its own.
    if (video && m_waiting && p.dts != AV_NOPTS_VALUE && IsReference(p)) Resolve(p.dts);
    m_queue.push_back(std::move(packet));
    if (m_waiting && m_queue.size() - m_waiter > kMostWaiting) Resolve(AV_NOPTS_VALUE);
    if (!video) return;
    if (p.pts == AV_NOPTS_VALUE && p.dts != AV_NOPTS_VALUE) {
        if (!m_reorders) {
            p.pts = p.dts;
        } else if (!m_waiting) {
            m_waiting = true;
            m_waiter = m_queue.size() - 1;
        }
    }
    if (p.pts != AV_NOPTS_VALUE) {
        const int64_t shownTo = p.pts + std::max<int64_t>(p.duration, 0);
        m_lastShown = m_lastShown == AV_NOPTS_VALUE ? shownTo : std::max(m_lastShown, shownTo);
    }
}

av::PacketPtr CStreamCopyShowTimes::Take()
{
    // While the waiter is at the front, nothing leaves, so later packets keep their order.
    if (m_queue.empty() || (m_waiting && m_waiter == 0)) return nullptr;
    av::PacketPtr next = std::move(m_queue.front());
    m_queue.pop_front();
    if (m_waiting) --m_waiter;
    return next;
}

void CStreamCopyShowTimes::Finish()
{
    if (m_waiting) Resolve(m_lastShown);
}

}  // namespace mediaeng::job
