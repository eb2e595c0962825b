/*
 * Paints the task-pane pieces that the header declares. Each fill or draw call builds the current
 * palette from the theme's face and window grounds, then fills or strokes the given rectangle with
 * one of its colours. PaletteFor turns each designed 0x00BBGGRR constant into a colour and passes
 * it through GroundFor with the matching theme ground. The caption texts are then fitted to the
 * band already derived, so captionFill must be set before them. No palette is kept between calls.
 */
#include "controls/timeline/TaskPaneLook.h"
#include "controls/draw/ThemeColours.h"
#include "controls/res/ResourceBridge.h"
#include <wx/brush.h>
#include <wx/pen.h>

namespace TaskPaneLook {

namespace {

void Fill(wxDC& dc, const wxRect& r, const wxColour& colour)
{
    // Only the brush fills; a transparent pen keeps the edge from being stroked in another colour.
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(colour));
    dc.DrawRectangle(r);
}

wxColour Designed(unsigned colorref)
{
    return KM::Res::ColourFromRef(colorref);
}

}  // namespace

Palette PaletteFor(const wxColour& face, const wxColour& window)
{
    using KM::Theme::GroundFor;
    Palette p;
    p.paneBackground = GroundFor(Designed(kPaneBackground), face);
    // The band stands out of the pane as the designed one does: more of the blue.
    p.captionFill = GroundFor(Designed(kCaptionFill), face, 2 * KM::Theme::kGroundTrace);
    p.interior = GroundFor(Designed(kInterior), window);
    // Three traces, more than the band's two, so the border separates more from the face.
    p.border = GroundFor(Designed(kBorder), face, 3 * KM::Theme::kGroundTrace);
    p.captionText = KM::Theme::ReadableOn(Designed(kCaptionText), p.captionFill);
    p.captionHotText = KM::Theme::ReadableOn(Designed(kCaptionHotText), p.captionFill);
    return p;
}

Palette CurrentPalette()
{
    return PaletteFor(KM::Theme::ThemeFace(), KM::Theme::ThemeWindowBackground());
}

void FillPaneBackground(wxDC& dc, const wxRect& r)
{
    Fill(dc, r, CurrentPalette().paneBackground);
}

void DrawGroupCaption(wxDC& dc, const wxRect& r, const wxString& text, const wxFont& font, bool hot)
{
    const Palette palette = CurrentPalette();
    Fill(dc, r, palette.captionFill);
    dc.SetFont(font);
    dc.SetTextForeground(hot ? palette.captionHotText : palette.captionText);
    dc.SetBackgroundMode(wxTRANSPARENT);
    const wxSize extent = dc.GetTextExtent(text);
    // Eight pixels in and centred vertically: a 20 px band with 14 px text puts the text's top at
    // r.y + 3.
    dc.DrawText(text, r.x + 8, r.y + (r.height - extent.y) / 2);
}

void FillGroupInterior(wxDC& dc, const wxRect& r)
{
    Fill(dc, r, CurrentPalette().interior);
}

void DrawGroupBorder(wxDC& dc, const wxRect& r)
{
    dc.SetPen(wxPen(CurrentPalette().border));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(r);
}

}  // namespace TaskPaneLook
