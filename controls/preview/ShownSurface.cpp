/*
 * Turns a 24-bit DIB into a cairo RGB24 image surface that is kept and reused while its size stays
 * the same, then paints that surface or copies it out as a wxImage. Fill converts the rows, one at
 * a time, with an SSSE3 byte shuffle where the CPU has it and a plain loop otherwise. It also
 * turns bottom-up DIBs so the surface is always top-down. Paint draws onto the DC's own cairo
 * context when it has one. Otherwise it falls back to a wxBitmap built from ToImage. m_size is the
 * only validity flag: it is empty whenever no picture is held.
 */
#include "controls/preview/ShownSurface.h"
#include <cairo.h>
#include <cstdint>
#include <cstdlib>
#if defined(__x86_64__)
#include <immintrin.h>
#endif
#include <wx/bitmap.h>
#include <wx/graphics.h>

namespace {

// One row of 24-bit BGR into cairo's RGB24 (a 32-bit word a pixel, its high
// byte unused).
void RowToXrgb(const BYTE* in, uint32_t* out, int width, int from = 0)
{
    in += 3 * from;
    // Starting at from lets the shuffled path hand over its leftover tail pixels; the output is
    // indexed by the same x, so only the input pointer is advanced.
    for (int x = from; x < width; ++x, in += 3)
        out[x] = 0xFF000000u | uint32_t(in[2]) << 16 | uint32_t(in[1]) << 8 | uint32_t(in[0]);
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// Four pixels a step, spread into words by one byte shuffle; each 16-byte
// load stays inside the row.
__attribute__((target("ssse3"))) void RowToXrgbShuffled(const BYTE* in, uint32_t* out, int width)
{
    // Shuffle indices take bytes B,G,R of each pixel into the low three bytes of a word; -1 zeroes
    // the fourth, which the OR below fills with 0xFF.
    const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    int x = 0;
    // Each load reads 16 bytes at 3*x, but four pixels use only 12 of them; x+6 <= width keeps
    // 3*x+16 within the row's 3*width bytes. With width 10 the loop does x=0 and x=4 (reading
    // bytes 12..27 of 30), then the scalar loop does 8 and 9.
    for (; x + 6 <= width; x += 4) {
        const __m128i bgr = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 3 * x));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_or_si128(_mm_shuffle_epi8(bgr, spread), opaque));
    }
    // Converts the pixels left over after the last whole step of four.
    RowToXrgb(in, out, width, x);
}

bool HasShuffle()
{
    // Asked once; the static keeps the answer for every later row and frame.
    static const bool has = __builtin_cpu_supports("ssse3");
    return has;
}
#else
void RowToXrgbShuffled(const BYTE* in, uint32_t* out, int width)
{
    RowToXrgb(in, out, width);
}

bool HasShuffle()
{
    return false;
}
#endif

}  // namespace

void CShownSurface::SurfaceFree::operator()(cairo_surface_t* s) const
{
    cairo_surface_destroy(s);
}

bool CShownSurface::Fill(const BITMAPINFOHEADER& h, const BYTE* bits, size_t size)
{
    // Emptied first so every early return below leaves IsOk false.
    m_size = wxSize();
    const int w = static_cast<int>(h.biWidth);
    const int rows = std::abs(static_cast<int>(h.biHeight));
    // DIB rows are padded to 4 bytes: width 5 gives 15+3=18, masked down to 16.
    const size_t stride = (static_cast<size_t>(w) * 3 + 3) & ~static_cast<size_t>(3);
    // size must hold every padded row, so no row read can run past the caller's buffer.
    if (!bits || w <= 0 || rows <= 0 || h.biBitCount != 24 || size < stride * static_cast<size_t>(rows))
        return false;
    cairo_surface_t* s = m_surface.get();
    // The surface is kept across frames and is only recreated when the picture's width or height
    // changes.
    if (!s || cairo_image_surface_get_width(s) != w || cairo_image_surface_get_height(s) != rows) {
        m_surface.reset(cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, rows));
        s = m_surface.get();
        // A failed create still returns a surface object, in an error state; it is dropped so that
        // m_surface never holds one.
        if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
            m_surface.reset();
            return false;
        }
    }
    // Cairo requires a flush before its pixels are touched directly, and mark_dirty after, so that
    // cached copies are refreshed.
    cairo_surface_flush(s);
    unsigned char* out = cairo_image_surface_get_data(s);
    // Cairo picks the stride, which may be wider than 4*w, so each output row is placed by it and
    // not by the width.
    const size_t outStride = static_cast<size_t>(cairo_image_surface_get_stride(s));
    // The converter is chosen once per fill instead of once per row.
    const auto row = HasShuffle() ? RowToXrgbShuffled : [](const BYTE* in, uint32_t* o, int n) { RowToXrgb(in, o, n); };
    for (int y = 0; y < rows; ++y) {
        // A positive biHeight means bottom-up: with 3 rows, surface row 0 takes source row 2.
        const int source = h.biHeight > 0 ? rows - 1 - y : y;
        row(bits + stride * static_cast<size_t>(source), reinterpret_cast<uint32_t*>(out + outStride * static_cast<size_t>(y)),
            w);
    }
    cairo_surface_mark_dirty(s);
    m_size = wxSize(w, rows);
    return true;
}

void CShownSurface::Paint(wxDC& dc, const wxPoint& at) const
{
    if (!IsOk())
        return;
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    // Not every DC is backed by a graphics context, and a context's native handle can be null.
    auto* cr = gc ? static_cast<cairo_t*>(gc->GetNativeContext()) : nullptr;
    if (!cr) {
        // Slower path: copies into a wxImage, then a bitmap.
        dc.DrawBitmap(wxBitmap(ToImage()), at);
        return;
    }
    // As the DC draws a bitmap: unscaled, at logical pixels.
    cairo_save(cr);
    // save/restore keep the caller's source and path; the rectangle limits the fill to the
    // picture's own area.
    cairo_set_source_surface(cr, m_surface.get(), at.x, at.y);
    cairo_rectangle(cr, at.x, at.y, m_size.x, m_size.y);
    cairo_fill(cr);
    cairo_restore(cr);
}

wxImage CShownSurface::ToImage() const
{
    if (!IsOk())
        return {};
    // Not cleared, because the loop below writes every byte.
    wxImage image(m_size.x, m_size.y, false);
    cairo_surface_t* s = m_surface.get();
    // Pending cairo drawing is flushed before the pixels are read.
    cairo_surface_flush(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    const size_t stride = static_cast<size_t>(cairo_image_surface_get_stride(s));
    unsigned char* out = image.GetData();
    for (int y = 0; y < m_size.y; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + stride * static_cast<size_t>(y));
        for (int x = 0; x < m_size.x; ++x, out += 3) {
            // Each word is XRGB: red in bits 16-23, green in 8-15, blue in 0-7; wxImage wants
            // R,G,B bytes.
            out[0] = static_cast<unsigned char>(row[x] >> 16);
            out[1] = static_cast<unsigned char>(row[x] >> 8);
            out[2] = static_cast<unsigned char>(row[x]);
        }
    }
    return image;
}
