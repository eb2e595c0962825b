/*
 * Judges one range of an output against what its packets held, and returns the first failure in
 * words: nothing held, the range missed, or a late start.
 */
#include "mediaeng/job/output/OutputCoverage.h"
#include "mediaeng/core/EngineTexts.h"
#include <algorithm>
#include <cmath>
#include <cwchar>

namespace mediaeng::job {

namespace {
std::wstring SecondsText(double s)
{
    wchar_t buf[32];
    std::swprintf(buf, 32, L"%.2f", s);
    return buf;
}
}  // namespace

std::string CoverageFault(const COutputCoverage& c, const std::wstring& name, double step, CCoverageOf of)
{
    constexpr double eps = 1e-3;
    const bool copy = of == CCoverageOf::Copy;
    const bool ranged = c.start > 0 || !std::isinf(c.end);
    // A conversion with a range but no packets is not answered here. Its heldFrom stays infinite,
    // so the miss test below gives the nothing-from text or the missed-range text instead.
    if (c.packets == 0 && !(ranged && !copy))
        return EngineTextUtf8(copy ? text::kCopyHoldsNothing : text::kOutputHoldsNothing, name);
    // A packet that states no length (a still) lasts a step.
    const double heldTo = c.heldTo > c.heldFrom ? c.heldTo : c.heldFrom + (step > 0 ? step : 0.0);
    if (heldTo <= c.start + eps || c.heldFrom >= c.end - eps)
        return std::isinf(c.end) ? EngineTextUtf8(text::kNothingFrom, name, SecondsText(c.start))
                                 : EngineTextUtf8(copy ? text::kCopyMissesRange : text::kOutputMissesRange, name,
                                                  SecondsText(c.start), SecondsText(c.end));
    const double from = std::max(c.start, c.contentFrom);
    // Example: start 10 and step 0.04 allow heldFrom up to 10.041. A heldFrom of 10.03 passes,
    // 10.05 starts late, and a copy from a keyframe at 8 passes.
    if (c.heldFrom > from + (step > 0 ? step : 0.0) + eps)
        return EngineTextUtf8(copy ? text::kCopyStartsLate : text::kOutputStartsLate, name, SecondsText(c.heldFrom),
                              SecondsText(c.start));
    return {};
}

}  // namespace mediaeng::job
