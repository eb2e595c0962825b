#pragma once
// The preview's shown picture as a cairo image surface kept from frame to
// frame: the chain's 24-bit DIB goes into it in one pass and it is painted
// straight onto the DC's cairo context. A wxBitmap made from a wxImage each
// frame cost a copy into a pixbuf and a conversion of that into a new
// surface on top of this one.
#include "platform/Bitmap.h"
#include <cstddef>
#include <memory>
#include <wx/dc.h>
#include <wx/image.h>

typedef struct _cairo_surface cairo_surface_t;

class CShownSurface {
public:
    // Takes a 24-bit DIB (bottom-up or top-down, rows padded to 4 bytes);
    // false, and empty, for any other.
    bool Fill(const BITMAPINFOHEADER& header, const BYTE* bits, size_t size);
    void Clear() { m_size = wxSize(); }
    bool IsOk() const { return m_size.x > 0 && m_size.y > 0; }
    wxSize GetSize() const { return m_size; }
    // Paints the picture with its top-left pixel at at (logical pixels).
    void Paint(wxDC& dc, const wxPoint& at) const;
    // The picture as an RGB image (a copy).
    wxImage ToImage() const;

private:
    struct SurfaceFree {
        void operator()(cairo_surface_t* s) const;
    };
    std::unique_ptr<cairo_surface_t, SurfaceFree> m_surface;
    wxSize m_size;  // of the picture in m_surface; empty when none
};
