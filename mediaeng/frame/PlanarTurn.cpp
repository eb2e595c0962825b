#include "mediaeng/frame/PlanarTurn.h"
#include "mediaeng/frame/ParallelRows.h"
#include <algorithm>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace mediaeng::frame {

namespace {

// Pixel (x, y) of the turned plane, read one at a time.
inline BYTE TurnedAt(const BYTE* src, std::ptrdiff_t srcStride, const TurnMapping& m, int x, int y)
{
    return src[(m.ay * x + m.by * y + m.cy) * srcStride + m.ax * x + m.bx * y + m.cx];
}

#if defined(__SSE2__)
// The 8 x 8 block of the turned plane at (x, y): eight source rows of eight
// bytes each, transposed in registers. A quarter turn reads source rows
// (m.ay * x) and writes a source row down each column; where the turn reads
// its source rows backwards (m.bx < 0) the block's rows come out in reverse.
inline void TurnBlock8(const BYTE* src, std::ptrdiff_t srcStride, BYTE* dst, std::ptrdiff_t dstStride,
                       const TurnMapping& m, int x, int y)
{
    const std::ptrdiff_t rowStep = m.ay * srcStride;
    const BYTE* s = src + (m.ay * x + m.cy) * srcStride + m.bx * y + m.cx - (m.bx < 0 ? 7 : 0);
    __m128i r[8];
    for (int i = 0; i < 8; ++i) r[i] = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(s + i * rowStep));
    const __m128i a0 = _mm_unpacklo_epi8(r[0], r[1]), a1 = _mm_unpacklo_epi8(r[2], r[3]);
    const __m128i a2 = _mm_unpacklo_epi8(r[4], r[5]), a3 = _mm_unpacklo_epi8(r[6], r[7]);
    const __m128i b0 = _mm_unpacklo_epi16(a0, a1), b1 = _mm_unpackhi_epi16(a0, a1);
    const __m128i b2 = _mm_unpacklo_epi16(a2, a3), b3 = _mm_unpackhi_epi16(a2, a3);
    // Column k of the loaded block in the low or high half of c[k / 2].
    const __m128i c[4] = {_mm_unpacklo_epi32(b0, b2), _mm_unpackhi_epi32(b0, b2), _mm_unpacklo_epi32(b1, b3),
                          _mm_unpackhi_epi32(b1, b3)};
    for (int k = 0; k < 8; ++k) {
        const __m128i col = (k & 1) ? _mm_unpackhi_epi64(c[k >> 1], c[k >> 1]) : c[k >> 1];
        const int row = m.bx < 0 ? 7 - k : k;
        _mm_storel_epi64(reinterpret_cast<__m128i*>(dst + (y + row) * dstStride + x), col);
    }
}
#endif

#if defined(__SSE2__)
// The 16 x 16 block of the turned plane at (x, y). Four rounds of pairing
// neighbouring registers byte by byte transpose the block when source row i
// starts in register bitrev(i); column c then ends in register bitrev(c).
inline void TurnBlock16(const BYTE* src, std::ptrdiff_t srcStride, BYTE* dst, std::ptrdiff_t dstStride,
                        const TurnMapping& m, int x, int y)
{
    static constexpr int kReversed[16] = {0, 8, 4, 12, 2, 10, 6, 14, 1, 9, 5, 13, 3, 11, 7, 15};
    const std::ptrdiff_t rowStep = m.ay * srcStride;
    const BYTE* s = src + (m.ay * x + m.cy) * srcStride + m.bx * y + m.cx - (m.bx < 0 ? 15 : 0);
    __m128i v[16], w[16];
    for (int i = 0; i < 16; ++i)
        v[kReversed[i]] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i * rowStep));
    for (int round = 0; round < 4; ++round) {
        for (int k = 0; k < 8; ++k) {
            w[k] = _mm_unpacklo_epi8(v[2 * k], v[2 * k + 1]);
            w[k + 8] = _mm_unpackhi_epi8(v[2 * k], v[2 * k + 1]);
        }
        for (int k = 0; k < 16; ++k) v[k] = w[k];
    }
    for (int c = 0; c < 16; ++c) {
        const int row = m.bx < 0 ? 15 - c : c;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + (y + row) * dstStride + x), v[kReversed[c]]);
    }
}
#endif

