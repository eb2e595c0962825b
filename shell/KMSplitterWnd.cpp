#include "shell/KMSplitterWnd.h"
#include <algorithm>
#include <wx/toplevel.h>

void CKMSplitterWnd::SetPanes(std::vector<wxWindow*> panes)
{
    m_panes = std::move(panes);
    SizeWindows();
}

wxWindow* CKMSplitterWnd::GetPane(int row, int column) const
{
    int index = GetSplitMode() == wxSPLIT_HORIZONTAL ? row : column;
    if (row >= 0 && static_cast<size_t>(row) < m_panes.size()) return m_panes[static_cast<size_t>(row)];
    if (index == 0) return GetWindow1();
    if (index == 1) return GetWindow2();
    return nullptr;
}

void CKMSplitterWnd::SizeWindows()
{
    if (m_panes.size() >= 2 && IsSplit()) {
        if (GetWindow1() != m_panes[0]) ReplaceWindow(GetWindow1(), m_panes[0]);
        if (GetWindow2() != m_panes[1]) ReplaceWindow(GetWindow2(), m_panes[1]);
        for (wxWindow* w : {m_panes[0], m_panes[1]})
            if (!w->IsShown()) w->Show();
    }
    wxSplitterWindow::SizeWindows();
}

void CKMSplitterWnd::KeepProportions()
{
    Bind(wxEVT_SIZE, &CKMSplitterWnd::OnSizeKeepingProportions, this);
}

// Runs before the splitter's own size handling, which moves the sash by the
// gravity times the change: a gravity equal to the first pane's share keeps it.
void CKMSplitterWnd::OnSizeKeepingProportions(wxSizeEvent& event)
{
    event.Skip();
    // The splitter forgets its size while the window is iconised; so does this.
    if (auto* top = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(this)); top && top->IsIconized()) {
        m_lastExtent = 0;
        return;
    }
    const int extent = GetSplitMode() == wxSPLIT_VERTICAL ? event.GetSize().x : event.GetSize().y;
    double share = 0.0;
    if (IsSplit() && m_lastExtent > 0)
        share = std::clamp(static_cast<double>(GetSashPosition()) / m_lastExtent, 0.0, 1.0);
    SetSashGravity(share);
    m_lastExtent = extent;
}
