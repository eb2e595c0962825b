/*
 * Paints the focus frame of self-drawn controls: the theme's highlight colour, moved until it has
 * the icon contrast against the ground, filled as four bars along the rectangle's inner edges.
 */
#include "controls/draw/FocusMark.h"
#include "controls/draw/ThemeColours.h"
#include <wx/settings.h>

namespace KM {

wxColour FocusMarkColour(const wxColour& ground)
{
    return Theme::ReadableOn(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT), ground, Theme::kIconContrast);
}

void DrawFocusMark(wxDC& dc, const wxRect& r, const wxColour& ground)
{
    // A rectangle 4 pixels or less across gets no mark, because its two bars would cover it whole.
    if (r.width <= 2 * kFocusMarkWidth || r.height <= 2 * kFocusMarkWidth)
        return;
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(FocusMarkColour(ground)));
    dc.DrawRectangle(r.x, r.y, r.width, kFocusMarkWidth);
    // GetBottom() is the last row inside r, so adding 1 and subtracting the width puts the bar's
    // last row on it.
    dc.DrawRectangle(r.x, r.GetBottom() + 1 - kFocusMarkWidth, r.width, kFocusMarkWidth);
    dc.DrawRectangle(r.x, r.y, kFocusMarkWidth, r.height);
    dc.DrawRectangle(r.GetRight() + 1 - kFocusMarkWidth, r.y, kFocusMarkWidth, r.height);
}

}  // namespace KM
