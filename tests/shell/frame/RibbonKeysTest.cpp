// The ribbon's keyboard path without a window: which key tip each tab and
// item gets, and where each key leads.
#include "shell/frame/RibbonKeys.h"
#include <gtest/gtest.h>

namespace {

using Mode = CRibbonKeys::Mode;

// Six tabs in ribbon order, each with a label, its items as id and label, and a preset tip string
// that only File sets. Convert's id 462 sits on three tabs and Sounds has no items, so the cases
// reach both a shared item and an empty tab.
std::vector<RibbonKeyTab> Ribbon()
{
    return {
        {L"File", {{57600, L"New"}, {57601, L"Open"}}, L"f"},
        {L"Sources", {{452, L"Files"}, {453, L"Folder"}, {454, L"DVD"}, {456, L"Remove"}, {462, L"Convert"}}, L""},
        {L"Editing", {{345, L"Current file"}, {464, L"Reset"}, {462, L"Convert"}}, L""},
        {L"Output", {{462, L"Convert"}}, L""},
        {L"Conversion", {{470, L"Start"}, {471, L"Pause"}, {472, L"Stop"}, {473, L"To tray"}}, L""},
        {L"Sounds", {}, L""},
    };
}

// Tips are unique within one level. The tabs get F, S, E, O, C, U, where Sounds gets U because S
// and O are taken. Items are chosen per tab, so Sources' Files can be F beside the File tab's F.
// In Conversion, Stop skips S for T and To tray skips T for O.
TEST(RibbonKeys, EachTabAndItemHasALetterNoNeighbourHas)
{
    CRibbonKeys keys;
    keys.SetTabs(Ribbon());
    EXPECT_EQ(keys.TabTip(0), L"F") << "the File tab keeps its own tip";
    EXPECT_EQ(keys.TabTip(1), L"S");
    EXPECT_EQ(keys.TabTip(4), L"C");
    EXPECT_EQ(keys.TabTip(5), L"U") << "S and O are taken: the label's next free letter";
    EXPECT_EQ(keys.ItemTip(1, 0), L"F");
    EXPECT_EQ(keys.ItemTip(1, 1), L"O");
    EXPECT_EQ(keys.ItemTip(1, 4), L"C");
    EXPECT_EQ(keys.ItemTip(4, 0), L"S");
    EXPECT_EQ(keys.ItemTip(4, 2), L"T") << "Stop after Start";
    EXPECT_EQ(keys.ItemTip(4, 3), L"O") << "To tray after Stop";
    // ChooseTips on its own: the first label takes A and the second B. The third has both its
    // letters taken, so it falls back to the digit 1.
    EXPECT_EQ(CRibbonKeys::ChooseTips({L"ab", L"ba", L"ab"}), (std::vector<std::wstring>{L"A", L"B", L"1"}));
}

TEST(RibbonKeys, KeysLeadThroughTabsAndItems)
{
    // One key and what it must yield: whether it is handled, the tab to show (-1 for none), the
    // command pressed (0 for none) and the mode after it; ch counts only for RibbonKey::Char.
    struct Step {
        RibbonKey key;
        wchar_t ch;
        bool handled;
        int showTab;
        int press;
        Mode mode;
    };
    const struct Case {
        const char* what;
        std::vector<Step> steps;
    } cases[] = {
        {"a key tip shows its tab, another presses its item",
         {{RibbonKey::Enter, 0, true, -1, 0, Mode::Tabs},
          {RibbonKey::Char, L'c', true, 4, 0, Mode::Items},
          {RibbonKey::Char, L'p', true, -1, 471, Mode::Off}}},
        {"arrows go from tab to tab, showing each, and round",
         {{RibbonKey::Enter, 0, true, -1, 0, Mode::Tabs},
          {RibbonKey::Left, 0, true, 0, 0, Mode::Tabs},
          {RibbonKey::Left, 0, true, 5, 0, Mode::Tabs},
          {RibbonKey::Right, 0, true, 0, 0, Mode::Tabs}}},
        {"down goes into the items, Enter presses the one the keys are on",
         {{RibbonKey::Enter, 0, true, -1, 0, Mode::Tabs},
          {RibbonKey::Down, 0, true, 1, 0, Mode::Items},
          {RibbonKey::Left, 0, true, -1, 0, Mode::Items},
          {RibbonKey::Press, 0, true, -1, 462, Mode::Off}}},
        {"Up and Escape go back a level, the entering key leaves",
         {{RibbonKey::Enter, 0, true, -1, 0, Mode::Tabs},
          {RibbonKey::Press, 0, true, 1, 0, Mode::Items},
          {RibbonKey::Up, 0, true, -1, 0, Mode::Tabs},
          {RibbonKey::Down, 0, true, 1, 0, Mode::Items},
          {RibbonKey::Back, 0, true, -1, 0, Mode::Tabs},
          {RibbonKey::Back, 0, true, -1, 0, Mode::Off},
          {RibbonKey::Enter, 0, true, -1, 0, Mode::Tabs},
          {RibbonKey::Leave, 0, true, -1, 0, Mode::Off}}},
        {"a tab without items is shown and the keys stay on the tabs",
         {{RibbonKey::Enter, 0, true, -1, 0, Mode::Tabs},
          {RibbonKey::Char, L'o', true, 3, 0, Mode::Items},
          {RibbonKey::Up, 0, true, -1, 0, Mode::Tabs},
          {RibbonKey::Right, 0, true, 4, 0, Mode::Tabs},
          {RibbonKey::Right, 0, true, 5, 0, Mode::Tabs},
          {RibbonKey::Down, 0, true, 5, 0, Mode::Tabs}}},
        {"nothing is the ribbon's before it is entered; another key leaves it",
         {{RibbonKey::Right, 0, false, -1, 0, Mode::Off},
          {RibbonKey::Char, L's', false, -1, 0, Mode::Off},
          {RibbonKey::Enter, 0, true, -1, 0, Mode::Tabs},
          {RibbonKey::Char, L'z', true, -1, 0, Mode::Tabs},
          {RibbonKey::Other, 0, false, -1, 0, Mode::Off}}},
    };
    // Traced: from Sources, Down enters its items on the first, Left wraps to the last item,
    // Convert, and Press then yields 462. On the tabs, Left from Sources shows File (0), and Left
    // again wraps to Sounds (5).
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh instance per case, so no mode carries over from the case before.
        CRibbonKeys keys;
        keys.SetTabs(Ribbon());
        size_t shown = 1;  // the Sources tab
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            SCOPED_TRACE(i);
            // Key is given the tab now shown; showTab is fed back below as the frame would switch
            // pages.
            const RibbonKeyAction action = keys.Key(s.key, shown, s.ch);
            EXPECT_EQ(action.handled, s.handled);
            EXPECT_EQ(action.showTab, s.showTab);
            EXPECT_EQ(action.press, s.press);
            EXPECT_EQ(keys.GetMode(), s.mode);
            if (action.showTab >= 0)
                shown = static_cast<size_t>(action.showTab);
        }
    }
}

