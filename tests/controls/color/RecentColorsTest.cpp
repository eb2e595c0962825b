/*
 * Tests the recent-colours list against a settings store redirected to a fresh ini file in a
 * per-process folder. Each test builds CRecentColors over that store and a three-colour palette,
 * then checks which colours it keeps, their order, and the "Colors" slots it writes and reads
 * back. SetUp must redirect the store before any list is made, and TearDown restores the earlier
 * path.
 */
#include "controls/color/RecentColors.h"

#include "fixtures/TestEnvironment.h"
#include "platform/PathText.h"
#include "platform/Settings.h"
#include <filesystem>
#include <gtest/gtest.h>

namespace {

class RecentColorsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* tmp = std::getenv("KM_TEST_TMP");
        // The accented folder name puts non-ASCII characters in the path the store writes to.
        dir = std::filesystem::path(tmp ? tmp : "/tmp") / PathFromWide(kmtest::kAccentedFolder) / ("recent-colors-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        previous = CSettingsStore::Instance().Path();
        // Removing a leftover file lets each test start with no stored colours.
        std::filesystem::remove(dir / "settings.ini");
        CSettingsStore::Instance().SetPath(dir / "settings.ini");
    }
    void TearDown() override
    {
        CSettingsStore::Instance().SetPath(previous);
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir, previous;
    const std::vector<COLORREF> palette{RGB(255, 0, 0), RGB(0, 255, 0), RGB(255, 255, 255)};
};

}  // namespace

TEST_F(RecentColorsTest, KeepsSevenNewestFirstAndSkipsBlackAndPaletteColours)
{
    CRecentColors recent(CSettingsStore::Instance(), palette);
    EXPECT_TRUE(recent.Colors().empty());
    // Adding 1 to 8 keeps seven, newest first, so 1 drops off and 8 down to 2 remain.
    for (COLORREF c = 1; c <= 8; ++c) recent.Add(c);
    EXPECT_EQ(recent.Colors(), (std::vector<COLORREF>{8, 7, 6, 5, 4, 3, 2}));
    recent.Add(0);                  // black
    recent.Add(RGB(0, 255, 0));     // in the palette
    recent.Add(5);                  // already recent
    EXPECT_EQ(recent.Colors(), (std::vector<COLORREF>{8, 7, 6, 5, 4, 3, 2}));

    // A second list over the same store must rebuild the same order from the slots.
    CRecentColors reloaded(CSettingsStore::Instance(), palette);
    EXPECT_EQ(reloaded.Colors(), recent.Colors());
    EXPECT_EQ(CSettingsStore::Instance().GetInt(L"Colors", L"Color0", -1), 8);
    EXPECT_EQ(CSettingsStore::Instance().GetInt(L"Colors", L"Color6", -1), 2);
}

TEST_F(RecentColorsTest, StoredBlackSlotsAreSkippedOnLoad)
{
    // Slot 0 holds black, so loading yields only 0x123456.
    CSettingsStore::Instance().SetInt(L"Colors", L"Color0", 0);
    CSettingsStore::Instance().SetInt(L"Colors", L"Color1", 0x123456);
    CRecentColors recent(CSettingsStore::Instance(), palette);
    EXPECT_EQ(recent.Colors(), std::vector<COLORREF>{0x123456});
}
