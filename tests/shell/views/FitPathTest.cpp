// Fitting a path into a column: the file name whole, the folder shortened in
// its middle, measured as the control measures.
#include "shell/views/FitPath.h"
#include "shell/views/SourceRowText.h"
#include <gtest/gtest.h>

namespace {

// Latin letters are 1 unit wide, CJK characters 2, the ellipsis 1.
int Measure(const std::wstring& text)
{
    int width = 0;
    for (wchar_t c : text)
        width += (c >= 0x4E00 && c <= 0x9FFF) ? 2 : 1;
    return width;
}

TEST(FitPath, NameStaysWholeAndTheFolderGivesWayInItsMiddle)
{
    const struct {
        std::wstring path;
        int width;
        std::wstring shown;
    } cases[] = {
        // Fits: shown as it is.
        {L"/home/ann/clip.mp4", 18, L"/home/ann/clip.mp4"},
        {L"/home/ann/clip.mp4", 100, L"/home/ann/clip.mp4"},
        // One short: the folder loses its middle, both ends stay.
        {L"/home/ann/clip.mp4", 17, L"/ho\u2026/ann/clip.mp4"},
        {L"/media/videos/holiday/clip.mp4", 20, L"/medi\u2026liday/clip.mp4"},
        // No room for any folder: the name alone, whole even when too wide.
        {L"/media/videos/holiday/clip.mp4", 10, L"\u2026/clip.mp4"},
        {L"/media/videos/holiday/a very long file name.mp4", 5, L"\u2026/a very long file name.mp4"},
        // Non-ASCII names count by what they measure, never cut inside the name.
        {L"/tmp/\u00c9t\u00e9 \u6d4b\u8bd5/\u00c9t\u00e9 \u6d4b\u8bd5.mp4", 18,
         L"/\u2026\u8bd5/\u00c9t\u00e9 \u6d4b\u8bd5.mp4"},
        // A disc title keeps its number with its name.
        {L"/home/ann/discs/disc.iso#2", 20, L"/hom\u2026iscs/disc.iso#2"},
        // A folder written with a trailing slash keeps its own name.
        {L"/home/ann/clips/", 12, L"/h\u2026nn/clips/"},
        // Nothing to shorten.
        {L"clip.mp4", 3, L"clip.mp4"},
        {L"", 0, L""},
    };
    for (const auto& c : cases) {
        const std::wstring shown = FitPathToWidth(c.path, c.width, Measure);
        EXPECT_EQ(shown, c.shown) << c.width;
        if (Measure(c.shown) > c.width)
            continue;  // only the name alone may be wider than asked
        EXPECT_LE(Measure(shown), c.width);
    }
}

TEST(FitPath, ARowKeepsItsReasonAndFitsTheNameInFront)
{
    EXPECT_EQ(SourceRowFullText(L"/a/b/clip.mp4", L""), L"/a/b/clip.mp4");
    EXPECT_EQ(SourceRowFullText(L"/a/b/clip.mp4", L"unreadable"), L"/a/b/clip.mp4  \u2014  unreadable");
    EXPECT_EQ(SourceRowLabel(L"/home/ann/clip.mp4", L"", 17, Measure), L"/ho\u2026/ann/clip.mp4");
    // The reason "  —  bad" takes 8 units of the 25.
    EXPECT_EQ(SourceRowLabel(L"/home/ann/clip.mp4", L"bad", 25, Measure), L"/ho\u2026/ann/clip.mp4  \u2014  bad");
}

}  // namespace
