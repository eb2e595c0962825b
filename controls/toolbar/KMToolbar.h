#pragma once
// The program's toolbar: commands of the toolbars' tooltip table show the
// table's string; every other tool keeps the tooltip it was given. Controls
// placed on it (combo boxes, buttons) get their tips by the same rule.
//
// A toolbar given its keys (EnableKeys) is a Tab stop: the keys of
// ToolbarKeys.h move a focus mark over its buttons and press them, and while
// it has the focus each button shows its key tip (greyed on a button that
// cannot be pressed now). The mark frames a picture button's picture, and a
// whole text button (a bar of text alone shows no pictures).
#include "controls/toolbar/ToolFocusFrame.h"
#include "controls/toolbar/ToolbarKeys.h"
#include <memory>
#include <vector>
#include <wx/toolbar.h>
#include <wx/weakref.h>

class CKMToolbar : public wxToolBar {
public:
    CKMToolbar(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
               const wxSize& size = wxDefaultSize, long style = wxTB_HORIZONTAL | wxTB_FLAT);
    ~CKMToolbar() override;

    // True (text set from the table) for a command of the table; false to keep the framework's.
    virtual bool OnUserToolTip(int toolId, wxString& text) const;
    // Lays the tools out and gives the table's commands their tooltips.
    bool Realize() override;

    // Narrows or widens control (a control of this toolbar) so that every tool
    // fits the toolbar's width, never below minWidth nor above maxWidth: a
    // toolbar in a narrow pane keeps all its tools in view.
    void FitControlToWidth(wxControl& control, int minWidth, int maxWidth);

    // Makes the buttons reachable by keys; call once the tools are in.
    void EnableKeys();
    bool AcceptsFocus() const override;
    // Null until EnableKeys.
    const CToolbarKeys* Keys() const { return m_keys.get(); }
    // The key tips shown now (while the bar has the focus), in button order.
    std::vector<wxString> ShownTips() const;
    // Those of them that are greyed, their buttons disabled.
    std::vector<wxString> GreyedTips() const;
    // The text button that shows the focus mark now, 0: none.
    int FramedCommand() const;
    // Presses a button as a click presses it (a check button changes state first).
    void PressTool(int command);
    // After the commands' states are updated, the mark and the tips follow
    // the buttons that can be pressed now.
    void UpdateWindowUI(long flags = wxUPDATE_UI_NONE) override;
    // A button's rectangle in the bar's parent, empty when unknown.
    wxRect ButtonRect(int command) const;

private:
    void GiveControlItsTip(wxControl& control) const;
    std::vector<bool> EnabledButtons() const;
    void OnKeyDown(wxKeyEvent& event);
    void OnFocus(wxFocusEvent& event);
    void OnParentCharHook(wxKeyEvent& event);
    // The mark on the marked button and the tips, while the bar has the focus.
    void ShowKeys();
    void HideTips();
    void ShowTips();
    void ShowMark(int mark);
    bool TextOnly() const { return HasFlag(wxTB_NOICONS); }

    std::unique_ptr<CToolbarKeys> m_keys;
    std::vector<wxBitmap> m_pictures;  // each button's own picture, by button
    int m_markShown = 0;             // the command whose button shows the mark, 0: none
    std::vector<wxWeakRef<wxWindow>> m_tips;
    CToolFocusFrame m_markFrame;     // the mark of a text-only bar
    std::vector<bool> m_tipsFor;     // the buttons that could be pressed when the tips were shown
};
