#include "document/FinishedBar.h"
#include <algorithm>
#include <cstdint>

std::optional<int> FinishedBarPos(int range, int converted, int total)
{
    if (range <= 0 || total <= 0 || converted >= total) return std::nullopt;
    // Rounded down: one file left out of many still keeps the bar short.
    return int(int64_t(range) * std::max(converted, 0) / total);
}
