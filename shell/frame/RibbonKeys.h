#pragma once
// The ribbon's keyboard path, as desktop ribbons have it, without windows:
// F10 or Alt enters the tab row with a key tip on every tab; Left and Right
// go from tab to tab (showing each), Down or Enter goes into the shown tab's
// items, where Left and Right go from item to item, Enter or Space presses
// one and Up goes back to the tabs. A key tip's letter shows its tab (and
// goes into it) or presses its item. Escape goes one level back; F10 or Alt
// leaves. Key tips are the first letter of the label that no neighbour has
// taken (then its other letters, then digits); a tab may bring its own.
#include <cstddef>
#include <string>
#include <vector>

struct RibbonKeyItem {
    int command = 0;
    std::wstring label;
};

struct RibbonKeyTab {
    std::wstring label;
    std::vector<RibbonKeyItem> items;
    std::wstring tip;  // empty: one is chosen from the label
};

// A key tip the path shows: a tab's (index of the tab) or an item's of the
// entered tab (index among its items); focused: the keys are on it.
struct RibbonShownTip {
    bool tab = true;
    size_t index = 0;
    std::wstring tip;
    bool focused = false;
};

// The keys the path knows; every other key is a character (or nothing).
enum class RibbonKey { Enter, Leave, Left, Right, Up, Down, Press, Back, Char, Other };

struct RibbonKeyAction {
    bool handled = false;  // the key was the ribbon's
    int showTab = -1;      // this tab becomes the shown one
    int press = 0;         // this item's command is pressed
};

class CRibbonKeys {
public:
    enum class Mode { Off, Tabs, Items };

    void SetTabs(std::vector<RibbonKeyTab> tabs);
    const std::vector<RibbonKeyTab>& Tabs() const { return m_tabs; }
    const std::wstring& TabTip(size_t tab) const { return m_tabTips.at(tab); }
    const std::wstring& ItemTip(size_t tab, size_t item) const { return m_itemTips.at(tab).at(item); }

    Mode GetMode() const { return m_mode; }
    size_t FocusTab() const { return m_tab; }
    size_t FocusItem() const { return m_item; }  // in Items mode

    // The tips shown now: every tab's on the tab row; once a tab is entered,
    // only its items' (the tabs' come back with Escape or Up); none when off.
    std::vector<RibbonShownTip> ShownTips() const;

    // A key pressed while shownTab is the shown tab; ch for RibbonKey::Char.
    RibbonKeyAction Key(RibbonKey key, size_t shownTab, wchar_t ch = 0);
    // Out of the path (the window lost the focus, a click elsewhere).
    void Leave() { m_mode = Mode::Off; }

    // The tips of labels, one each, none twice: taken may hold tips already used.
    static std::vector<std::wstring> ChooseTips(const std::vector<std::wstring>& labels,
                                                std::vector<std::wstring> taken = {});

private:
    RibbonKeyAction OnTabs(RibbonKey key, wchar_t ch);
    RibbonKeyAction OnItems(RibbonKey key, wchar_t ch);
    RibbonKeyAction IntoItems(size_t tab);
    size_t Step(size_t at, size_t count, bool forward) const;

    std::vector<RibbonKeyTab> m_tabs;
    std::vector<std::wstring> m_tabTips;
    std::vector<std::vector<std::wstring>> m_itemTips;
    Mode m_mode = Mode::Off;
    size_t m_tab = 0;
    size_t m_item = 0;
};
