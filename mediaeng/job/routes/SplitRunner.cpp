/*
 * Drives the writing of split parts through a PartWriter. Run plans parts by time or count, snaps
 * them to the frame grid, and writes each in order under a fresh name. RunBySize grows parts one
 * at a time; when the writer reports a part over the limit, it shortens the part by its measured
 * weight and retries under the same name. WritePart cuts the source to one range, gathers warnings
 * and the stop flag into the outcome, and Keep records each placed part at once through the kept
 * callback.
 */
#include "mediaeng/core/EngineTexts.h"
#include "mediaeng/job/routes/SplitRunner.h"
#include <algorithm>
#include <cmath>

namespace mediaeng::job {
namespace fs = std::filesystem;

namespace {
constexpr int kSizeAttempts = 6;
constexpr double kMinSizePart = 0.2;  // seconds; below this a part cannot shrink further
}  // namespace

bool CSplitRunner::WritePart(const CJobSource& source, const CPart& part, const fs::path& target,
                             CSplitOutcome& outcome, CPlacedFile& placed, int64_t largestBytes, int64_t* weighed,
                             bool* overLimit)
{
    CJobSource cut = source;
    // Range bounds are in ticks of 1e-7 s, so a part from 12.5 s to 20 s becomes {125000000,
    // 200000000}.
    cut.ranges = {{std::llround(part.start * 1e7), std::llround(part.end * 1e7)}};
    cut.duration = part.end - part.start;
    CTranscodeResult r = m_writer(cut, target, largestBytes);
    if (weighed) *weighed = r.bytes;
    if (overLimit) *overLimit = r.overLimit && !r.ok && !r.stopped;
    // An over-limit attempt returns before placed, warnings or error are touched, so the retry
    // starts clean and counts as no failure.
    if (overLimit && *overLimit) return true;
    placed = r.ok ? std::move(r.saved) : CPlacedFile{};
    for (std::wstring& w : r.warnings) outcome.warnings.push_back(std::move(w));
    if (!r.sourceWarnings.empty()) outcome.sourceEndedEarly = true;
    for (CSourceWarning& w : r.sourceWarnings) outcome.warnings.push_back(std::move(w.text));  // the one source split
    outcome.stopped = r.stopped;
    // Returning false here ends the split with no error, and the parts already kept stand.
    if (!r.ok && r.sourceGoneBefore) return false;  // nothing is left to split: the parts written stand
    if (!r.ok && !r.stopped) outcome.error = r.error.empty() ? EngineTextUtf8(text::kPartNotWritten) : r.error;
    // This is true only when the write succeeded and a file was placed. A stop returns false with
    // stopped set and no error.
    return r.ok && placed;
}

void CSplitRunner::Keep(const CPlacedFile& part, CSplitOutcome& outcome) const
{
    outcome.written.push_back(part);
    if (m_kept) m_kept(part);
}

CSplitOutcome CSplitRunner::Run(const CJobSource& source, double duration,
                                const std::function<fs::path()>& nextName)
{
    if (m_settings.type == kSplitBySize) return RunBySize(source, duration, nextName);
    CSplitOutcome outcome;
    std::vector<CPart> parts = PlanSplit(m_settings, duration);
    if (m_grid > 0)
        for (CPart& p : parts) {
            p.start = std::round(p.start / m_grid) * m_grid;
            // The source's end stays where it is, so the last part still reaches it. For example,
            // with a grid of 0.04 a start of 3.333 becomes 3.32.
            if (p.end < duration) p.end = std::round(p.end / m_grid) * m_grid;
        }
    if (parts.empty()) outcome.error = EngineTextUtf8(text::kNothingToSplit);
    for (const CPart& part : parts) {
        CPlacedFile placed;
        // Each part takes a new name before it is written, and a false result stops without
        // keeping the part.
        if (!WritePart(source, part, nextName(), outcome, placed)) break;
        Keep(placed, outcome);
    }
    return outcome;
}

double CSplitRunner::EndOnGrid(double start, double end, double duration) const
{
    // For example, with a grid of 0.04, a start of 10 and an end of 10.01, rounding gives 10.0, so
    // the end becomes 10.04.
    if (m_grid <= 0 || end >= duration) return end;
    // At least one picture, so a part never ends where it starts.
    return std::min(duration, std::max(start + m_grid, std::round(end / m_grid) * m_grid));
}

CSplitOutcome CSplitRunner::RunBySize(const CJobSource& source, double duration,
                                      const std::function<fs::path()>& nextName)
{
    CSplitOutcome outcome;
    // The limit is at least 1 MB, counted as 1,000,000 bytes per sizeMb.
    const int64_t limit = int64_t(std::max(1, m_settings.sizeMb)) * 1000000;
    double length = SizePartSeconds(double(limit), m_rate);
    double at = std::max(0, m_settings.startSeconds);
    if (duration - at < 0.1) outcome.error = EngineTextUtf8(text::kNothingToSplit);
    while (duration - at >= 0.1) {
        // The name is taken once per part, and every attempt for that part reuses it.
        const fs::path name = nextName();
        CPlacedFile placed;
        CPart part{at, EndOnGrid(at, std::min(duration, at + length), duration)};
        bool fits = false;
        for (int attempt = 0; attempt < kSizeAttempts && !fits; ++attempt) {
            // Weighed hidden: an attempt over the limit was never placed, so
            // the next one takes the same name and nothing is removed.
            int64_t weighed = 0;
            bool over = false;
            if (!WritePart(source, part, name, outcome, placed, limit, &weighed, &over)) return outcome;
            fits = !over;
            // The weight is floored at 1 byte, so the divisions below never divide by zero.
            const double size = double(std::max<int64_t>(weighed, 1));
            if (!fits) {
                // Measured, not guessed: shorten by what the file weighs and try again.
                length = std::max(kMinSizePart, (part.end - part.start) * double(limit) / size * 0.93);
                part.end = EndOnGrid(part.start, std::min(duration, part.start + length), duration);
            } else if (part.end < duration && size < double(limit) * 0.7) {
                // This grows only after a fitting, non-final part under 70% of the limit, capped
                // at 1.3 times. For example, 5 MB of 10 MB gives min(1.3, 1.86) = 1.3.
                length *= std::min(1.3, double(limit) * 0.93 / size);  // a better guess for the next part
            }
        }
        // The part was still over the limit after six attempts.
        if (!fits) {
            outcome.error = EngineTextUtf8(text::kPartTooSmall, m_settings.sizeMb);
            return outcome;
        }
        Keep(placed, outcome);
        // The next part begins at this one's end, so no time is lost or repeated between parts.
        at = part.end;
    }
    return outcome;
}

}  // namespace mediaeng::job
