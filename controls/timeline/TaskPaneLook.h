#pragma once
// The task-pane look the timeline pane's controls and the caption windows
// share: the pane's background, the group caption band and the group's
// interior and border. The colours are designed for a light theme; on a dark
// one the look takes the theme's grounds with a trace of its blue, and the
// captions' text is made to read on them.
#include <wx/colour.h>
#include <wx/dc.h>

namespace TaskPaneLook {
// Colours as 0x00BBGGRR values, as designed for a light theme.
constexpr unsigned kPaneBackground = 0xF2E6DA;
constexpr unsigned kCaptionFill = 0xE8CDB4;
constexpr unsigned kCaptionText = 0x6E1500;
constexpr unsigned kCaptionHotText = 0xA05000;  // a caption under the mouse: still 4.5:1 on the band
constexpr unsigned kInterior = 0xFFFBF7;
constexpr unsigned kBorder = 0xD6BFA8;

struct Palette {
    wxColour paneBackground, captionFill, captionText, captionHotText, interior, border;
};
// The look over a theme whose panels have face and whose lists have window
// as their ground: the designed colours where those are light.
Palette PaletteFor(const wxColour& face, const wxColour& window);
// The look over the desktop's theme.
Palette CurrentPalette();

void FillPaneBackground(wxDC& dc, const wxRect& r);
// The caption band with its text, bold, left; hot: under the mouse.
void DrawGroupCaption(wxDC& dc, const wxRect& r, const wxString& text, const wxFont& font, bool hot = false);
void FillGroupInterior(wxDC& dc, const wxRect& r);
void DrawGroupBorder(wxDC& dc, const wxRect& r);
}  // namespace TaskPaneLook
