// The file rows' texts: names fitted to the column, whole in the tip.
#include "shell/views/BaseFilesView.h"
#include "model/source/KMFile.h"
#include "platform/TextConv.h"
#include "shell/views/SourceRowText.h"
#include <wx/listctrl.h>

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
    return SourceRowLabel(ShownText(entry.GetDisplayName()), entry.m_openError, RowTextWidth(), measure);
}

std::wstring CBaseFilesView::RowTip(long row) const
{
    CKMFile* entry = row >= 0 && row < m_list->GetItemCount() ? EntryAt(row) : nullptr;
    return entry ? SourceRowFullText(ShownText(entry->GetDisplayName()), entry->m_openError) : std::wstring();
}

void CBaseFilesView::FitRowTexts()
{
    for (long row = 0; row < m_list->GetItemCount(); ++row)
        if (CKMFile* entry = EntryAt(row)) {
            const wxString label(RowLabel(*entry));
            if (m_list->GetItemText(row) != label)
                m_list->SetItemText(row, label);
        }
}

void CBaseFilesView::OnListMotion(wxMouseEvent& event)
{
    event.Skip();
    int flags = 0;
    const wxString tip(RowTip(m_list->HitTest(event.GetPosition(), flags)));
    if (tip.empty()) {
        if (m_list->GetToolTip())
            m_list->UnsetToolTip();
    }
    else if (m_list->GetToolTipText() != tip)
        m_list->SetToolTip(tip);
}
