/*
 * A framed window holding an icon list of output formats between a caption band at the top and a
 * description band at the bottom, both drawn by OnPaint. Rows carry a format id as item data; Fill
 * and FillForKind replace them, and SelectData picks the row with a given id. A click, posted
 * after the list's own handling, tells the owner the chosen id, and OnPaint asks GetSelectionText
 * for the band text. CListViewFrameAdv reuses the frame with other rows and descriptions.
 */
#include "controls/format/ListViewFrame.h"
#include "controls/draw/SharedDrawObjects.h"
#include "controls/draw/ThemeColours.h"
#include "controls/res/ResourceBridge.h"
#include "engine/OutputFormatEnum.h"
#include <wx/dcbuffer.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/arrstr.h>
#include <wx/settings.h>

namespace {
// Space kept above and below the list by OnSizeChanged; the bands painted in it are 28 and 76 high
// with 2-pixel margins.
constexpr int kCaptionBand = 32;
constexpr int kDescriptionBand = 80;

// The text broken at blanks into lines no wider than width.
wxString WrapText(wxDC& dc, const wxString& text, int width)
{
    // Greedy: words join the line while it fits; a single word wider than width stays alone,
    // unbroken, and empty text gives an empty string.
    wxString out, line;
    for (const wxString& word : wxSplit(text, ' ', '\0')) {
        const wxString candidate = line.empty() ? word : line + " " + word;
        if (!line.empty() && dc.GetTextExtent(candidate).x > width) {
            out << line << "\n";
            line = word;
        } else {
            line = candidate;
        }
    }
    return out + line;
}
}  // namespace

CListViewFrame::~CListViewFrame() = default;

bool CListViewFrame::Create(wxWindow* parent, const wxRect& rect, IFormatChangeNotify* notify,
                            const CSharedDrawObjects* draw)
{
    if (!wxWindow::Create(parent, kId, rect.GetPosition(), rect.GetSize(), wxCLIP_SIBLINGS | wxTAB_TRAVERSAL))
        return false;
    m_draw = draw;
    // The paint style lets wxAutoBufferedPaintDC draw the whole background itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_list = new wxListCtrl(this, kListId, wxDefaultPosition, wxDefaultSize,
                            wxLC_ICON | wxLC_AUTOARRANGE | wxLC_SINGLE_SEL);
    m_images = KM::Res::LoadImageStrip(500, 32, *wxWHITE);
    // If the strip does not load, the list shows no icons.
    if (m_images)
        m_list->SetImageList(m_images.get(), wxIMAGE_LIST_NORMAL);
    Fill();
    m_notify = notify;
    m_kind = 1;
    // The release is passed on so the list updates its selection first; CallAfter then runs
    // OnListClick, so SelectedRow sees the click's result, including a click between icons that
    // selects nothing.
    m_list->Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& e) {
        e.Skip();
        CallAfter([this] {
            wxListEvent click(wxEVT_LIST_ITEM_SELECTED, kListId);
            OnListClick(click);
        });
    });
    Bind(wxEVT_PAINT, &CListViewFrame::OnPaint, this);
    Bind(wxEVT_SIZE, &CListViewFrame::OnSizeChanged, this);
    return true;
}

void CListViewFrame::SetRows(const std::vector<FormatRow>& rows)
{
    // Freeze and Thaw batch the redraw; deleting every item also drops the selection.
    m_list->Freeze();
    m_list->DeleteAllItems();
    for (size_t i = 0; i < rows.size(); ++i) {
        const long at = m_list->InsertItem(static_cast<long>(i), wxString(rows[i].text), rows[i].image);
        m_list->SetItemData(at, rows[i].data);
    }
    m_list->Thaw();
    Refresh(false);  // the band tells of the chosen row, which the new rows may not hold
}

void CListViewFrame::Fill()
{
    SetRows(AllVideoFormatRows());
}

void CListViewFrame::FillForKind(int kind)
{
    SetRows(FormatRowsForKind(kind));
    m_kind = kind;
}

long CListViewFrame::SelectedRow() const
{
    return m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
}

bool CListViewFrame::SelectData(int id)
{
    // Linear search for the first row with this id; with none, false is returned and the selection
    // is left as it is.
    for (long row = 0; row < m_list->GetItemCount(); ++row)
        if (static_cast<int>(m_list->GetItemData(row)) == id) {
            m_list->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                                 wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
            Refresh(false);
            return true;
        }
    return false;
}

void CListViewFrame::SelectFormat(int kind, int id)
{
    // Refills only when the kind changes, while SelectByData always refills, so there an absent id
    // leaves nothing selected.
    if (kind != m_kind)
        FillForKind(kind);
    SelectData(id);
}

void CListViewFrame::SelectByData(int kind, int id)
{
    FillForKind(kind);
    SelectData(id);
}

