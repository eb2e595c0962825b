/*
 * Owner-drawn profile choosers: a virtual list box with its own column header, and a read-only
 * owner-drawn combo box. Both hold a vector of ProfileRow records and draw them with the shared
 * DrawProfileRow. Both move the choice with keys through ProfileRowForKey, which skips group
 * headings. In the list, unselected headings are drawn as task-pane captions that light up under
 * the pointer. The list also forwards Delete to its parent as a menu command. The header is a
 * sibling window that the list creates, lays out, shows and destroys along with itself.
 */
#include "controls/profile/ProfileListControl.h"
#include "controls/ids/CommandIds.h"
#include "controls/draw/SharedDrawObjects.h"
#include "controls/profile/ProfileListHeader.h"
#include "controls/profile/ProfileRowKeys.h"
#include "controls/profile/TaskGroupCaption.h"
#include "controls/res/ResourceBridge.h"
#include "model/profile/ProfilesMng.h"
#include "controls/draw/ThemeColours.h"
#include <wx/dc.h>
#include <wx/settings.h>

void DrawProfileRow(wxDC& dc, const wxRect& rect, const ProfileRow& row, bool highlighted,
                    const CSharedDrawObjects* draw)
{
    // The font and text colour are restored at the end, so the caller's DC comes back unchanged.
    const wxFont old = dc.GetFont();
    const wxColour oldText = dc.GetTextForeground();
    // The theme's list colours, or its selection's; the text made to read on them.
    const wxColour back = highlighted ? wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT) : KM::Theme::ThemeWindowBackground();
    const wxColour ink = highlighted ? wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT) : KM::Theme::ThemeText();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(back));
    dc.DrawRectangle(rect);
    // Heading rows are bold. Without shared draw objects, the DC's current font (or its bold form)
    // is used.
    const wxFont& font = row.header ? (draw ? draw->m_fontBold : old.Bold()) : (draw ? draw->m_fontNormal : old);
    dc.SetFont(font);
    // The ink is adjusted against the actual background, since theme colours need not contrast.
    dc.SetTextForeground(KM::Theme::ReadableOn(ink, back));
    dc.SetBackgroundMode(wxTRANSPARENT);
    const wxSize text = dc.GetTextExtent(row.text);
    // Indented 2 px and centred vertically: for a row 14 high with text 12 high, the text sits 1
    // px below the row's top.
    dc.DrawText(row.text, rect.x + 2, rect.y + (rect.height - text.y) / 2);
    dc.SetFont(old);
    dc.SetTextForeground(oldText);
}

CProfileListControl::CProfileListControl(wxWindow* parent, wxWindowID id, const CSharedDrawObjects* draw)
    : wxVListBox(parent, id, wxDefaultPosition, wxDefaultSize, wxBORDER_SUNKEN), m_draw(draw)
{
    SetBackgroundColour(KM::Theme::ThemeWindowBackground());
    // The header is a child of the list's parent, not of the list, so Place can stack the two in
    // the parent.
    m_header = new CProfileListHeader(parent, KM::Res::LoadString(kColumnTitle));
    Bind(wxEVT_KEY_DOWN, &CProfileListControl::OnKeyDown, this);
    Bind(wxEVT_CHAR, &CProfileListControl::OnChar, this);
    Bind(wxEVT_SIZE, &CProfileListControl::OnSize, this);
    Bind(wxEVT_MOTION, [this](wxMouseEvent& e) {
        // Skipped so that the list's own mouse handling still runs.
        e.Skip();
        SetHotRow(VirtualHitTest(e.GetPosition().y));
    });
    Bind(wxEVT_LEAVE_WINDOW, [this](wxMouseEvent& e) {
        e.Skip();
        SetHotRow(-1);
    });
}

void CProfileListControl::SetHotRow(int row)
{
    // Only a heading row can be hot; any other row, or -1, clears the hot state.
    const bool heading = row >= 0 && static_cast<size_t>(row) < m_rows.size() && m_rows[static_cast<size_t>(row)].header;
    const int hot = heading ? row : -1;
    if (hot == m_hotRow)
        return;
    const int old = m_hotRow;
    m_hotRow = hot;
    // Both the row losing the hot state and the row gaining it are repainted; -1 is skipped.
    for (int changed : {old, hot})
        if (changed >= 0)
            RefreshRow(static_cast<size_t>(changed));
}

CProfileListControl::~CProfileListControl()
{
    // The weak reference is null if the parent already destroyed the header.
    if (m_header)
        m_header->Destroy();
}

