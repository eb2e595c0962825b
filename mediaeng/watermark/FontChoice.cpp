/*
 * Resolves the family that text is drawn with through fontconfig, and remembers which missing
 * families this run has already noted. DrawnFontFamily caches per asked name whether fontconfig's
 * match equals that name, letter case aside, and otherwise caches "Sans". FirstTimeMissing and
 * StartFontNotes share the same mutex over the set of noted names.
 */
#include "mediaeng/watermark/FontChoice.h"
#include "platform/TextConv.h"
#include <fontconfig/fontconfig.h>
#include <map>
#include <memory>
#include <mutex>
#include <set>

namespace mediaeng::watermark {

namespace {

struct PatternFreer {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};

std::mutex g_fontsMutex;
std::set<std::wstring> g_noted;  // the families noted missing in this run

}  // namespace

std::wstring DrawnFontFamily(const std::wstring& asked)
{
    if (asked.empty()) return L"Sans";
    static std::map<std::wstring, std::wstring> drawn;
    {
        std::lock_guard<std::mutex> lk(g_fontsMutex);
        // The lock is released while fontconfig is queried, so two threads may resolve the same
        // name at once. Emplace then keeps whichever result arrived first.
        if (auto it = drawn.find(asked); it != drawn.end()) return it->second;
    }
    const std::wstring chosen = ChosenFontFamily(asked);
    const std::wstring family = !chosen.empty() && EqualsNoCase(chosen, asked) ? asked : L"Sans";
    std::lock_guard<std::mutex> lk(g_fontsMutex);
    drawn.emplace(asked, family);
    return family;
}

bool FirstTimeMissing(const std::wstring& asked)
{
    std::lock_guard<std::mutex> lk(g_fontsMutex);
    return g_noted.insert(asked).second;
}

void StartFontNotes()
{
    std::lock_guard<std::mutex> lk(g_fontsMutex);
    g_noted.clear();
}

std::wstring ChosenFontFamily(const std::wstring& family)
{
    const std::string name = WideToUtf8(family);
    std::unique_ptr<FcPattern, PatternFreer> pattern(FcPatternCreate());
    if (!pattern) return L"";
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    // Configuration and default substitutions must fill in the pattern before FcFontMatch can pick
    // a font.
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    std::unique_ptr<FcPattern, PatternFreer> match(FcFontMatch(nullptr, pattern.get(), &result));
    FcChar8* chosen = nullptr;
    if (!match || FcPatternGetString(match.get(), FC_FAMILY, 0, &chosen) != FcResultMatch || !chosen) return L"";
    return Utf8ToWide(reinterpret_cast<const char*>(chosen));
}

}  // namespace mediaeng::watermark