// A quarter turn of rows [y0, y1): blocks of 16 x 16 and, along the plane's
// far edges, of 8 x 8 transposed in registers, walked in tiles of 64 columns
// so the source rows they read stay in the cache; what fills no block of 8
// moves one sample at a time, down each column (one source row in order).
void TransposeRows(const BYTE* src, std::ptrdiff_t srcStride, BYTE* dst, std::ptrdiff_t dstStride, int dw,
                   const TurnMapping& m, int y0, int y1)
{
    int y8 = y0, x8 = 0;
#if defined(__SSE2__)
    constexpr int kTile = 64;
    const int y16 = y0 + (y1 - y0) / 16 * 16, x16 = dw / 16 * 16;
    y8 = y16 + (y1 - y16) / 8 * 8;
    x8 = dw / 8 * 8;
    for (int tx = 0; tx < x16; tx += kTile) {
        const int te = std::min(tx + kTile, x16);
        for (int y = y0; y < y16; y += 16)
            for (int x = tx; x < te; x += 16) TurnBlock16(src, srcStride, dst, dstStride, m, x, y);
    }
    for (int y = y0; y < y16; y += 8)
        for (int x = x16; x < x8; x += 8) TurnBlock8(src, srcStride, dst, dstStride, m, x, y);
    for (int y = y16; y < y8; y += 8)
        for (int x = 0; x < x8; x += 8) TurnBlock8(src, srcStride, dst, dstStride, m, x, y);
#endif
    for (int x = x8; x < dw; ++x)
        for (int y = y0; y < y8; ++y) dst[y * dstStride + x] = TurnedAt(src, srcStride, m, x, y);
    for (int x = 0; x < dw; ++x)
        for (int y = y8; y < y1; ++y) dst[y * dstStride + x] = TurnedAt(src, srcStride, m, x, y);
}

// Rows [y0, y1) of one plane. A turn reads down a column of the source for
// each row it writes; tiles of 32 rows keep those columns in the cache.
void RemapRows(const BYTE* src, std::ptrdiff_t srcStride, BYTE* dst, std::ptrdiff_t dstStride, int dw,
               const TurnMapping& m, int y0, int y1)
{
    const std::ptrdiff_t step = m.ax + m.ay * srcStride;
    if (step == 1) {
        for (int y = y0; y < y1; ++y)
            std::memcpy(dst + y * dstStride, src + (m.by * y + m.cy) * srcStride + m.bx * y + m.cx, size_t(dw));
        return;
    }
    if (step == -1) {  // a half turn or a mirror: each row read backwards
        for (int y = y0; y < y1; ++y) {
            const BYTE* s = src + (m.by * y + m.cy) * srcStride + m.bx * y + m.cx;
            BYTE* d = dst + y * dstStride;
            for (int x = 0; x < dw; ++x) d[x] = s[-x];
        }
        return;
    }
    if (m.ax == 0 && m.by == 0 && (m.bx == 1 || m.bx == -1)) {
        TransposeRows(src, srcStride, dst, dstStride, dw, m, y0, y1);
        return;
    }
    constexpr int kTile = 32;
    for (int ty = y0; ty < y1; ty += kTile) {
        const int te = ty + kTile < y1 ? ty + kTile : y1;
        for (int tx = 0; tx < dw; tx += kTile) {
            const int xe = tx + kTile < dw ? tx + kTile : dw;
            for (int y = ty; y < te; ++y) {
                const BYTE* s = src + (m.ay * tx + m.by * y + m.cy) * srcStride + m.ax * tx + m.bx * y + m.cx;
                BYTE* d = dst + y * dstStride;
                for (int x = tx; x < xe; ++x, s += step) d[x] = *s;
            }
        }
    }
}

}  // namespace

// Undo the flips of the turned picture, then the turn.
TurnMapping TurnMappingFor(int quarter, bool flipH, bool flipV, int sw, int sh)
{
    const int dw = (quarter & 1) ? sh : sw;
    const int dh = (quarter & 1) ? sw : sh;
    const int fx = flipH ? -1 : 1, ox = flipH ? dw - 1 : 0;
    const int fy = flipV ? -1 : 1, oy = flipV ? dh - 1 : 0;
    // sx = au*u + av*v + c0; sy = bu*u + bv*v + c1 on (u, v) = (fx*x + ox, fy*y + oy).
    int au = 0, av = 0, c0 = 0, bu = 0, bv = 0, c1 = 0;
    switch (quarter) {
    case 0: au = 1; bv = 1; break;
    case 1: av = 1; bu = -1; c1 = sh - 1; break;             // sx = v, sy = sh-1-u
    case 2: au = -1; c0 = sw - 1; bv = -1; c1 = sh - 1; break;
    default: av = -1; c0 = sw - 1; bu = 1; break;            // sx = sw-1-v, sy = u
    }
    return TurnMapping{au * fx, av * fy, au * ox + av * oy + c0, bu * fx, bv * fy, bu * ox + bv * oy + c1};
}

