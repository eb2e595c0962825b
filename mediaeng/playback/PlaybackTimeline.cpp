#include "mediaeng/playback/PlaybackTimeline.h"
#include <cmath>

namespace mediaeng::playback {

namespace {
constexpr double kSecondsPerUnit = 1e-7;

REFERENCE_TIME Units(double seconds) { return std::llround(seconds * 1e7); }
}  // namespace

void CPlaybackTimeline::Read(AVFormatContext* fmt, bool readPackets)
{
    if (!readPackets) {
        // A disc title's clock and length are its reader's; a still has one picture.
        m_origin = fmt->start_time != AV_NOPTS_VALUE ? av_rescale_q(fmt->start_time, AV_TIME_BASE_Q, AVRational{1, 10000000}) : 0;
        return;
    }
    job::CContentSpan span = job::ReadContentSpan(fmt, kReadBytes);
    m_origin = Units(span.origin);
    m_length = Units(span.length);
    m_gaps = std::move(span.gaps);
}

REFERENCE_TIME CPlaybackTimeline::ToContent(REFERENCE_TIME fileTime) const
{
    const REFERENCE_TIME t = fileTime - m_origin;
    if (m_gaps.Gaps().empty()) return t;  // whole units, as the file states them
    const double seconds = double(t) * kSecondsPerUnit;
    return t - Units(seconds - m_gaps.ToContent(seconds));
}

REFERENCE_TIME CPlaybackTimeline::ToFile(REFERENCE_TIME contentTime) const
{
    const double seconds = double(contentTime) * kSecondsPerUnit;
    return contentTime + Units(m_gaps.ToSource(seconds) - seconds) + m_origin;
}

bool CPlaybackTimeline::PastTheEnd(REFERENCE_TIME contentTime) const
{
    return m_length > 0 && contentTime > m_length + Units(job::CClockGaps::kMinGap);
}

}  // namespace mediaeng::playback
