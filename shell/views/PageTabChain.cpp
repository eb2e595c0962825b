#include "shell/views/PageTabChain.h"
#include <wx/event.h>

int NextTabStop(const std::vector<bool>& canFocus, int at, bool forward)
{
    const int count = static_cast<int>(canFocus.size());
    const int step = forward ? 1 : -1;
    // From outside the stops the walk starts at the first (or the last).
    for (int i = at < 0 ? (forward ? 0 : count - 1) : at + step; i >= 0 && i < count; i += step)
        if (canFocus[static_cast<size_t>(i)])
            return i;
    return -1;
}

CPageTabChain::CPageTabChain(wxWindow& page, std::vector<wxWindow*> stops) : m_page(page), m_stops(std::move(stops))
{
    m_page.Bind(wxEVT_CHAR_HOOK, &CPageTabChain::OnCharHook, this);
}

CPageTabChain::~CPageTabChain()
{
    m_page.Unbind(wxEVT_CHAR_HOOK, &CPageTabChain::OnCharHook, this);
}

int CPageTabChain::StopOf(wxWindow* focus, bool& inner) const
{
    inner = false;
    for (size_t i = 0; i < m_stops.size(); ++i) {
        if (focus == m_stops[i])
            return static_cast<int>(i);
        if (focus && m_stops[i]->IsDescendant(focus)) {
            inner = true;
            return static_cast<int>(i);
        }
    }
    return -1;
}

void CPageTabChain::OnCharHook(wxKeyEvent& event)
{
    const int modifiers = event.GetModifiers();
    if (event.GetKeyCode() != WXK_TAB || (modifiers != wxMOD_NONE && modifiers != wxMOD_SHIFT)) {
        event.Skip();
        return;
    }
    // The window the key came to: the toolkit may leave a part of a control
    // (a choice's button, after its list closed) focused without telling.
    wxWindow* focus = dynamic_cast<wxWindow*>(event.GetEventObject());
    if (!focus)
        focus = wxWindow::FindFocus();
    bool inner = false;
    const int at = StopOf(focus, inner);
    if (inner) {
        event.Skip();  // an editor open inside a stop keeps its own Tab
        return;
    }
    std::vector<bool> canFocus;
    for (wxWindow* stop : m_stops)
        canFocus.push_back(stop->IsShownOnScreen() && stop->IsEnabled() && stop->CanAcceptFocusFromKeyboard());
    const bool forward = modifiers == wxMOD_NONE;
    if (const int next = NextTabStop(canFocus, at, forward); next >= 0)
        m_stops[static_cast<size_t>(next)]->SetFocus();
    else
        m_page.Navigate(forward ? wxNavigationKeyEvent::IsForward : wxNavigationKeyEvent::IsBackward);
}
