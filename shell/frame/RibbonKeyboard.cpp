/*
 * Connects the window-free path of m_keys to the frame. The constructor hooks the frame's key and
 * activation events, and SetTabTip, AddButton and AddWindow collect tabs and items. Finish then
 * hands these to m_keys grouped by the ribbon page each lies on. Each key is classified into a
 * RibbonKey and fed to m_keys, and the returned action shows a tab, gives back the focus or
 * presses an item. Key tip badges are held by weak reference and rebuilt after every handled key
 * while the path is on. The ribbon takes the focus on entry and gives it back on leaving.
 */
#include "shell/frame/RibbonKeyboard.h"
#include "shell/frame/KMRibbonBar.h"
#include "shell/frame/KeyTipPlacement.h"
#include "controls/toolbar/KeyTipBadge.h"
#include <wx/dcbuffer.h>
#include <wx/ribbon/art.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/ribbon/page.h>
#include <wx/settings.h>

namespace {

// Walks up the parents to the ribbon page holding w. Gives nullptr for a null window or one
// outside any page.
wxRibbonPage* PageOf(wxWindow* w)
{
    for (; w; w = w->GetParent())
        if (auto* page = dynamic_cast<wxRibbonPage*>(w))
            return page;
    return nullptr;
}

}  // namespace

CRibbonKeyboard::CRibbonKeyboard(wxWindow& frame, CKMRibbonBar& ribbon) : m_frame(frame), m_ribbon(ribbon)
{
    // Both bindings name this object, so the destructor must unbind them with the same handler and
    // object for Unbind to match them.
    m_frame.Bind(wxEVT_CHAR_HOOK, &CRibbonKeyboard::OnCharHook, this);
    m_frame.Bind(wxEVT_ACTIVATE, &CRibbonKeyboard::OnActivate, this);
}

CRibbonKeyboard::~CRibbonKeyboard()
{
    m_frame.Unbind(wxEVT_CHAR_HOOK, &CRibbonKeyboard::OnCharHook, this);
    m_frame.Unbind(wxEVT_ACTIVATE, &CRibbonKeyboard::OnActivate, this);
}

// Another window takes the keys (Alt+Tab, say): the path is left.
void CRibbonKeyboard::OnActivate(wxActivateEvent& event)
{
    // Skip lets the frame's own activation handling run too.
    event.Skip();
    // Only losing activation while the path is on leaves anything to undo.
    if (event.GetActive() || m_keys.GetMode() == CRibbonKeys::Mode::Off)
        return;
    m_keys.Leave();
    HideTips();
    m_ribbon.SetCanFocus(false);
    m_focusBefore = nullptr;
}

void CRibbonKeyboard::SetTabTip(wxRibbonPage* page, const wxString& tip)
{
    m_ownTips.emplace_back(page, tip);
}

void CRibbonKeyboard::AddButton(wxRibbonButtonBar* bar, int command, const wxString& label)
{
    m_items.push_back({bar, nullptr, command, label, nullptr});
}

void CRibbonKeyboard::AddWindow(wxWindow* window, const wxString& label)
{
    m_items.push_back({nullptr, window, window ? window->GetId() : 0, label, nullptr});
}

void CRibbonKeyboard::Finish()
{
    // One RibbonKeyTab per ribbon page, in page order, so tab indices in m_keys are the ribbon's
    // page indices.
    std::vector<RibbonKeyTab> tabs;
    for (size_t i = 0; i < m_ribbon.GetPageCount(); ++i) {
        wxRibbonPage* page = m_ribbon.GetPage(i);
        RibbonKeyTab tab;
        tab.label = page->GetLabel().ToStdWstring();
        // A page given more than one own tip ends with the last of them.
        for (const auto& [tipPage, tip] : m_ownTips)
            if (tipPage == page)
                tab.tip = tip.ToStdWstring();
        for (Item& item : m_items) {
            // Each item's page is found and kept here, because Press and ShowTips match items by
            // it. An item added after Finish has no page until Finish runs again.
            item.page = PageOf(item.bar ? static_cast<wxWindow*>(item.bar) : item.window);
            if (item.page == page)
                tab.items.push_back({item.command, item.label.ToStdWstring()});
        }
        tabs.push_back(std::move(tab));
    }
    m_keys.SetTabs(std::move(tabs));
}

