#include "platform/CaseFold.h"
#include <gtest/gtest.h>

namespace {

struct FoldCase_ {
    const wchar_t* a;
    const wchar_t* b;
    bool same;
};

// Spellings a case-insensitive disk or a user takes as one name; the full
// foldings (one letter to two) and the final sigma are what a letter-by-letter
// towlower misses.
constexpr FoldCase_ kSpellings[] = {
    {L"GOPR0001.MP4", L"gopr0001.mp4", true},
    {L"\u00c9t\u00e9.MKV", L"\u00e9T\u00c9.mkv", true},
    {L"STRASSE.mp4", L"stra\u00dfe.mp4", true},          // sharp s folds to "ss"
    {L"STRA\u1e9eE.mp4", L"strasse.mp4", true},          // capital sharp s too
    {L"\u03a3\u039f\u03a6\u039f\u03a3", L"\u03c3\u03bf\u03c6\u03bf\u03c2", true},  // final sigma
    {L"\ufb01le.avi", L"FILE.avi", true},                 // the "fi" ligature
    {L"\u212a.png", L"k.png", true},                      // Kelvin sign
    {L"\u017f.png", L"S.png", true},                      // long s
    {L"\u0425\u0420\u0410\u041c", L"\u0445\u0440\u0430\u043c", true},  // Cyrillic
    {L"\U00010400.mp4", L"\U00010428.mp4", true},         // beyond the BMP (Deseret)
    {L"x.mkv", L"x.mp4", false},
    {L"a_01.mp4", L"a_02.mp4", false},
    {L"\u6d4b\u8bd5", L"\u6d4b\u8bd5", true},
};

}  // namespace

TEST(CaseFold, SpellingsOfOneNameFoldAlike)
{
    for (const FoldCase_& c : kSpellings) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.a)) + " / " + testing::PrintToString(std::wstring(c.b)));
        EXPECT_EQ(FoldCase(c.a) == FoldCase(c.b), c.same);
    }
    EXPECT_EQ(FoldCase(L"Stra\u00dfe"), L"strasse");
    EXPECT_EQ(FoldCase(L""), L"");
}
