/*
 * A small window placed on a status bar that shows an error caption. It paints the parent's
 * background colour and draws red text, adjusted to read on that colour. Its best size follows the
 * text, so changing the caption changes its layout width.
 */
#include "controls/small/ErrorCaptionWnd.h"
#include "controls/draw/MemDC.h"
#include "controls/draw/ThemeColours.h"
#include <wx/dcbuffer.h>
#include <wx/settings.h>

CErrorCaptionWnd::CErrorCaptionWnd(wxWindow* statusBar, wxWindowID id)
    : wxWindow(statusBar, id, wxDefaultPosition, wxDefaultSize, wxFULL_REPAINT_ON_RESIZE)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CErrorCaptionWnd::OnPaint, this);
}

void CErrorCaptionWnd::SetCaption(const wxString& text)
{
    m_text = text;
    // The cached best size is dropped, so the next layout measures the new text.
    InvalidateBestSize();
    Refresh();
}

wxSize CErrorCaptionWnd::DoGetBestSize() const
{
    // An empty caption is measured as "M", keeping one line's height. 4 px are added on each side
    // and 2 px above and below.
    wxSize text = GetTextExtent(m_text.empty() ? wxString("M") : m_text);
    return wxSize(text.x + 8, text.y + 4);
}

wxColour CErrorCaptionWnd::TextColour(const wxColour& background)
{
    // Red where it reads on the background; otherwise the colour ReadableOn picks.
    return KM::Theme::ReadableOn(wxColour(255, 0, 0), background);
}

void CErrorCaptionWnd::OnPaint(wxPaintEvent&)
{
    wxPaintDC paint(this);
    wxRect client(GetClientSize());
    KM::CMemDC dc(paint, client);
    // The pane's own background, as the status bar paints its panes.
    wxColour back = GetParent() ? GetParent()->GetBackgroundColour() : wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    dc.SetBackground(wxBrush(back));
    dc.Clear();
    dc.SetFont(GetFont());
    dc.SetTextForeground(TextColour(back));
    wxSize extent = dc.GetTextExtent(m_text);
    // Left 4 px, matching the margin in the best size, and centred vertically.
    dc.DrawText(m_text, 4, (client.height - extent.y) / 2);
}
