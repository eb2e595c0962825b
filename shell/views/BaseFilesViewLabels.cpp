// The file rows' texts: names fitted to the column, whole in the tip.
#include "shell/views/BaseFilesView.h"
#include "model/source/KMFile.h"
#include "platform/TextConv.h"
#include "shell/views/SourceRowText.h"
#include <wx/app.h>
#include <wx/listctrl.h>
#include <algorithm>

namespace {
// Room the list takes from the column before the text: the image, the check
// box of a checked list and the cell's margins.
constexpr int kImageRoom = 24;
constexpr int kCheckRoom = 24;
constexpr int kMargins = 12;
}  // namespace

int CBaseFilesView::RowTextWidth() const
{
    int room = m_list->GetColumnWidth(0) - kImageRoom - kMargins;
    if (m_list->HasCheckBoxes())
        room -= kCheckRoom;
    return std::max(room, 0);
}

std::wstring CBaseFilesView::RowLabel(CKMFile& entry) const
{
    const TextMeasure measure = [this](const std::wstring& text) { return m_list->GetTextExtent(wxString(text)).x; };
    return SourceRowLabel(ShownText(entry.GetDisplayName()), ShownText(entry.m_openError), RowTextWidth(), measure);
}

std::wstring CBaseFilesView::RowTip(long row) const
{
    CKMFile* entry = row >= 0 && row < m_list->GetItemCount() ? EntryAt(row) : nullptr;
    return entry ? SourceRowFullText(ShownText(entry->GetDisplayName()), ShownText(entry->m_openError)) : std::wstring();
}

void CBaseFilesView::FitRowText(long row)
{
    if (CKMFile* entry = EntryAt(row)) {
        const wxString label(RowLabel(*entry));
        if (m_list->GetItemText(row) != label)
            m_list->SetItemText(row, label);
    }
}

// Measuring every name of a long list at once held the window for most of
// a second: the rows in sight are fitted now, the rest in the idle turns.
void CBaseFilesView::FitRowTexts()
{
    const long count = m_list->GetItemCount();
    const long top = std::max(m_list->GetTopItem(), 0L);
    const long shown = std::min(count, top + m_list->GetCountPerPage() + 1);
    for (long row = top; row < shown; ++row)
        FitRowText(row);
    m_fitNext = count > 0 ? 0 : -1;
    if (m_fitNext >= 0)
        wxWakeUpIdle();
}

void CBaseFilesView::FitNextRowTexts()
{
    const long count = m_list->GetItemCount();
    const long end = std::min(count, m_fitNext + static_cast<long>(m_rowsPerTurn));
    for (long row = std::max(m_fitNext, 0L); row < end; ++row)
        FitRowText(row);
    m_fitNext = end < count ? end : -1;
}

// The generic list draws its rows in a child window of its own, beside the
// column titles; a tip set on the list itself would show over the titles and
// the scroll bars too.
wxWindow* CBaseFilesView::RowsWindow() const
{
    for (wxWindow* child : m_list->GetChildren())
        if (child->GetName() != "wxlistctrlcolumntitles")
            return child;
    return m_list;
}

void CBaseFilesView::BindRowTips()
{
    wxWindow* rows = RowsWindow();
    rows->Bind(wxEVT_MOTION, &CBaseFilesView::OnListMotion, this);
    rows->Bind(wxEVT_LEAVE_WINDOW, [this](wxMouseEvent& e) {
        e.Skip();
        DropRowTip();
    });
    // A tip never outlives the rows it was shown for.
    const auto rowsChanged = [this](wxListEvent& e) {
        e.Skip();
        DropRowTip();
    };
    m_list->Bind(wxEVT_LIST_INSERT_ITEM, rowsChanged);
    m_list->Bind(wxEVT_LIST_DELETE_ITEM, rowsChanged);
    m_list->Bind(wxEVT_LIST_DELETE_ALL_ITEMS, rowsChanged);
    m_list->Bind(wxEVT_SHOW, [this](wxShowEvent& e) {
        e.Skip();
        DropRowTip();
    });
}

void CBaseFilesView::DropRowTip()
{
    m_tipRow = -1;
    if (m_bClosing || !m_list)  // the list's last events, as it goes
        return;
    wxWindow* rows = RowsWindow();
    if (rows->GetToolTip())
        rows->UnsetToolTip();
}

void CBaseFilesView::OnListMotion(wxMouseEvent& event)
{
    event.Skip();
    int flags = 0;
    const long row = m_list->HitTest(event.GetPosition(), flags);
    const wxString tip(RowTip(row));
    wxWindow* rows = RowsWindow();
    // Another row: the shown tip goes first, so the new one starts afresh at
    // the pointer and no tip of an old row lies over the rows to take a click.
    if (row != m_tipRow || tip.empty())
        DropRowTip();
    if (!tip.empty() && rows->GetToolTipText() != tip)
        rows->SetToolTip(tip);
    m_tipRow = tip.empty() ? -1 : row;
}