void TurnedSize(int quarter, int width, int height, int& outWidth, int& outHeight)
{
    const bool odd = (quarter & 1) != 0;
    outWidth = odd ? height : width;
    outHeight = odd ? width : height;
}

bool TurnPlanar(const PlanarView& src, const PlanarView& dst, int quarter, bool flipH, bool flipV)
{
    quarter &= 3;
    const bool odd = (quarter & 1) != 0;
    int w = 0, h = 0;
    TurnedSize(quarter, src.width, src.height, w, h);
    const int sx = odd ? src.chromaShiftY : src.chromaShiftX, sy = odd ? src.chromaShiftX : src.chromaShiftY;
    if (!src.data[0] || !dst.data[0] || dst.width != w || dst.height != h || dst.chromaShiftX != sx ||
        dst.chromaShiftY != sy)
        return false;
    TurnMapping maps[3];
    for (int p = 0; p < 3; ++p) maps[p] = TurnMappingFor(quarter, flipH, flipV, src.PlaneWidth(p), src.PlaneHeight(p));
    // On the calling thread: the turn only moves bytes, at the memory's
    // pace, so shared among cores that are busy encoding it comes no sooner
    // and costs more CPU (measured on a conversion: about 6 % of it).
    for (int p = 0; p < 3; ++p)
        RemapRows(src.data[p], src.stride[p], dst.data[p], dst.stride[p], dst.PlaneWidth(p), maps[p], 0,
                  dst.PlaneHeight(p));
    return true;
}

namespace {

// A row of pixels read step bytes apart. Three-byte pixels move as one
// four-byte word whose last byte the next pixel overwrites; the row's last
// pixel, and any pixel whose fourth byte may lie past the picture, move as
// three bytes.
void TurnRow(const BYTE* s, std::ptrdiff_t step, BYTE* __restrict d, int count, int bpp, const BYTE* lastPixel)
{
    if (bpp == 4) {
        for (int x = 0; x < count; ++x, s += step, d += 4) std::memcpy(d, s, 4);
        return;
    }
    int x = 0;
    const BYTE* wideEnd = s + step * (count - 1);
    const bool wide = step > 0 ? (lastPixel < s || lastPixel >= wideEnd) : (lastPixel > s || lastPixel <= wideEnd);
    if (wide) {
        for (; x + 1 < count; ++x, s += step, d += 3) {
            std::uint32_t word;
            std::memcpy(&word, s, 4);
            std::memcpy(d, &word, 4);
        }
    }
    for (; x < count; ++x, s += step, d += 3) {
        d[0] = s[0];
        d[1] = s[1];
        d[2] = s[2];
    }
}

}  // namespace

void TurnPacked(const PixelView& src, const PixelView& dst, const TurnMapping& m)
{
    if (src.width <= 0 || src.height <= 0) return;
    const int bpp = src.bpp;
    const std::ptrdiff_t step = m.ax * bpp + m.ay * src.stride;
    const BYTE* lastPixel = src.At(src.width - 1, src.stride > 0 ? src.height - 1 : 0);
    // Tiles of 64 x 64 pixels keep the source columns a quarter turn reads
    // down in the cache (32 x 32 ran at half the speed: each row of a tile
    // then reads too little of each cache line it brings in).
    constexpr int kTile = 64;
    const auto rows = [src, dst, m, bpp, step, lastPixel](int y0, int y1) {
        for (int ty = y0; ty < y1; ty += kTile) {
            const int te = std::min(ty + kTile, y1);
            for (int tx = 0; tx < dst.width; tx += kTile) {
                const int count = std::min(tx + kTile, dst.width) - tx;
                for (int y = ty; y < te; ++y)
                    TurnRow(src.At(m.ax * tx + m.bx * y + m.cx, m.ay * tx + m.by * y + m.cy), step, dst.At(tx, y),
                            count, bpp, lastPixel);
            }
        }
    };
    ParallelRows(dst.height, static_cast<long long>(dst.width) * dst.height, rows);
}

}  // namespace mediaeng::frame
