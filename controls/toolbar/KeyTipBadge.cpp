/*
 * Draws a key-tip badge: a box just larger than its text, filled in tooltip or highlight colours,
 * with the letter centred. It is created at a fixed size and repaints itself from the stored
 * flags.
 */
#include "controls/toolbar/KeyTipBadge.h"
#include "controls/draw/ThemeColours.h"
#include <wx/dcbuffer.h>
#include <wx/settings.h>

CKeyTipBadge::CKeyTipBadge(wxWindow* parent, const wxString& tip, bool focused, bool greyed)
    : m_tip(tip), m_focused(focused), m_greyed(greyed)
{
    Create(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE);
    // Paint style lets the buffered DC draw the whole client area without the background being
    // erased first.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetName("keytip");
    const wxSize text = GetTextExtent(tip);
    // Adds 3 pixels of room on each side and 2 above and below the text.
    SetSize(text.x + 6, text.y + 4);
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) { Paint(); });
}

void CKeyTipBadge::Paint()
{
    wxAutoBufferedPaintDC dc(this);
    const wxColour back = wxSystemSettings::GetColour(m_focused ? wxSYS_COLOUR_HIGHLIGHT : wxSYS_COLOUR_INFOBK);
    wxColour text = wxSystemSettings::GetColour(m_focused ? wxSYS_COLOUR_HIGHLIGHTTEXT : wxSYS_COLOUR_INFOTEXT);
    if (m_greyed) {
        // Half way to the background, yet still seen as a letter.
        const wxColour half((text.Red() + back.Red()) / 2, (text.Green() + back.Green()) / 2,
                            (text.Blue() + back.Blue()) / 2);
        text = KM::Theme::ReadableOn(half, back, KM::Theme::kIconContrast);
    }
    dc.SetBrush(wxBrush(back));
    // The box gets a button-shadow border.
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)));
    dc.DrawRectangle(GetClientRect());
    dc.SetFont(GetFont());
    dc.SetTextForeground(text);
    dc.DrawLabel(m_tip, GetClientRect(), wxALIGN_CENTER);
}