void CListViewFrame::SetCaption(const wxString& caption)
{
    m_caption = caption;
    Refresh(false);
}

void CListViewFrame::GetSelectionText(wxString& title, wxString& description) const
{
    // Shown when no row is selected; a description id of 0 or a missing string also keeps this
    // text.
    title = "AVI";
    description = "You will create AVI video file.";
    const long row = SelectedRow();
    if (row < 0)
        return;
    const int id = static_cast<int>(m_list->GetItemData(row));
    title = wxString(COutputFormatEnum::GetShortTitle(id));
    const unsigned text = COutputFormatEnum::GetLongDescID(id);
    if (text && KM::Res::HasString(text))
        description = KM::Res::LoadString(text);
}

void CListViewFrame::OnListClick(wxListEvent&)
{
    const long row = SelectedRow();
    if (row >= 0) {
        if (m_notify)
            m_notify->OnFormatChanged(static_cast<int>(m_list->GetItemData(row)));
        // Repaints so the description band follows the new row.
        Refresh(false);
        return;
    }
    // A click between the icons: the owner's format is shown again, nothing changes.
    if (m_notify)
        SelectFormat(m_kind, m_notify->GetCurrentFormat());
}

void CListViewFrame::OnSizeChanged(wxSizeEvent& event)
{
    event.Skip();
    // m_list is null while wxWindow::Create runs, which may send size events before the list
    // exists.
    if (!m_list)
        return;
    wxRect inner = GetClientRect().Deflate(1);
    // The list sits one pixel inside the border between the two bands, its height kept at 0 or
    // more in a small window.
    m_list->SetSize(inner.x, inner.y + kCaptionBand, inner.width, std::max(inner.height - kCaptionBand - kDescriptionBand, 0));
    Refresh(false);
}

void CListViewFrame::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    const wxRect r = GetClientRect();
    dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.Clear();
    dc.SetPen(m_draw ? m_draw->m_penGray : *wxGREY_PEN);
    // A right border line; the end point is one past the bottom because DrawLine leaves its last
    // pixel out.
    dc.DrawLine(r.GetRight(), r.y, r.GetRight(), r.GetBottom() + 1);
    // The designed blue bands on a light theme; the theme's face tinted with it on a dark one.
    const wxColour face = KM::Theme::ThemeFace();
    // Fallback colours stand in when no shared draw objects were given.
    const wxBrush band(KM::Theme::GroundFor(m_draw ? m_draw->m_brushLight.GetColour() : wxColour(0xC0, 0xD8, 0xF0),
                                            face, 2 * KM::Theme::kGroundTrace));
    const wxColour text = KM::Theme::ReadableOn(m_draw ? m_draw->m_clrText : wxColour(0, 0x15, 0x6E), band.GetColour());
    const wxFont title = m_draw ? m_draw->m_fontBold : GetFont().Bold();
    const wxFont body = m_draw ? m_draw->m_fontNormal : GetFont();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(band);
    dc.SetTextForeground(text);
    dc.SetBackgroundMode(wxTRANSPARENT);
    // The band ends 2 pixels above the window's bottom: with client height 300 it runs from y 222
    // to 297.
    const wxRect bottom(r.x + 2, r.GetBottom() + 1 - 78, r.width - 4, 76);
    dc.DrawRectangle(bottom);
    wxString name, description;
    GetSelectionText(name, description);
    dc.SetFont(title);
    dc.DrawText(name, bottom.x + 10, bottom.y + 5);
    dc.SetFont(body);
    // Wrapped to the band width less 10-pixel margins on each side, below the title line.
    dc.DrawLabel(WrapText(dc, description, bottom.width - 20),
                 wxRect(bottom.x + 10, bottom.y + 25, bottom.width - 20, bottom.height - 27), wxALIGN_LEFT | wxALIGN_TOP);
    const wxRect top(r.x + 2, r.y + 2, r.width - 4, 28);
    dc.DrawRectangle(top);
    dc.SetFont(title);
    dc.DrawText(m_caption, top.x + 10, top.y + 5);
}

void CListViewFrameAdv::Fill()
{
    SetRows(AdvancedRows());
}

void CListViewFrameAdv::FillForKind(int kind)
{
    SetRows(AdvancedRowsForKind(kind));
    m_kind = kind;
}

void CListViewFrameAdv::GetSelectionText(wxString& title, wxString& description) const
{
    const long row = SelectedRow();
    int code = 0;  // no operation chosen: the output is written as it is set
    if (row >= 0) {
        // The title changes only with a selection; otherwise the caller's value stays.
        title = GetList()->GetItemText(row);
        code = static_cast<int>(GetList()->GetItemData(row));
    }
    // The description comes from the kind and the code; with no string it too stays as given.
    const unsigned text = AdvancedDescriptionId(m_kind, code);
    if (text && KM::Res::HasString(text))
        description = KM::Res::LoadString(text);
}