void CProfileListControl::Place(const wxRect& r)
{
    // The header is capped at the rectangle's height so the list never gets a negative height. For
    // r.height 100 and a header wanting 20, the list gets y+20 and height 80.
    const int headerHeight = m_header ? std::min(m_header->GetBestSize().y, r.height) : 0;
    if (m_header)
        m_header->SetSize(r.x, r.y, r.width, headerHeight);
    SetSize(r.x, r.y + headerHeight, r.width, r.height - headerHeight);
}

bool CProfileListControl::Show(bool show)
{
    // The header is a separate window, so it must be shown and hidden alongside the list.
    if (m_header)
        m_header->Show(show);
    return wxVListBox::Show(show);
}

// The one column spans the rows' width.
void CProfileListControl::OnSize(wxSizeEvent& event)
{
    // Skipped so the list box still does its own resize handling; the client width excludes any
    // scrollbar.
    event.Skip();
    if (m_header)
        m_header->SetColumnWidth(GetClientSize().x);
}

void CProfileListControl::Fill(const std::wstring& current)
{
    // With no profile source the list is emptied.
    const ProfileRows rows = m_profiles ? BuildProfileRows(*m_profiles, current) : ProfileRows{};
    m_rows = rows.rows;
    SetItemCount(m_rows.size());
    // Selecting in an empty list would be out of range.
    if (!m_rows.empty())
        SetSelection(rows.selected);
    Refresh();
}

int CProfileListControl::GetSelectedIndex() const
{
    const int selected = GetSelection();
    // wxNOT_FOUND (-1) is reported as 0.
    return selected < 0 ? 0 : selected;
}

void CProfileListControl::OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const
{
    // An index past the rows draws a default row instead of reading out of range.
    const ProfileRow row = n < m_rows.size() ? m_rows[n] : ProfileRow{};
    if (row.header && !IsSelected(n)) {
        // The changers restore the DC's font and text colour that the caption drawing alters.
        const wxDCFontChanger keepFont(dc);
        const wxDCTextColourChanger keepColour(dc);
        const int state = static_cast<int>(n) == m_hotRow ? CTaskGroupCaption::kHot : 0;
        ::DrawTaskGroupCaption(dc, rect, row.text, state, m_draw ? m_draw->m_fontBold : GetFont().Bold());
        return;
    }
    // Profiles, and a selected heading, go through the common row drawing, highlighted when
    // selected.
    DrawProfileRow(dc, rect, row, IsSelected(n), m_draw);
}

// Left empty because each row's drawing fills its whole rectangle.
void CProfileListControl::OnDrawBackground(wxDC&, const wxRect&, size_t) const {}

wxCoord CProfileListControl::OnMeasureItem(size_t) const
{
    // Taller than the text where the desktop's font is large.
    return std::max(kRowHeight, GetCharHeight() + 4);
}

// Delete asks the page to delete the profile, with or without a selection;
// the moving keys step over headings.
void CProfileListControl::OnKeyDown(wxKeyEvent& event)
{
    ProfileRowKey key{};
    if (event.GetModifiers() == wxMOD_NONE && ProfileRowKeyOf(event.GetKeyCode(), key)) {
        // A page is one less than the visible rows, and at least 1: with 10 rows showing, PageDown
        // moves 9.
        const int page = std::max(1, static_cast<int>(GetVisibleRowsEnd() - GetVisibleRowsBegin()) - 1);
        StepTo(ProfileRowForKey(m_rows, GetSelection(), key, page));
        // Not skipped, so the base list box does not move the selection a second time.
        return;
    }
    if (event.GetKeyCode() != WXK_DELETE) {
        event.Skip();
        return;
    }
    // Sent whether or not a row is selected; the parent's handler decides what to do.
    wxCommandEvent command(wxEVT_MENU, KM::Cmd::DeleteProfile);
    command.SetEventObject(this);
    if (wxWindow* parent = GetParent())
        parent->GetEventHandler()->ProcessEvent(command);
}

// A typed letter goes to the next profile whose name starts with it.
void CProfileListControl::OnChar(wxKeyEvent& event)
{
    const wxChar c = event.GetUnicodeKey();
    // Shift is allowed, for capitals; any other modifier passes the key on.
    if (event.GetModifiers() != wxMOD_NONE && event.GetModifiers() != wxMOD_SHIFT) {
        event.Skip();
        return;
    }
    if (c == WXK_NONE || !wxIsalnum(c)) {
        event.Skip();
        return;
    }
    StepTo(ProfileRowForKey(m_rows, GetSelection(), ProfileRowKey::Letter, 1, static_cast<wchar_t>(c)));
}

