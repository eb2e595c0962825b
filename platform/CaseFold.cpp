/*
 * Folds text one code point at a time. A sorted table of multi-character foldings is searched
 * first. Next come sorted runs of code points that map by a fixed delta at every step-th code
 * point. Anything else is copied as it stands.
 */
#include "platform/CaseFold.h"
#include <algorithm>
#include <iterator>

namespace {

struct FoldRun {
    char32_t first, last;
    int delta, step;
};
struct FoldMany {
    char32_t code;
    const wchar_t* folded;
};

#include "platform/CaseFoldTable.inc"

void FoldOne(char32_t c, std::wstring& out)
{
    const auto many = std::lower_bound(std::begin(kFoldMany), std::end(kFoldMany), c,
                                       [](const FoldMany& m, char32_t v) { return m.code < v; });
    if (many != std::end(kFoldMany) && many->code == c) {
        out += many->folded;
        return;
    }
    // The runs are sorted and do not overlap: the last run starting at or before c.
    const auto run = std::upper_bound(std::begin(kFoldRuns), std::end(kFoldRuns), c,
                                      [](char32_t v, const FoldRun& r) { return v < r.first; });
    if (run != std::begin(kFoldRuns)) {
        const FoldRun& r = *std::prev(run);
        // Within a run only every step-th code point counted from first folds. Example: a run with
        // first F, step 2 and delta 1 folds F+2 to F+3 and leaves F+1 as it is.
        if (c <= r.last && (c - r.first) % char32_t(r.step) == 0) {
            out += static_cast<wchar_t>(char32_t(int(c) + r.delta));
            return;
        }
    }
    out += static_cast<wchar_t>(c);
}

}  // namespace

std::wstring FoldCase(std::wstring_view text)
{
    // With a 4-byte wchar_t each element is a whole code point, so no surrogate pairs need
    // joining.
    static_assert(sizeof(wchar_t) == 4, "one wchar_t per code point");
    std::wstring out;
    out.reserve(text.size());
    for (wchar_t c : text) FoldOne(static_cast<char32_t>(c), out);
    return out;
}
