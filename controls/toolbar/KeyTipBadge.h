#pragma once
// A key tip: its letter in a small framed box, in the colours of a tooltip,
// or of the selection for the tab, item or button the keys are on. The tip of
// a button that cannot be pressed now is greyed, so the user still sees the
// key is there. It never takes the focus; its owner places it and destroys it.
#include <wx/window.h>

class CKeyTipBadge : public wxWindow {
public:
    CKeyTipBadge(wxWindow* parent, const wxString& tip, bool focused, bool greyed = false);
    bool AcceptsFocus() const override { return false; }
    const wxString& Tip() const { return m_tip; }
    bool Greyed() const { return m_greyed; }

private:
    void Paint();

    wxString m_tip;
    bool m_focused;
    bool m_greyed;
};