size_t CRibbonKeyboard::ShownTab() const
{
    const int active = m_ribbon.GetActivePage();
    // With no active page (-1), tab 0 counts as shown.
    return active < 0 ? 0 : static_cast<size_t>(active);
}

RibbonKey CRibbonKeyboard::Classify(const wxKeyEvent& event, wchar_t& ch) const
{
    const int code = event.GetKeyCode();
    // Alt alone: Alt together with Shift or Ctrl does not count.
    const bool alt = event.GetModifiers() == wxMOD_ALT;
    // F10 alone, or the Alt key itself, toggles the path: Enter when it is off, Leave when it is
    // on.
    if ((code == WXK_F10 && event.GetModifiers() == wxMOD_NONE) || (code == WXK_ALT && alt))
        return m_keys.GetMode() == CRibbonKeys::Mode::Off ? RibbonKey::Enter : RibbonKey::Leave;
    // Keys with other modifiers go their way, except Alt (for key tips) and Shift+Tab; so Shift
    // with a letter is Other.
    if (event.GetModifiers() != wxMOD_NONE && !alt && !(event.GetModifiers() == wxMOD_SHIFT && code == WXK_TAB))
        return RibbonKey::Other;
    switch (code) {
    case WXK_LEFT: case WXK_NUMPAD_LEFT: return RibbonKey::Left;
    case WXK_RIGHT: case WXK_NUMPAD_RIGHT: return RibbonKey::Right;
    case WXK_UP: case WXK_NUMPAD_UP: return RibbonKey::Up;
    case WXK_DOWN: case WXK_NUMPAD_DOWN: return RibbonKey::Down;
    // Tab and Shift+Tab step like Right and Left.
    case WXK_TAB: return event.ShiftDown() ? RibbonKey::Left : RibbonKey::Right;
    case WXK_RETURN: case WXK_NUMPAD_ENTER: case WXK_SPACE: return RibbonKey::Press;
    case WXK_ESCAPE: return RibbonKey::Back;
    default: break;
    }
    const wxChar c = event.GetUnicodeKey();
    // Only letters and digits can stand for key tips.
    if (c != WXK_NONE && wxIsalnum(c)) {
        ch = static_cast<wchar_t>(c);
        return RibbonKey::Char;
    }
    return RibbonKey::Other;
}

void CRibbonKeyboard::OnCharHook(wxKeyEvent& event)
{
    wchar_t ch = 0;
    const RibbonKey key = Classify(event, ch);
    // The mode before the key tells entering the path apart from keys inside it.
    const bool wasOff = m_keys.GetMode() == CRibbonKeys::Mode::Off;
    RibbonKeyAction action;
    // Alt with a letter while off enters the path and tries the letter on the tab tips in one
    // step. For example, if a tab's tip is that letter, OnTabs goes into it and showTab is that
    // tab's index.
    if (wasOff && key == RibbonKey::Char && event.GetModifiers() == wxMOD_ALT) {
        // Alt with a tab's key tip goes straight into that tab.
        m_keys.Key(RibbonKey::Enter, ShownTab());
        action = m_keys.Key(RibbonKey::Char, ShownTab(), ch);
        // No tab has that tip: OnTabs reports the key handled but shows no tab, so the path is
        // left again and the key goes on as if the ribbon had not seen it.
        if (action.showTab < 0) {
            m_keys.Leave();
            event.Skip();
            return;
        }
    } else {
        action = m_keys.Key(key, ShownTab(), ch);
    }
    // An unhandled key has left the path (or found it off), so tips go, and the focus comes back
    // if the path had been on.
    if (!action.handled) {
        if (!wasOff) {
            HideTips();
            ReturnFocus();
        }
        event.Skip();
        return;
    }
    // The focus is taken only by the key that turns the path on. Later keys keep the window noted
    // then.
    if (wasOff && m_keys.GetMode() != CRibbonKeys::Mode::Off) {
        // The ribbon holds the keys while they are on it: the window that
        // had them may be hidden when another tab shows its page.
        m_focusBefore = wxWindow::FindFocus();
        m_ribbon.SetCanFocus(true);
        m_ribbon.SetFocus();
    }
    Act(action);
}

