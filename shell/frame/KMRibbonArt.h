#pragma once
// The ribbon's look: the toolkit's default art, with room on every tab for
// its key tip beside the label, so the tips F10 shows stand clear of the
// next tab's label instead of running into it.
#include <wx/ribbon/art.h>

class CKMRibbonArt : public wxRibbonDefaultArtProvider {
public:
    // The room a tab keeps after its label for a one-letter key tip and the
    // gap on either side of it, in the font measured by dc.
    static int TipRoom(wxDC& dc);

    wxRibbonArtProvider* Clone() const override;
    void GetBarTabWidth(wxDC& dc, wxWindow* wnd, const wxString& label, const wxBitmap& bitmap, int* ideal,
                        int* small_begin_need_separator, int* small_must_have_separator, int* minimum) override;
};
