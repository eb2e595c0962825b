// Where the ribbon's key tips go, from the rectangles the ribbon draws: each
// tip marks its own tab or button and hides no other tab's label and no
// button's text, however narrow the tabs or low the buttons.
#include "shell/frame/KeyTipPlacement.h"
#include <gtest/gtest.h>
#include <vector>

namespace {

// The tip boxes a one-letter tip takes in the ribbon's font.
const wxSize kKeyTipSizes[] = {{14, 21}, {16, 21}};

struct KeyTipTabRow {
    const char* what;
    std::vector<int> labelWidths;
    int padding;    // on each side of a label inside its tab
    bool squeezed;  // too little room beside a label for a tip (but after the last)
};

// Tabs from x 50 on a 27-pixel row, each label (17 high) centred on its tab.
void LayKeyTipTabs(const KeyTipTabRow& row, std::vector<wxRect>& tabs, std::vector<wxRect>& labels)
{
    int x = 50;
    for (const int width : row.labelWidths) {
        tabs.emplace_back(x, 0, width + 2 * row.padding, 27);
        labels.emplace_back(x + row.padding, 5, width, 17);
        x += width + 2 * row.padding;
    }
}

TEST(KeyTipPlacement, ATabsTipMarksItsTabAndCoversNoLabelHoweverNarrowTheRibbon)
{
    const KeyTipTabRow rows[] = {
        {"roomy tabs", {22, 54, 48, 45, 78, 105}, 11, false},
        {"tabs with less room between labels than a tip", {22, 54, 48, 45, 78, 105}, 4, true},
        {"labels that touch", {22, 54, 48, 45, 78, 105}, 0, true},
        {"a ribbon squeezed to tabs narrower than a tip", {8, 10, 9, 12}, 1, true},
    };
    for (const KeyTipTabRow& row : rows) {
        std::vector<wxRect> tabs, labels;
        LayKeyTipTabs(row, tabs, labels);
        for (const wxSize& size : kKeyTipSizes) {
            for (size_t i = 0; i < tabs.size(); ++i) {
                SCOPED_TRACE(testing::Message() << row.what << ", tip " << size.x << " wide, tab " << i);
                const wxRect next = i + 1 < labels.size() ? labels[i + 1] : wxRect();
                const wxRect tip = KeyTipPlacement::TabTip(tabs[i], labels[i], next, size);
                EXPECT_GE(tip.x, tabs[i].x) << "it starts on its own tab";
                EXPECT_EQ(tip.height, size.y) << "the letter keeps its height";
                if (row.squeezed && !next.IsEmpty()) {
                    EXPECT_GT(tip.y, labels[i].GetBottom()) << "under its label";
                    EXPECT_LE(tip.y, tabs[i].GetBottom()) << "across the tab's lower edge";
                    EXPECT_GT(tip.GetBottom(), tabs[i].GetBottom()) << "across the tab's lower edge";
                    EXPECT_EQ(tip.width, std::min(size.x, tabs[i].width)) << "as wide as the tab allows";
                    EXPECT_LE(tip.GetRight(), tabs[i].GetRight()) << "no wider than its tab";
                } else {
                    EXPECT_EQ(tip.GetSize(), size);
                    EXPECT_LE(tip.x - labels[i].GetRight(), KeyTipPlacement::kTabClearance + 1) << "just after its label";
                    EXPECT_GE(tip.y, tabs[i].y) << "on the tab row";
                    EXPECT_LE(tip.GetBottom(), tabs[i].GetBottom()) << "on the tab row";
                }
                for (size_t j = 0; j < labels.size(); ++j) {
                    // Room each side: a tip nearer a label reads as one word with it ("SEditing").
                    const wxRect label = wxRect(labels[j]).Inflate(KeyTipPlacement::kTabGap, 0);
                    EXPECT_FALSE(tip.Intersects(label)) << "it covers or touches the label of tab " << j;
                }
            }
        }
    }
}

// A bar's buttons: a large one draws its 32-pixel picture 2 pixels below
// its top, centred, with the label under it; a low one (a row) draws a
// 16-pixel picture 2 pixels from its left, the label 2 pixels after it.
struct KeyTipButtonLook {
    wxRect picture;
    wxRect text;
};

KeyTipButtonLook KeyTipButtonDrawing(const wxRect& b)
{
    if (b.height > 34)
        return {wxRect(b.x + (b.width - 32) / 2, b.y + 2, 32, 32), wxRect(b.x, b.y + 34, b.width, b.height - 34)};
    return {wxRect(b.x + 2, b.y + (b.height - 16) / 2, 16, 16), wxRect(b.x + 20, b.y, b.width - 20, b.height)};
}

TEST(KeyTipPlacement, AButtonsTipLiesOnItsPictureInsideTheButtonClearOfEveryText)
{
    const struct {
        const char* what;
        std::vector<wxRect> buttons;
    } bars[] = {
        {"large buttons side by side", {{0, 0, 42, 70}, {42, 0, 46, 70}, {88, 0, 42, 70}, {130, 0, 57, 53}}},
        {"a column of rows", {{0, 0, 102, 20}, {0, 20, 77, 20}, {0, 40, 59, 20}}},
        {"a column of taller rows", {{0, 0, 90, 24}, {0, 24, 90, 24}}},
    };
    for (const auto& bar : bars) {
        for (const wxSize& size : kKeyTipSizes) {
            for (size_t i = 0; i < bar.buttons.size(); ++i) {
                SCOPED_TRACE(testing::Message() << bar.what << ", tip " << size.x << " wide, button " << i);
                const wxRect tip = KeyTipPlacement::ButtonTip(bar.buttons[i], size);
                EXPECT_TRUE(bar.buttons[i].Contains(tip)) << "past its own button";
                EXPECT_TRUE(tip.Intersects(KeyTipButtonDrawing(bar.buttons[i]).picture)) << "off its own picture";
                EXPECT_GE(tip.width, size.x) << "the letter keeps its width";
                EXPECT_GE(tip.height, size.y - 4) << "the letter keeps its height";
                for (size_t j = 0; j < bar.buttons.size(); ++j)
                    EXPECT_FALSE(tip.Intersects(KeyTipButtonDrawing(bar.buttons[j]).text)) << "it hides the text of button " << j;
            }
        }
    }
}

}  // namespace
