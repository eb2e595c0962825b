/*
 * Tests for turning the program's filter strings into file dialog wildcards, and for joining
 * chosen paths. Each letter of a pattern becomes a bracketed pair of both cases while digits stay,
 * and empty entries and the closing "||" are dropped.
 */
#include "controls/browse/FileFilters.h"

#include <algorithm>
#include <gtest/gtest.h>

TEST(FileFilters, ProgramFiltersBecomeFileDialogWildcards)
{
    EXPECT_EQ(ToFileDialogWildcard(L"Images|*.png;*.jpg;|All files(*.*)|*.*||"),
              L"Images|*.[pP][nN][gG];*.[jJ][pP][gG]|All files(*.*)|*.*");
    EXPECT_EQ(ToFileDialogWildcard(L"TGA|*.tga;||"), L"TGA|*.[tT][gG][aA]");
    EXPECT_EQ(ToFileDialogWildcard(L"Clips|*.3g2;*.m2ts||"), L"Clips|*.3[gG]2;*.[mM]2[tT][sS]");
    EXPECT_EQ(ToFileDialogWildcard(L""), L"");
    for (UINT kind : {SPB_MEDIA_FILE, SPB_IMAGE_FILE, SPB_AUDIO_FILE}) {
        const std::wstring w = ToFileDialogWildcard(FilterForButton(kind));
        EXPECT_EQ(w.find(L"||"), std::wstring::npos);
        EXPECT_EQ(w.find(L";|"), std::wstring::npos);
        EXPECT_EQ(w.back(), L'*');  // ends with "All files(*.*)|*.*"
        // Descriptions and patterns alternate, so n pairs have 2n - 1 separators: an odd count.
        EXPECT_EQ(std::count(w.begin(), w.end(), L'|') % 2, 1);  // pairs
    }
    EXPECT_EQ(std::wstring(FilterForButton(SPB_FOLDER)), L"");
}

TEST(FileFilters, SelectedPathsJoinWithoutATrailingSeparator)
{
    EXPECT_EQ(JoinSelectedPaths({L"/a/b.mp4"}), L"/a/b.mp4");
    EXPECT_EQ(JoinSelectedPaths({L"/a", L"/b"}), L"/a;/b");
    EXPECT_EQ(JoinSelectedPaths({}), L"");
}