// Which tips show at each level: the tabs' alone, then the entered tab's
// items' alone, the tabs' again after Escape, none once left.
TEST(RibbonKeys, OnlyTheLevelTheKeysAreOnShowsItsTips)
{
    const std::vector<std::wstring> tabTips{L"F", L"S", L"E", L"O", L"C", L"U"};
    const std::vector<std::wstring> conversionTips{L"S", L"P", L"T", L"O"};
    const struct {
        RibbonKey key;
        wchar_t ch;
        bool tabs;  // the tips are the tabs' (else the items')
        std::vector<std::wstring> tips;
        // Index of the one tip marked focused: the shown tab on the tab level, or the item the
        // keys are on in items. It is unused once no tips show.
        size_t focused;
    } steps[] = {
        {RibbonKey::Enter, 0, true, tabTips, 1},
        {RibbonKey::Char, L'c', false, conversionTips, 0},
        {RibbonKey::Right, 0, false, conversionTips, 1},
        {RibbonKey::Back, 0, true, tabTips, 4},
        {RibbonKey::Down, 0, false, conversionTips, 0},
        {RibbonKey::Up, 0, true, tabTips, 4},
        {RibbonKey::Back, 0, true, {}, 0},
    };
    // Traced: Enter focuses Sources (1), c enters Conversion on Start (0), and Right moves to
    // Pause (1). Back returns to the tabs on Conversion (4), and Down re-enters on Start, not
    // Pause.
    CRibbonKeys keys;
    keys.SetTabs(Ribbon());
    EXPECT_TRUE(keys.ShownTips().empty()) << "no tips before the path is entered";
    size_t shown = 1;
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        const RibbonKeyAction action = keys.Key(steps[i].key, shown, steps[i].ch);
        if (action.showTab >= 0)
            shown = static_cast<size_t>(action.showTab);
        const std::vector<RibbonShownTip> tips = keys.ShownTips();
        std::vector<std::wstring> texts;
        for (size_t t = 0; t < tips.size(); ++t) {
            texts.push_back(tips[t].tip);
            EXPECT_EQ(tips[t].tab, steps[i].tabs);
            // Each shown tip carries its own position, so the list has no gaps and no reordering.
            EXPECT_EQ(tips[t].index, t);
            EXPECT_EQ(tips[t].focused, t == steps[i].focused) << "tip " << t;
        }
        EXPECT_EQ(texts, steps[i].tips);
    }
}

}  // namespace
