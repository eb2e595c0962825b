// Crop margins drawn under one turn keep cutting the same part of the source
// under another: each margin moves to the edge its source edge lies on.
#include "model/edit/CropObj.h"
#include <gtest/gtest.h>

namespace {

bool Same(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

TEST(CropTurn, MarginsMoveToTheEdgeTheirSourceEdgeLiesOn)
{
    // Margins of the upright source: left 10, top 20, right 30, bottom 40.
    const RECT source{10, 20, 30, 40};
    struct Case {
        const char* what;
        PictureTurn turn;
        RECT margins;  // the same cut, as margins of the turned picture
    } cases[] = {
        {"none", {0, false, false}, {10, 20, 30, 40}},
        {"a quarter clockwise: the source's left edge is on top", {1, false, false}, {40, 10, 20, 30}},
        {"a half", {2, false, false}, {30, 40, 10, 20}},
        {"three quarters", {3, false, false}, {20, 30, 40, 10}},
        {"mirrored", {0, true, false}, {30, 20, 10, 40}},
        {"upside down", {0, false, true}, {10, 40, 30, 20}},
        {"a quarter, then mirrored", {1, true, false}, {20, 10, 40, 30}},
        {"three quarters, then upside down", {3, false, true}, {20, 10, 40, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(Same(MarginsAfterTurn(source, PictureTurn{}, c.turn), c.margins));
        EXPECT_TRUE(Same(MarginsAfterTurn(c.margins, c.turn, PictureTurn{}), source));
        for (const Case& other : cases)
            EXPECT_TRUE(Same(MarginsAfterTurn(c.margins, c.turn, other.turn), other.margins)) << "to " << other.what;
    }
}

TEST(CropTurn, TheCropSettingsFollowATurnAndKeepTheirFlipsAndTurn)
{
    CCropObj crop;
    crop.crop_left = 5;
    crop.crop_right = 200;
    const PictureTurn drawn = crop.Turn();
    crop.rotate = 1;
    crop.MarginsFollowTurn(drawn);
    EXPECT_EQ(crop.crop_left, 0);
    EXPECT_EQ(crop.crop_top, 5);
    EXPECT_EQ(crop.crop_right, 0);
    EXPECT_EQ(crop.crop_bottom, 200);
    EXPECT_EQ(crop.rotate, 1);
    // A stored turn outside 0..3 counts as the engine takes it.
    const PictureTurn before = crop.Turn();
    crop.rotate = 5;
    crop.MarginsFollowTurn(before);
    EXPECT_EQ(crop.crop_bottom, 200);
}