void CRibbonKeyboard::Act(const RibbonKeyAction& action)
{
    // A tab is switched only when it differs from the shown one.
    if (action.showTab >= 0 && static_cast<size_t>(action.showTab) != ShownTab())
        m_ribbon.SetActiveCategory(m_ribbon.GetPage(static_cast<size_t>(action.showTab)));
    // The path has just turned off. The focus is returned before the press, so a window item that
    // is pressed takes the focus last and keeps it.
    if (m_keys.GetMode() == CRibbonKeys::Mode::Off) {
        HideTips();
        ReturnFocus();
        if (action.press)
            Press(action.press);
        return;
    }
    // While the path is on, every handled key redraws all badges: the level, the focused tip or
    // the shown tab may have changed.
    ShowTips();
}

// The keys go back to the window that had them when it is still shown, else
// to the shown page.
void CRibbonKeyboard::ReturnFocus()
{
    m_ribbon.SetCanFocus(false);
    // m_shownPage may never have been set.
    wxWindow* page = m_shownPage ? m_shownPage() : nullptr;
    if (m_focusBefore && m_focusBefore->IsShownOnScreen())
        m_focusBefore->SetFocus();
    else if (page && page->IsShownOnScreen())
        page->SetFocus();  // a page gives the keys to its first control
    else
        m_frame.SetFocus();
    // Cleared so the next entry notes the focus afresh.
    m_focusBefore = nullptr;
}

void CRibbonKeyboard::Press(int command)
{
    // Only items of the tab the keys were on match. The same command on another page is not
    // pressed.
    wxRibbonPage* page = m_ribbon.GetPage(m_keys.FocusTab());
    for (const Item& item : m_items) {
        if (item.page != page || item.command != command)
            continue;
        if (item.window) {
            item.window->SetFocus();
            return;
        }
        // As a click: a button the update pass turned off does nothing.
        if (!CanPress(item))
            return;
        // The event carries the bar and its button as a click on the bar would, and goes through
        // the bar's handlers.
        wxRibbonButtonBarEvent click(wxEVT_RIBBONBUTTONBAR_CLICKED, command, item.bar, item.bar->GetItemById(command));
        click.SetEventObject(item.bar);
        item.bar->ProcessWindowEvent(click);
        return;
    }
}

bool CRibbonKeyboard::CanPress(const Item& item) const
{
    if (!item.bar)
        return item.window && item.window->IsEnabled();
    // The update pass is run by hand: an update-UI event for the command, sent to the frame's
    // handler as if from the bar.
    wxUpdateUIEvent state(item.command);
    state.SetEventObject(item.bar);
    m_frame.GetEventHandler()->ProcessEvent(state);
    // When no handler sets the enabled state, the button counts as pressable.
    return !state.GetSetEnabled() || state.GetEnabled();
}

void CRibbonKeyboard::ShowTips()
{
    // Old badges go first, since each call builds all of them anew.
    HideTips();
    wxRibbonPage* page = m_ribbon.GetPage(m_keys.FocusTab());
    for (const RibbonShownTip& tip : m_keys.ShownTips()) {
        if (tip.tab) {
            ShowTabTip(tip);
            continue;
        }
        // tip.index counts only the focused tab's items. n counts that page's items in the order
        // they were added, which is the order Finish gave m_keys.
        size_t n = 0;
        for (const Item& item : m_items)
            if (item.page == page && n++ == tip.index)
                ShowItemTip(item, tip);
    }
}

