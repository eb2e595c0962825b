#include "mediaeng/job/source/SourceTimeline.h"
#include "mediaeng/core/EngineTexts.h"
#include <algorithm>
#include <cmath>

namespace mediaeng::job {

namespace {

// The stream's first time in seconds; false when it gives none.
bool StartOf(const AVStream* st, double& start)
{
    if (!st || st->start_time == AV_NOPTS_VALUE) return false;
    start = double(st->start_time) * av_q2d(st->time_base);
    return true;
}

}  // namespace

double ContentStart(const AVStream* video, const AVStream* audio, double frameSeconds, double fallback)
{
    double pictures = 0, sound = 0;
    const bool hasPictures = StartOf(video, pictures);
    bool hasSound = StartOf(audio, sound);
    // Sound's negative times are its codec's priming: its content starts at 0
    // (or with the pictures, when they start before 0 too).
    if (hasSound) sound = std::max(sound, std::min(0.0, hasPictures ? pictures : 0.0));
    if (!hasPictures) return hasSound ? sound : fallback;
    // A shorter lead is an encoder's delay or a muxer's preload the
    // container did not mark (AAC's 1024 samples, an ASF's or a TS's sound
    // written ahead): the pictures keep zero, as the preview shows them.
    constexpr double kDelayLead = 0.5;
    if (!hasSound || frameSeconds <= 0 || pictures - sound < std::max(frameSeconds, kDelayLead)) return pictures;
    constexpr double kExact = 1e-6;  // a lead of whole frames gains no silence
    const double frames = std::ceil((pictures - sound) / frameSeconds - kExact);
    return pictures - frames * frameSeconds;
}

}  // namespace mediaeng::job

using mediaeng::EngineText;

namespace mediaeng::job {

void CClockGaps::NotePacket(double t, double reached, double streamEnd)
{
    if (!std::isfinite(reached)) return;
    // Back before a jump just met: that jump was one damaged stamp.
    constexpr int kFreshPackets = 16;
    if (!m_gaps.empty() && m_since < kFreshPackets && t < m_gaps.back().sourceTo - m_gaps.back().length / 2) {
        m_gaps.pop_back();
        m_since = kFreshPackets;
        return;
    }
    ++m_since;
    const double content = ToContent(t);
    if (content > reached + kMinGap) {
        // The stream goes on where it ended: the others follow it by as much.
        const double from = std::isfinite(streamEnd) ? std::min(streamEnd, reached) : reached;
        m_gaps.push_back({from, content - from, t});
        m_since = 0;
    }
}

double CClockGaps::ToContent(double t) const
{
    // A packet a little before where the clock landed (a picture shown
    // before the one decoded first) belongs after the jump too.
    double content = t;
    for (const CClockGap& g : m_gaps)
        if (t > g.sourceTo - g.length / 2) content -= g.length;
    return content;
}

double CClockGaps::ToSource(double t) const
{
    double source = t;
    for (const CClockGap& g : m_gaps)
        if (t >= g.at) source += g.length;
    return source;
}

double CClockGaps::CutSeconds() const
{
    double cut = 0;
    for (const CClockGap& g : m_gaps) cut += g.length;
    return cut;
}

std::wstring ClockGapText(const CClockGap& gap)
{
    return EngineText(text::kClockGapCut, gap.length, gap.at);
}

}  // namespace mediaeng::job
