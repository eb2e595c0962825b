#include "shell/frame/KMRibbonArt.h"
#include "shell/frame/KeyTipPlacement.h"
#include <wx/dc.h>

int CKMRibbonArt::TipRoom(wxDC& dc)
{
    // A tip's box is its letter and 3 pixels each side (the widest letter).
    return dc.GetTextExtent("W").x + 6 + 2 * KeyTipPlacement::kTabClearance;
}

wxRibbonArtProvider* CKMRibbonArt::Clone() const
{
    auto* copy = new CKMRibbonArt;
    CloneTo(copy);
    return copy;
}

void CKMRibbonArt::GetBarTabWidth(wxDC& dc, wxWindow* wnd, const wxString& label, const wxBitmap& bitmap, int* ideal,
                                  int* small_begin_need_separator, int* small_must_have_separator, int* minimum)
{
    wxRibbonDefaultArtProvider::GetBarTabWidth(dc, wnd, label, bitmap, ideal, small_begin_need_separator,
                                               small_must_have_separator, minimum);
    if (label.empty())
        return;
    // The tab's label font, as the art measures the label itself.
    const wxDCFontChanger font(dc, GetFont(wxRIBBON_ART_TAB_LABEL_FONT).Bold());
    const int room = TipRoom(dc);
    // Only the widths a tab is given while the bar has room: a bar squeezed
    // below them still shrinks its tabs as before.
    for (int* width : {ideal, small_begin_need_separator, small_must_have_separator})
        if (width)
            *width += room;
}
