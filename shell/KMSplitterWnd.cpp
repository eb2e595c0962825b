#include "shell/KMSplitterWnd.h"
#include "platform/Settings.h"
#include "shell/frame/WindowPlacement.h"
#include <algorithm>
#include <cmath>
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

int CKMSplitterWnd::Extent(const wxSize& size) const
{
    return GetSplitMode() == wxSPLIT_VERTICAL ? size.x : size.y;
}

void CKMSplitterWnd::KeepShare(const std::wstring& key, double fallback)
{
    m_shareKey = key;
    m_share = CWindowPlacement::SashShare(CSettingsStore::Instance().GetInt(L"Workspace", key, -1), fallback);
    // The splitter's own gravity moves the sash by a truncated step per size
    // change, which a slow resize never adds up: the share places it instead.
    SetSashGravity(0.0);
    Bind(wxEVT_SIZE, &CKMSplitterWnd::OnSizeKeepingShare, this);
    Bind(wxEVT_SPLITTER_SASH_POS_CHANGED, &CKMSplitterWnd::OnSashMoved, this);
    if (IsSplit())
        SetSashPosition(CWindowPlacement::SashPosition(m_share, Extent(GetClientSize())), false);
}

// Runs before the splitter's own size handling, which then keeps the
// position asked for here (raised or lowered to the panes' least sizes).
void CKMSplitterWnd::OnSizeKeepingShare(wxSizeEvent& event)
{
    event.Skip();
    // An iconised window's size says nothing about its panes.
    if (auto* top = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(this)); top && top->IsIconized())
        return;
    if (IsSplit() && m_share >= 0.0)
        SetSashPosition(CWindowPlacement::SashPosition(m_share, Extent(event.GetSize())), false);
}

void CKMSplitterWnd::OnSashMoved(wxSplitterEvent& event)
{
    event.Skip();
    // An inner splitter's event passes through on its way up.
    if (event.GetEventObject() != this)
        return;
    const int extent = Extent(GetClientSize());
    if (extent <= 0 || event.GetSashPosition() < 0)
        return;
    m_share = std::clamp(static_cast<double>(event.GetSashPosition()) / extent, 0.0, 1.0);
    CSettingsStore::Instance().SetInt(L"Workspace", m_shareKey, CWindowPlacement::StoredShare(m_share));
}
