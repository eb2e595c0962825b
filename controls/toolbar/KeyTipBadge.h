#pragma once
// A key tip: its letter in a small framed box, in the colours of a tooltip,
// or of the selection for the tab, item or button the keys are on. It never
// takes the focus; its owner places it and destroys it.
#include <wx/window.h>

class CKeyTipBadge : public wxWindow {
public:
    CKeyTipBadge(wxWindow* parent, const wxString& tip, bool focused);
    bool AcceptsFocus() const override { return false; }
    const wxString& Tip() const { return m_tip; }

private:
    void Paint();

    wxString m_tip;
    bool m_focused;
};
