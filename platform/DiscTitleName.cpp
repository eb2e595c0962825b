/*
 * Builds title paths "dvdtitle:<n>:<disc>", parses them back, and turns them into shown names
 * "<disc>#<n>". The shown name is found by parsing through UTF-8 and converting back.
 */
#include "platform/DiscTitleName.h"
#include "platform/TextConv.h"

namespace {
constexpr std::string_view kPrefix = "dvdtitle:";
constexpr size_t kMostDigits = 3;
}  // namespace

std::string MakeDiscTitlePath(const std::string& disc, int title)
{
    return std::string(kPrefix) + std::to_string(title) + ":" + disc;
}

bool ParseDiscTitlePath(const std::string& path, std::string* disc, int* title)
{
    if (path.compare(0, kPrefix.size(), kPrefix) != 0) return false;
    // The search starts after the prefix, so colons inside the disc path are kept in the disc
    // part.
    const size_t colon = path.find(':', kPrefix.size());
    // No digits, or more than three, are refused, so n stays at most 999 and cannot overflow.
    if (colon == std::string::npos || colon == kPrefix.size() || colon - kPrefix.size() > kMostDigits) return false;
    int n = 0;
    for (size_t i = kPrefix.size(); i < colon; ++i) {
        if (path[i] < '0' || path[i] > '9') return false;
        n = n * 10 + (path[i] - '0');
    }
    // Title 0 and an empty disc path are refused. Example: "dvdtitle:12:/media/disc" gives title
    // 12 and disc "/media/disc".
    if (n < 1 || colon + 1 >= path.size()) return false;
    if (disc) *disc = path.substr(colon + 1);
    if (title) *title = n;
    return true;
}

std::wstring DiscTitleName(const std::wstring& disc, int title)
{
    return disc + L"#" + std::to_wstring(title);
}

std::wstring ShownDiscTitleName(const std::wstring& engineFileName)
{
    std::string disc;
    int title = 0;
    if (!ParseDiscTitlePath(WideToUtf8(engineFileName), &disc, &title)) return engineFileName;
    return DiscTitleName(Utf8ToWide(disc), title);
}