// Where the label of the tab at index is drawn, bold on the shown tab.
wxRect CRibbonKeyboard::TabLabelRect(size_t index) const
{
    const wxRect r = m_ribbon.TabRect(index);
    // A tab out of view has an empty rect, and so gets no label rect.
    if (r.IsEmpty())
        return r;
    wxFont font = m_ribbon.GetArtProvider()->GetFont(wxRIBBON_ART_TAB_LABEL_FONT);
    // Bold on the active page, so the measured width matches the drawn label.
    if (static_cast<int>(index) == m_ribbon.GetActivePage())
        font.MakeBold();
    int width = 0, height = 0;
    m_ribbon.GetTextExtent(m_ribbon.GetPage(index)->GetLabel(), &width, &height, nullptr, nullptr, &font);
    return KeyTipPlacement::TabLabel(r, wxSize(width, height));
}

// On the tab row, after the tab's own label: the page below keeps its titles
// and buttons clear. A squeezed tab has it under its label instead.
void CRibbonKeyboard::ShowTabTip(const RibbonShownTip& tip)
{
    const wxRect r = m_ribbon.TabRect(tip.index);
    if (r.IsEmpty())
        return;
    wxWindow* badge = Badge(&m_ribbon, tip.tip, tip.focused);
    // The next tab's label rect is passed on so the placement can tell how much room this tab has.
    badge->SetSize(KeyTipPlacement::TabTip(r, TabLabelRect(tip.index), TabLabelRect(tip.index + 1), badge->GetSize()));
}

void CRibbonKeyboard::ShowItemTip(const Item& item, const RibbonShownTip& tip)
{
    if (item.bar) {
        const wxRect r = item.bar->GetItemRect(item.command);
        // A button with an empty rect gets no badge.
        if (r.IsEmpty())
            return;
        wxWindow* badge = Badge(item.bar, tip.tip, tip.focused, !CanPress(item));
        badge->SetSize(KeyTipPlacement::ButtonTip(r, badge->GetSize()));
    } else if (item.window) {
        const wxRect r = item.window->GetRect();
        wxWindow* badge = Badge(item.window->GetParent(), tip.tip, tip.focused, !CanPress(item));
        const wxSize size = badge->GetSize();
        // The badge is centred across the window's bottom edge. For r.x 100, width 200 and a 20 by
        // 16 badge at bottom 50, it lands at (190, 42).
        badge->Move(r.x + (r.width - size.x) / 2, r.GetBottom() - size.y / 2);
    }
}

void CRibbonKeyboard::HideTips()
{
    // A weak reference is null once its badge was destroyed with its parent, so that badge is
    // skipped.
    for (wxWeakRef<wxWindow>& badge : m_badges)
        if (badge)
            badge->Destroy();
    m_badges.clear();
}

wxWindow* CRibbonKeyboard::Badge(wxWindow* parent, const wxString& tip, bool focused, bool greyed)
{
    auto* badge = new CKeyTipBadge(parent, tip, focused, greyed);
    // Raise keeps the badge above the other children of its parent.
    badge->Raise();
    m_badges.emplace_back(badge);
    return badge;
}

std::vector<wxString> CRibbonKeyboard::GreyedTips() const
{
    std::vector<wxString> tips;
    for (const wxWeakRef<wxWindow>& badge : m_badges)
        if (auto* b = dynamic_cast<CKeyTipBadge*>(badge.get()); b && b->Greyed())
            tips.push_back(b->Tip());
    return tips;
}

std::vector<wxString> CRibbonKeyboard::ShownTips() const
{
    std::vector<wxString> tips;
    for (const wxWeakRef<wxWindow>& badge : m_badges)
        if (auto* b = dynamic_cast<CKeyTipBadge*>(badge.get()))
            tips.push_back(b->Tip());
    return tips;
}
