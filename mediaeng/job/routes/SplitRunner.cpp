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

bool CSplitRunner::WritePart(const CJobSource& source, const CPart& part, fs::path& target, CSplitOutcome& outcome)
{
    CJobSource cut = source;
    cut.ranges = {{std::llround(part.start * 1e7), std::llround(part.end * 1e7)}};
    cut.duration = part.end - part.start;
    CTranscodeResult r = m_writer(cut, target);
    if (r.ok && !r.saved.empty()) target = r.saved;
    for (std::wstring& w : r.warnings) outcome.warnings.push_back(std::move(w));
    if (!r.sourceWarnings.empty()) outcome.sourceEndedEarly = true;
    for (CSourceWarning& w : r.sourceWarnings) outcome.warnings.push_back(std::move(w.text));  // the one source split
    outcome.stopped = r.stopped;
    if (!r.ok && r.sourceGoneBefore) return false;  // nothing is left to split: the parts written stand
    if (!r.ok && !r.stopped) outcome.error = r.error.empty() ? EngineTextUtf8(text::kPartNotWritten) : r.error;
    return r.ok;
}

void CSplitRunner::Keep(const fs::path& part, CSplitOutcome& outcome) const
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
            if (p.end < duration) p.end = std::round(p.end / m_grid) * m_grid;
        }
    if (parts.empty()) outcome.error = EngineTextUtf8(text::kNothingToSplit);
    for (const CPart& part : parts) {
        fs::path target = nextName();
        if (!WritePart(source, part, target, outcome)) break;
        Keep(target, outcome);
    }
    return outcome;
}

double CSplitRunner::EndOnGrid(double start, double end, double duration) const
{
    if (m_grid <= 0 || end >= duration) return end;
    // At least one picture, so a part never ends where it starts.
    return std::min(duration, std::max(start + m_grid, std::round(end / m_grid) * m_grid));
}

CSplitOutcome CSplitRunner::RunBySize(const CJobSource& source, double duration,
                                      const std::function<fs::path()>& nextName)
{
    CSplitOutcome outcome;
    const double limit = std::max(1, m_settings.sizeMb) * 1e6;
    double length = SizePartSeconds(limit, m_rate);
    double at = std::max(0, m_settings.startSeconds);
    if (duration - at < 0.1) outcome.error = EngineTextUtf8(text::kNothingToSplit);
    while (duration - at >= 0.1) {
        const fs::path name = nextName();
        fs::path target = name;
        CPart part{at, EndOnGrid(at, std::min(duration, at + length), duration)};
        bool fits = false;
        for (int attempt = 0; attempt < kSizeAttempts && !fits; ++attempt) {
            if (attempt > 0) {
                // The earlier, too big attempt is no part; removed first so
                // the next one is not numbered past it.
                std::error_code ec;
                fs::remove(target, ec);
                target = name;
            }
            if (!WritePart(source, part, target, outcome)) return outcome;
            std::error_code ec;
            const double size = double(fs::file_size(target, ec));
            fits = !ec && size <= limit;
            if (!fits) {
                // Measured, not guessed: shorten by what the file weighs and try again.
                length = std::max(kMinSizePart, (part.end - part.start) * limit / std::max(size, 1.0) * 0.93);
                part.end = EndOnGrid(part.start, std::min(duration, part.start + length), duration);
            } else if (part.end < duration && size < limit * 0.7) {
                length *= std::min(1.3, limit * 0.93 / std::max(size, 1.0));  // a better guess for the next part
            }
        }
        if (!fits) {
            std::error_code ec;
            fs::remove(target, ec);
            outcome.error = EngineTextUtf8(text::kPartTooSmall, m_settings.sizeMb);
            return outcome;
        }
        Keep(target, outcome);
        at = part.end;
    }
    return outcome;
}

}  // namespace mediaeng::job
