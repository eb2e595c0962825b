#pragma once
// The mark of the control that has the keys, for controls that paint
// themselves: a solid frame along the inside of a rectangle, in a colour that
// stands out of the ground at 3:1 in a light and in a dark theme (the
// toolkit's dotted focus rectangle all but vanishes on a dark ground).
#include <wx/colour.h>
#include <wx/dc.h>

namespace KM {

inline constexpr int kFocusMarkWidth = 2;

// The mark's colour on ground: the theme's selection colour where it reads.
wxColour FocusMarkColour(const wxColour& ground);
void DrawFocusMark(wxDC& dc, const wxRect& r, const wxColour& ground);

}  // namespace KM
