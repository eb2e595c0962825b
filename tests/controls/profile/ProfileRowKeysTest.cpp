// Every key of a profile chooser steps over the group headings, so each
// profile is reached by keys.
#include "controls/profile/ProfileRowKeys.h"
#include <gtest/gtest.h>

namespace {

// A list as the choosers fill it: a heading may come first, groups follow
// one another, and the last row is a profile.
const std::vector<ProfileRow> kRows = {
    {L"Web", true},                 // 0
    {L"        Web small (MP4)"},   // 1
    {L"        Web large (MP4)"},   // 2
    {L"Phone", true},               // 3
    {L"        Phone HD 720p"},     // 4
    {L"DVD", true},                 // 5
    {L"Tablet", true},              // 6 (a heading right after another)
    {L"        Tablet 1080p"},      // 7
    {L"        phone low"},         // 8
};

TEST(ProfileRowKeys, EachKeyStepsOverHeadingsAndStopsAtTheEnds)
{
    // Each case gives the start row (-1 for no choice), the key, the page size, the typed letter
    // and the expected row. Two traces: Page Down 3 from row 2 lands on heading 5, passes heading
    // 6 and stops at 7. Page Up 10 from row 4 runs off the top onto heading 0, then goes down to
    // profile 1.
    const struct {
        const char* what;
        int from;
        ProfileRowKey key;
        int page;
        wchar_t letter;
        int to;
    } cases[] = {
        {"Down over one heading", 2, ProfileRowKey::Down, 1, 0, 4},
        {"Down over two headings in a row", 4, ProfileRowKey::Down, 1, 0, 7},
        {"Down on the last profile stays", 8, ProfileRowKey::Down, 1, 0, 8},
        {"Up over two headings", 7, ProfileRowKey::Up, 1, 0, 4},
        {"Up at the first profile stays: a heading is above", 1, ProfileRowKey::Up, 1, 0, 1},
        {"Down from no choice takes the first profile", -1, ProfileRowKey::Down, 1, 0, 1},
        {"Page Down landing on a heading goes on down", 2, ProfileRowKey::PageDown, 3, 0, 7},
        {"Page Down past the end takes the last profile", 4, ProfileRowKey::PageDown, 20, 0, 8},
        {"Page Up landing on a heading goes on up", 8, ProfileRowKey::PageUp, 2, 0, 4},
        {"Page Up to a heading first goes down to a profile", 4, ProfileRowKey::PageUp, 10, 0, 1},
        {"Home takes the first profile, not the heading", 7, ProfileRowKey::Home, 1, 0, 1},
        {"End takes the last profile", 1, ProfileRowKey::End, 1, 0, 8},
        {"A letter finds a profile by its name, not its indent", 1, ProfileRowKey::Letter, 1, L'p', 4},
        {"The same letter again goes to the next one, in any case", 4, ProfileRowKey::Letter, 1, L'P', 8},
        {"And round from the end", 8, ProfileRowKey::Letter, 1, L'p', 4},
        {"A heading's letter alone leads nowhere", 2, ProfileRowKey::Letter, 1, L'd', 2},
    };
    // SCOPED_TRACE adds the case's words to any failure, so a failing row can be told apart within
    // the one loop.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ProfileRowForKey(kRows, c.from, c.key, c.page, c.letter), c.to);
    }
}

// The group's leading spaces are stripped from the shown name. A heading without indent keeps its
// text, and a row of spaces alone gives an empty name.
TEST(ProfileRowKeys, TheNameIsShownWithoutItsGroupsIndent)
{
    EXPECT_EQ(ProfileRowName(kRows[1]), L"Web small (MP4)");
    EXPECT_EQ(ProfileRowName(kRows[0]), L"Web");
    EXPECT_EQ(ProfileRowName(ProfileRow{L"   "}), L"");
}

}  // namespace
