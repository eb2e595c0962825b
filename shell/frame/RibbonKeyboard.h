#pragma once
// The ribbon's keyboard path in the window (the path itself is CRibbonKeys):
// the frame's keys reach it before the focused window; while the keys are on
// the tabs, each tab carries its key tip, and once a tab is entered only its
// items do; the one the keys are on is drawn in the selection's colours. An item is pressed as
// a click presses it; a window item (the file choice) takes the focus.
#include "shell/frame/RibbonKeys.h"
#include <functional>
#include <vector>
#include <wx/string.h>
#include <wx/weakref.h>
#include <wx/window.h>

class CKMRibbonBar;
class wxActivateEvent;
class wxKeyEvent;
class wxRibbonButtonBar;
class wxRibbonPage;
class wxWindow;

class CRibbonKeyboard {
public:
    // frame: the window whose keys are heard; ribbon: its ribbon.
    CRibbonKeyboard(wxWindow& frame, CKMRibbonBar& ribbon);
    ~CRibbonKeyboard();
    CRibbonKeyboard(const CRibbonKeyboard&) = delete;
    CRibbonKeyboard& operator=(const CRibbonKeyboard&) = delete;

    // The tab of page has its own key tip.
    void SetTabTip(wxRibbonPage* page, const wxString& tip);
    // Items in the order the ribbon shows them: a button of a bar, or a window.
    void AddButton(wxRibbonButtonBar* bar, int command, const wxString& label);
    void AddWindow(wxWindow* window, const wxString& label);
    // The page shown, which takes the keys when the path is left and the
    // window that had them before is no longer shown (another tab is up).
    void SetShownPage(std::function<wxWindow*()> shownPage) { m_shownPage = std::move(shownPage); }
    // Builds the path once every tab and item is in.
    void Finish();

    const CRibbonKeys& Keys() const { return m_keys; }
    // The key tips shown now, in the order of the tabs then the items.
    std::vector<wxString> ShownTips() const;
    // Those of them whose items cannot be pressed now, shown greyed.
    std::vector<wxString> GreyedTips() const;

private:
    struct Item {
        wxRibbonButtonBar* bar = nullptr;  // a button of this bar, or
        wxWindow* window = nullptr;        // a window
        int command = 0;
        wxString label;
        wxRibbonPage* page = nullptr;
    };
    void OnCharHook(wxKeyEvent& event);
    void OnActivate(wxActivateEvent& event);
    RibbonKey Classify(const wxKeyEvent& event, wchar_t& ch) const;
    size_t ShownTab() const;
    void Act(const RibbonKeyAction& action);
    void Press(int command);
    // The item is enabled now (the update pass asked for a button).
    bool CanPress(const Item& item) const;
    void ReturnFocus();
    // The tips of the level the keys are on: the tabs' or the entered tab's items'.
    void ShowTips();
    void ShowTabTip(const RibbonShownTip& tip);
    wxRect TabLabelRect(size_t index) const;
    void ShowItemTip(const Item& item, const RibbonShownTip& tip);
    void HideTips();
    // A key tip of parent, placed by the caller; greyed for an item that cannot be pressed.
    wxWindow* Badge(wxWindow* parent, const wxString& tip, bool focused, bool greyed = false);

    wxWindow& m_frame;
    CKMRibbonBar& m_ribbon;
    CRibbonKeys m_keys;
    std::vector<Item> m_items;
    std::vector<std::pair<wxRibbonPage*, wxString>> m_ownTips;
    std::vector<wxWeakRef<wxWindow>> m_badges;
    wxWeakRef<wxWindow> m_focusBefore;
    std::function<wxWindow*()> m_shownPage;
};
