/*
 * Computes where the parts of a split begin and end from the split settings, and how long a part
 * may be under a size limit.
 */
#include "mediaeng/job/routes/SplitPlan.h"
#include <algorithm>

namespace mediaeng::job {

namespace {
// Less than this is rounding, not a part.
constexpr double kMinPart = 0.1;
}  // namespace

std::vector<CPart> PlanSplit(const CSplitSettings& s, double duration)
{
    std::vector<CPart> parts;
    const double start = std::max(0, s.startSeconds);
    if (duration - start < kMinPart) return parts;
    if (s.type == kSplitByCount) {
        const int n = std::max(1, s.count);
        const double len = (duration - start) / n;
        // The last part ends exactly at duration, so rounding in len leaves no sliver. For
        // example, 10 s in 3 parts gives 0–3.33, 3.33–6.67 and 6.67–10.
        for (int i = 0; i < n; ++i) parts.push_back({start + i * len, i + 1 == n ? duration : start + (i + 1) * len});
        return parts;
    }
    const double step = std::max(1, s.stepSeconds);
    for (double t = start; duration - t >= kMinPart; t += step) {
        const double end = std::min(t + step, duration);
        const bool shortLast = end - t < step - kMinPart;
        // A short last part is dropped only when keepLast is off and a part already exists, so a
        // source shorter than one step still yields one part.
        if (shortLast && !s.keepLast && !parts.empty()) break;
        parts.push_back({t, end});
    }
    return parts;
}

double SizePartSeconds(double limitBytes, double bytesPerSecond)
{
    if (bytesPerSecond <= 0) return 1e9;
    // This keeps a 5% margin with a floor of half a second, and an unknown rate gives an
    // effectively unbounded part. For example, 10 MB at 100 kB/s gives 10e6*0.95/1e5 = 95 s.
    return std::max(0.5, limitBytes * 0.95 / bytesPerSecond);
}

}  // namespace mediaeng::job
