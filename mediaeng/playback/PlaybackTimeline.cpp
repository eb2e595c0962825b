#include "mediaeng/playback/PlaybackTimeline.h"
#include <algorithm>
#include <cmath>

namespace mediaeng::playback {

namespace {
constexpr double kSecondsPerUnit = 1e-7;

REFERENCE_TIME Units(double seconds) { return std::llround(seconds * 1e7); }
}  // namespace

void CPlaybackTimeline::Read(AVFormatContext* fmt, bool readPackets, int64_t maxBytes)
{
    *this = CPlaybackTimeline();  // nothing of a source read before stays
    if (!readPackets) {
        // A disc title's clock and length are its reader's; a still has one picture.
        m_origin = fmt->start_time != AV_NOPTS_VALUE ? av_rescale_q(fmt->start_time, AV_TIME_BASE_Q, AVRational{1, 10000000}) : 0;
        return;
    }
    job::CContentSpan span = job::ReadContentSpan(fmt, maxBytes);
    m_origin = Units(span.origin);
    m_length = Units(span.length);
    m_gaps = std::move(span.gaps);
    m_readTo = span.readTo;
}

void CPlaybackTimeline::NotePacket(int stream, REFERENCE_TIME fileTime, REFERENCE_TIME endTime)
{
    const double from = double(fileTime - m_origin) * kSecondsPerUnit;
    const double to = double(std::max(endTime, fileTime) - m_origin) * kSecondsPerUnit;
    const auto it = m_streamEnds.try_emplace(stream, -std::numeric_limits<double>::infinity()).first;
    // The rules of the conversion's read (SourceTimeline.h), where Read did not reach.
    if (from > m_readTo) m_gaps.NotePacket(from, m_reached, it->second);
    const double shownTo = m_gaps.ToContent(to);
    it->second = std::max(it->second, shownTo);
    m_reached = std::max(m_reached, shownTo);
}

void CPlaybackTimeline::Restart()
{
    m_reached = -std::numeric_limits<double>::infinity();
    m_streamEnds.clear();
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
