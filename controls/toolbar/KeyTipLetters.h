#pragma once
// Key tips chosen from labels, as the ribbon and the toolbars show them: a
// label's first letter or digit that no earlier label has taken (then its
// other letters), else a digit; upper case.
#include <string>
#include <vector>

namespace KM {

// One tip for each label, none twice; taken may hold tips already in use.
std::vector<std::wstring> ChooseKeyTips(const std::vector<std::wstring>& labels, std::vector<std::wstring> taken = {});

// The tip a typed character stands for (its upper case).
std::wstring KeyTipOf(wchar_t ch);

}  // namespace KM
