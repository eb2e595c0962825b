/*
 * Picks a distinct single-character key tip for each label, in label order, and keeps a growing
 * list of tips already taken.
 */
#include "controls/toolbar/KeyTipLetters.h"
#include <algorithm>
#include <cwctype>

namespace KM {

namespace {

bool Taken(const std::vector<std::wstring>& taken, const std::wstring& tip)
{
    return std::find(taken.begin(), taken.end(), tip) != taken.end();
}

}  // namespace

std::wstring KeyTipOf(wchar_t ch)
{
    // Tips are compared in upper case, so 'o' and 'O' are the same tip.
    return std::wstring(1, static_cast<wchar_t>(std::towupper(static_cast<wint_t>(ch))));
}

std::vector<std::wstring> ChooseKeyTips(const std::vector<std::wstring>& labels, std::vector<std::wstring> taken)
{
    std::vector<std::wstring> tips;
    for (const std::wstring& label : labels) {
        std::wstring tip;
        // Non-alphanumeric characters are skipped; "Open" and "Options" give "O" and then "P".
        for (wchar_t c : label)
            if (std::iswalnum(static_cast<wint_t>(c)) && !Taken(taken, KeyTipOf(c))) {
                tip = KeyTipOf(c);
                break;
            }
        // The digits 1 to 9 are the fallback; if all of them are taken, the tip stays empty.
        for (wchar_t d = L'1'; tip.empty() && d <= L'9'; ++d)
            if (!Taken(taken, std::wstring(1, d)))
                tip = std::wstring(1, d);
        // Even an empty tip is recorded, so each label keeps its index.
        taken.push_back(tip);
        tips.push_back(tip);
    }
    return tips;
}

}  // namespace KM
