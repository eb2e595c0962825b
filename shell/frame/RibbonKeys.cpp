/*
 * Runs the key path as a three-mode state machine over tabs and their items, with no windows.
 * SetTabs fixes the tabs and works out every tip once: own tab tips are reserved first, and the
 * rest are chosen from the labels around them. Each tab's items get tips of their own set. Key
 * dispatches on the mode. From Off only Enter does anything, Enter and Leave always switch the
 * path off, and the other keys go to OnTabs or OnItems. These move m_tab and m_item and return
 * what the window must show or press.
 */
#include "shell/frame/RibbonKeys.h"
#include "controls/toolbar/KeyTipLetters.h"
#include <algorithm>
#include <cwctype>

namespace {

std::wstring Upper(wchar_t c)
{
    return KM::KeyTipOf(c);
}

// The index of the tip ch stands for, or -1.
int TipIndex(const std::vector<std::wstring>& tips, wchar_t ch)
{
    // ch goes through the same KeyTipOf as the own tab tips, so both compare alike.
    const std::wstring tip = Upper(ch);
    const auto it = std::find(tips.begin(), tips.end(), tip);
    // Gives -1 when no tip matches, and the first match if two are equal.
    return it == tips.end() ? -1 : static_cast<int>(it - tips.begin());
}

}  // namespace

std::vector<std::wstring> CRibbonKeys::ChooseTips(const std::vector<std::wstring>& labels,
                                                  std::vector<std::wstring> taken)
{
    return KM::ChooseKeyTips(labels, std::move(taken));
}

void CRibbonKeys::SetTabs(std::vector<RibbonKeyTab> tabs)
{
    m_tabs = std::move(tabs);
    // own holds the first character of each own tip, so that the chosen tips avoid them.
    std::vector<std::wstring> own, labels;
    for (const RibbonKeyTab& tab : m_tabs)
        if (!tab.tip.empty())
            own.push_back(Upper(tab.tip[0]));
    for (const RibbonKeyTab& tab : m_tabs)
        labels.push_back(tab.tip.empty() ? tab.label : std::wstring());
    m_tabTips = ChooseTips(labels, own);
    m_itemTips.clear();
    for (size_t i = 0; i < m_tabs.size(); ++i) {
        if (!m_tabs[i].tip.empty())
            m_tabTips[i] = Upper(m_tabs[i].tip[0]);
        std::vector<std::wstring> items;
        for (const RibbonKeyItem& item : m_tabs[i].items)
            items.push_back(item.label);
        // Item tips are chosen per tab with nothing taken, so an item may share a letter with a
        // tab or with items of other tabs. Only the entered tab's item tips are ever matched.
        m_itemTips.push_back(ChooseTips(items));
    }
    // New tabs start with the path off, since m_tab and m_item may lie past them.
    m_mode = Mode::Off;
}

std::vector<RibbonShownTip> CRibbonKeys::ShownTips() const
{
    std::vector<RibbonShownTip> tips;
    if (m_mode == Mode::Tabs)
        for (size_t i = 0; i < m_tabs.size(); ++i)
            tips.push_back({true, i, m_tabTips[i], i == m_tab});
    else if (m_mode == Mode::Items)
        for (size_t i = 0; i < m_tabs[m_tab].items.size(); ++i)
            tips.push_back({false, i, m_itemTips[m_tab][i], i == m_item});
    return tips;
}

size_t CRibbonKeys::Step(size_t at, size_t count, bool forward) const
{
    // With no items the position is 0.
    if (count == 0)
        return 0;
    // Wraps around: with count 4, forward from 3 gives 0, and back from 0 gives (0+4-1)%4 = 3.
    return forward ? (at + 1) % count : (at + count - 1) % count;
}

RibbonKeyAction CRibbonKeys::Key(RibbonKey key, size_t shownTab, wchar_t ch)
{
    // Without tabs the path never turns on, and no key is the ribbon's.
    if (m_tabs.empty())
        return {};
    if (m_mode == Mode::Off) {
        if (key != RibbonKey::Enter)
            return {};
        m_mode = Mode::Tabs;
        // The keys start on the shown tab, kept within the tabs in case shownTab is past the last.
        m_tab = std::min(shownTab, m_tabs.size() - 1);
        return {true, -1, 0};
    }
    if (key == RibbonKey::Enter || key == RibbonKey::Leave) {
        m_mode = Mode::Off;
        return {true, -1, 0};
    }
    return m_mode == Mode::Tabs ? OnTabs(key, ch) : OnItems(key, ch);
}

RibbonKeyAction CRibbonKeys::IntoItems(size_t tab)
{
    m_tab = tab;
    RibbonKeyAction action{true, static_cast<int>(tab), 0};
    // A tab with no items is shown, but the keys stay on the tab row.
    if (m_tabs[tab].items.empty()) {
        m_mode = Mode::Tabs;  // nothing to go into: the tab is shown
        return action;
    }
    m_mode = Mode::Items;
    m_item = 0;
    return action;
}

RibbonKeyAction CRibbonKeys::OnTabs(RibbonKey key, wchar_t ch)
{
    switch (key) {
    case RibbonKey::Left:
    case RibbonKey::Right:
        m_tab = Step(m_tab, m_tabs.size(), key == RibbonKey::Right);
        // Each tab is shown as the keys reach it.
        return {true, static_cast<int>(m_tab), 0};
    case RibbonKey::Down:
    case RibbonKey::Press:
        return IntoItems(m_tab);
    case RibbonKey::Back:
        m_mode = Mode::Off;
        return {true, -1, 0};
    case RibbonKey::Char:
        if (const int tab = TipIndex(m_tabTips, ch); tab >= 0)
            return IntoItems(static_cast<size_t>(tab));
        return {true, -1, 0};  // no tab of that tip: the key does nothing
    default:
        m_mode = Mode::Off;  // any other key leaves the path and goes its way
        return {};
    }
}

RibbonKeyAction CRibbonKeys::OnItems(RibbonKey key, wchar_t ch)
{
    const std::vector<RibbonKeyItem>& items = m_tabs[m_tab].items;
    switch (key) {
    case RibbonKey::Left:
    case RibbonKey::Right:
        m_item = Step(m_item, items.size(), key == RibbonKey::Right);
        return {true, -1, 0};
    case RibbonKey::Up:
    case RibbonKey::Back:
        m_mode = Mode::Tabs;
        return {true, -1, 0};
    case RibbonKey::Down:
        // Down at the item level is kept by the path, and nothing moves.
        return {true, -1, 0};
    case RibbonKey::Press:
        m_mode = Mode::Off;
        // Pressing ends the path, and the window presses the command once the tips are gone.
        return {true, -1, items[m_item].command};
    case RibbonKey::Char:
        if (const int item = TipIndex(m_itemTips[m_tab], ch); item >= 0) {
            m_mode = Mode::Off;
            return {true, -1, items[static_cast<size_t>(item)].command};
        }
        return {true, -1, 0};
    default:
        m_mode = Mode::Off;
        return {};
    }
}