void CProfileListControl::StepTo(int row)
{
    // -1 means the key found no profile; an unchanged row sends no event.
    if (row < 0 || row == GetSelection())
        return;
    SetSelection(row);
    // SetSelection alone sends nothing, so the selection event is sent as a click would send it.
    SendSelectedEvent();
}

CProfileComboBox::CProfileComboBox(wxWindow* parent, wxWindowID id, const CSharedDrawObjects* draw, int width)
    : wxOwnerDrawnComboBox(parent, id, wxEmptyString, wxDefaultPosition, wxSize(width, -1), 0, nullptr, wxCB_READONLY),
      m_draw(draw)
{
    Bind(wxEVT_KEY_DOWN, &CProfileComboBox::OnKeyDown, this);
    Bind(wxEVT_CHAR, &CProfileComboBox::OnChar, this);
}

void CProfileComboBox::OnKeyDown(wxKeyEvent& event)
{
    ProfileRowKey key{};
    if (event.GetModifiers() != wxMOD_NONE || !ProfileRowKeyOf(event.GetKeyCode(), key)) {
        event.Skip();
        return;
    }
    // While open, the popup list's highlighted row is the starting point, not the combo's
    // committed choice.
    const int from = IsPopupShown() ? GetVListBoxComboPopup()->wxVListBox::GetSelection() : GetSelection();
    // The combo has no visible row count to measure, so a page is fixed at 10 rows.
    StepTo(ProfileRowForKey(m_rows, from, key, 10));
}

void CProfileComboBox::OnChar(wxKeyEvent& event)
{
    const wxChar c = event.GetUnicodeKey();
    if ((event.GetModifiers() != wxMOD_NONE && event.GetModifiers() != wxMOD_SHIFT) || c == WXK_NONE ||
        !wxIsalnum(c)) {
        event.Skip();
        return;
    }
    const int from = IsPopupShown() ? GetVListBoxComboPopup()->wxVListBox::GetSelection() : GetSelection();
    StepTo(ProfileRowForKey(m_rows, from, ProfileRowKey::Letter, 1, static_cast<wchar_t>(c)));
}

// Open, the keys move the row Enter takes; closed, they choose it.
void CProfileComboBox::StepTo(int row)
{
    if (row < 0)
        return;
    if (IsPopupShown()) {
        wxVListBoxComboPopup* popup = GetVListBoxComboPopup();
        // Open: only the highlight moves; Enter or a click commits it.
        popup->wxVListBox::SetSelection(row);
        return;
    }
    if (row == GetSelection())
        return;
    // Closed: setting the selection programmatically sends no event, so a wxEVT_COMBOBOX carrying
    // the index and the name is sent by hand.
    SetSelection(row);
    wxCommandEvent chosen(wxEVT_COMBOBOX, GetId());
    chosen.SetEventObject(this);
    chosen.SetInt(row);
    chosen.SetString(GetString(static_cast<unsigned>(row)));
    ProcessWindowEvent(chosen);
}

void CProfileComboBox::SetRows(const std::vector<ProfileRow>& rows, int selected)
{
    m_rows = rows;
    // Items are appended in row order, so combo index n always matches m_rows[n].
    Clear();
    for (const ProfileRow& row : m_rows)
        Append(ProfileRowName(row));  // the box shows the name; the rows draw the indent
    if (!m_rows.empty())
        SetSelection(selected);
}

void CProfileComboBox::OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const
{
    const ProfileRow row = item >= 0 && static_cast<size_t>(item) < m_rows.size() ? m_rows[static_cast<size_t>(item)]
                                                                                    : ProfileRow{};
    // A heading is never shown as chosen.
    const bool highlighted = !row.header && (flags & wxODCB_PAINTING_SELECTED) && !(flags & wxODCB_PAINTING_CONTROL);
    if (flags & wxODCB_PAINTING_CONTROL) {
        // The closed box shows the bare name, without the group indent.
        DrawProfileRow(dc, rect, {ProfileRowName(row), row.header}, highlighted, m_draw);
        return;
    }
    DrawProfileRow(dc, rect, row, highlighted, m_draw);
}

void CProfileComboBox::OnDrawBackground(wxDC&, const wxRect&, int, int) const {}

wxCoord CProfileComboBox::OnMeasureItem(size_t) const
{
    // Grows with the font: a character height of 16 gives rows 20 high instead of 14.
    return std::max(CProfileListControl::kRowHeight, GetCharHeight() + 4);
}
