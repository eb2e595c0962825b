#include "mediaeng/job/encode/ConstantRate.h"
#include <algorithm>
#include <cmath>

namespace mediaeng::job {

int64_t CConstantRate::Slot(double time) const
{
    // Phones and cameras stamp pictures a few milliseconds off the grid
    // either way: a picture keeps the slot nearest its time, so one a little
    // late is not shown as a repeat of the one before.
    return int64_t(std::ceil(time * av_q2d(m_enc.FrameRate()) - 0.5));
}

int64_t CConstantRate::EndSlot(double time) const
{
    // A stretch that ends a quarter of a frame or more into a slot fills it
    // (a 1.5 s still at 25 fps is 38 frames); less is a picture's time off
    // the grid, not more to show.
    return int64_t(std::ceil(time * av_q2d(m_enc.FrameRate()) - 0.25));
}

bool CConstantRate::RepeatTo(int64_t slot, const AVFrame* picture, std::string& error)
{
    while (m_next < slot) {
        if (m_control && !m_control->Checkpoint()) return false;
        if (!m_enc.Encode(picture, m_next++, m_sink, error)) return false;
        m_prevShown = true;
    }
    return true;
}

bool CConstantRate::Show(av::FramePtr frame, double time, std::string& error)
{
    int64_t slot = Slot(time);
    // A picture early enough to take the slot of the one before, which has
    // not been shown yet, waits for the slot at or after its time instead.
    if (m_prev && !m_prevShown && slot <= m_next)
        slot = std::max(slot, int64_t(std::ceil(time * av_q2d(m_enc.FrameRate()) - 1e-3)));
    if (!RepeatTo(slot, m_prev ? m_prev.get() : frame.get(), error)) return false;
    m_prev = std::move(frame);
    m_prevShown = false;
    return true;
}

bool CConstantRate::HoldTo(double time, std::string& error, av::FramePtr fill)
{
    const int64_t slot = EndSlot(time);
    if (m_next >= slot) return true;
    if (!m_prev) m_prev = std::move(fill);
    return !m_prev || RepeatTo(slot, m_prev.get(), error);
}

}  // namespace mediaeng::job
