#include "shell/frame/FrameFocus.h"
#include <wx/toplevel.h>
#ifdef __WXGTK__
#include <gtk/gtk.h>
#endif

CFrameFocus::CFrameFocus(wxTopLevelWindow& frame, std::function<wxWindow*()> shownPage, wxWindow& ribbon,
                         std::function<bool()> ribbonKeysOn)
    : m_frame(frame), m_shownPage(std::move(shownPage)), m_ribbon(ribbon), m_ribbonKeysOn(std::move(ribbonKeysOn))
{
    m_frame.Bind(wxEVT_IDLE, &CFrameFocus::OnIdle, this);
}

CFrameFocus::~CFrameFocus()
{
    m_frame.Unbind(wxEVT_IDLE, &CFrameFocus::OnIdle, this);
}

// Asked of the toolkit: a choice's button can hold the keys without any of
// our windows knowing it, so FindFocus alone would take them from it.
bool CFrameFocus::KeysLost(bool pageChanged) const
{
#ifdef __WXGTK__
    GtkWidget* top = m_frame.GetHandle();
    if (!top || !GTK_IS_WINDOW(top))
        return false;
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(top));
    if (!focus || !gtk_widget_get_mapped(focus) || !gtk_widget_is_sensitive(focus))
        return true;
    const bool onBar = focus == m_ribbon.m_widget || focus == m_ribbon.m_wxwindow;
#else
    wxWindow* focus = wxWindow::FindFocus();
    if (!focus || !focus->IsShownOnScreen() || !focus->IsEnabled())
        return true;
    const bool onBar = focus == &m_ribbon;
#endif
    return pageChanged && onBar && !(m_ribbonKeysOn && m_ribbonKeysOn());
}

bool CFrameFocus::Restore()
{
    if (!m_frame.IsShownOnScreen())
        return false;
    wxWindow* page = m_shownPage ? m_shownPage() : nullptr;
    const bool pageChanged = page != m_lastPage.get();
    m_lastPage = page;
    if (!KeysLost(pageChanged))
        return false;
    if (!page || !page->IsShownOnScreen() || !page->IsEnabled())
        return false;
    page->SetFocus();  // a page gives the keys to its first control
#ifdef __WXGTK__
    // The keys were moved without a key press: show where they went.
    gtk_window_set_focus_visible(GTK_WINDOW(m_frame.GetHandle()), TRUE);
#endif
    return true;
}

void CFrameFocus::OnIdle(wxIdleEvent& event)
{
    event.Skip();
    Restore();
}
