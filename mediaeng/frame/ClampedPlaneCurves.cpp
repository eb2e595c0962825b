#include "mediaeng/frame/ClampedPlaneCurves.h"
#include "mediaeng/frame/ParallelRows.h"
#include "mediaeng/frame/WideVectors.h"
#include <algorithm>
#include <vector>

namespace mediaeng::frame {

namespace {

BYTE ClampToByte(float v)
{
    return v <= 0.0f ? BYTE(0) : v >= 255.0f ? BYTE(255) : static_cast<BYTE>(v + 0.5f);
}

// BT.601, as libswscale converts when no matrix is set: RGB's grey level of
// a luma byte, and what a chroma pair adds to each channel.
struct Bt601 {
    float lumaScale, black, chromaScale;
    explicit Bt601(bool fullRange)
        : lumaScale(fullRange ? 1.0f : 1.164383f),
          black(fullRange ? 0.0f : 16.0f),
          chromaScale(fullRange ? 1.0f : 255.0f / 224.0f)
    {
    }
    float Grey(int y) const { return lumaScale * (float(y) - black); }
    // B, G, R offsets of a chroma pair.
    void Offsets(int u, int v, float out[3]) const
    {
        const float du = chromaScale * float(u - 128), dv = chromaScale * float(v - 128);
        out[0] = 1.772f * du;
        out[1] = -0.344136f * du - 0.714136f * dv;
        out[2] = 1.402f * dv;
    }
};

void YuvToBgr(int y, int u, int v, bool fullRange, BYTE* bgr)
{
    const Bt601 m(fullRange);
    float add[3];
    m.Offsets(u, v, add);
    const float l = m.Grey(y);
    for (int c = 0; c < 3; ++c) bgr[c] = ClampToByte(l + add[c]);
}

struct YuvValue {
    float y, u, v;
};

YuvValue BgrToYuv(const BYTE* bgr, bool fullRange)
{
    const float b = bgr[0], g = bgr[1], r = bgr[2];
    const float l = 0.299f * r + 0.587f * g + 0.114f * b;
    const float u = 0.5f * (b - l) / (1.0f - 0.114f), v = 0.5f * (r - l) / (1.0f - 0.299f);
    if (fullRange) return {l, 128.0f + u, 128.0f + v};
    return {16.0f + l * 219.0f / 255.0f, 128.0f + u * 224.0f / 255.0f, 128.0f + v * 224.0f / 255.0f};
}

// BT.601 as above in integers (x 1024): a luma byte's grey level, and what
// a chroma pair adds to each channel.
struct RgbReach {
    int luma, black, bu, gu, gv, rv;
};

constexpr RgbReach kLimitedReach{1192, 16, 2066, -401, -832, 1634};
constexpr RgbReach kFullReach{1024, 0, 1815, -352, -731, 1436};

// 1 at each of n blocks (luma extremes least and most, chroma u and v) where
// a channel leaves 0..255 by more than its rounding.
__attribute__((always_inline)) inline void MarkOutsideRgbBody(const BYTE* least, const BYTE* most, const BYTE* u,
                                                              const BYTE* v, int n, const RgbReach& k, BYTE* marks)
{
    for (int i = 0; i < n; ++i) {
        const int du = u[i] - 128, dv = v[i] - 128;
        const int b = k.bu * du, g = k.gu * du + k.gv * dv, r = k.rv * dv;
        const int low = std::min(b, std::min(g, r)), high = std::max(b, std::max(g, r));
        const int darkest = k.luma * (least[i] - k.black) + low, brightest = k.luma * (most[i] - k.black) + high;
        marks[i] = static_cast<BYTE>((darkest < -512) | (brightest > 255 * 1024 + 512));
    }
}

KM_TARGET_AVX2 void MarkOutsideRgbWide(const BYTE* least, const BYTE* most, const BYTE* u, const BYTE* v, int n,
                                       const RgbReach& k, BYTE* marks)
{
    MarkOutsideRgbBody(least, most, u, v, n, k, marks);
}

void MarkOutsideRgb(const BYTE* least, const BYTE* most, const BYTE* u, const BYTE* v, int n, bool fullRange,
                    BYTE* marks)
{
    const RgbReach& k = fullRange ? kFullReach : kLimitedReach;
    if (UseWideVectors())
        MarkOutsideRgbWide(least, most, u, v, n, k, marks);
    else
        MarkOutsideRgbBody(least, most, u, v, n, k, marks);
}

// 1 at each byte of n outside [low, high]; the loop has no branch, so it
// runs many bytes at a time.
void MarkOutside(const BYTE* r, int n, BYTE low, BYTE high, BYTE* marks)
{
    for (int i = 0; i < n; ++i) marks[i] = static_cast<BYTE>(marks[i] | (r[i] < low) | (r[i] > high));
}

// Whether every byte of n at r lies within [low, high]; a reduction without
// a branch, so it runs many bytes at a time.
bool AllWithin(const BYTE* r, int n, BYTE low, BYTE high)
{
    BYTE least = 255, most = 0;
    for (int i = 0; i < n; ++i) {
        least = std::min(least, r[i]);
        most = std::max(most, r[i]);
    }
    return least >= low && most <= high;
}

bool AnyMarked(const BYTE* marks, int n)
{
    unsigned any = 0;
    for (int i = 0; i < n; ++i) any |= marks[i];
    return any != 0;
}

// One worker's memory for a chroma row: marks, and the clipping blocks' pixels.
struct ClipScratch {
    std::vector<BYTE> lumaMarks, chromaMarks;
    std::vector<BYTE> least, most;  // luma extremes of each block
    std::vector<int> blocks;  // chroma columns
    std::vector<BYTE> bgr;
};

class CClampedRows {
public:
    CClampedRows(const PlanarView& src, const PlanarView& dst, const PlaneCurve& luma, const PlaneCurve& chroma,
                 const ClippedPixelEdit& edit, ClampedBlocks which)
        : m_src(src), m_dst(dst), m_luma(luma), m_chroma(chroma), m_edit(edit), m_which(which)
    {
    }

    // Chroma rows [c0, c1) with the luma rows they cover.
    void Run(int c0, int c1) const
    {
        thread_local ClipScratch scratch;
        for (int cy = c0; cy < c1; ++cy) RunRow(cy, scratch);
    }

    // The share of the blocks, on a sample of rows, that goes through RGB.
    double ClippedShare() const
    {
        constexpr int kEvery = 8;
        ClipScratch s;
        long long marked = 0, seen = 0;
        const int cw = m_src.PlaneWidth(1);
        for (int cy = 0; cy < m_src.PlaneHeight(1); cy += kEvery) {
            int y0 = 0;
            const int rows = LumaRowsOf(cy, y0);
            seen += cw;
            if (!MarkClipping(cy, y0, rows, s)) continue;
            for (int cx = 0; cx < cw; ++cx) marked += BlockMarked(s, cx) ? 1 : 0;
        }
        return seen ? double(marked) / double(seen) : 0.0;
    }

private:
    int LumaRowsOf(int cy, int& y0) const
    {
        y0 = cy << m_src.chromaShiftY;
        return std::min(m_src.height, y0 + (1 << m_src.chromaShiftY)) - y0;
    }

    void RunRow(int cy, ClipScratch& s) const
    {
        int y0 = 0;
        const int rows = LumaRowsOf(cy, y0);
        // Before the tables: in place they overwrite the bytes looked at.
        FindClippingBlocks(cy, y0, rows, s);
        for (int y = y0; y < y0 + rows; ++y) m_luma.Apply(m_src.Row(0, y), m_dst.Row(0, y), m_src.width);
        const int cw = m_src.PlaneWidth(1);
        for (int p = 1; p < 3; ++p) m_chroma.Apply(m_src.Row(p, cy), m_dst.Row(p, cy), cw);
        if (s.blocks.empty()) return;
        PixelView v;
        v.top = s.bgr.data();
        v.width = int(s.bgr.size() / 3);
        v.height = 1;
        v.stride = std::ptrdiff_t(s.bgr.size());
        v.bpp = 3;
        m_edit(v);
        WriteBlocks(cy, y0, rows, s);
    }

    void FindClippingBlocks(int cy, int y0, int rows, ClipScratch& s) const
    {
        s.blocks.clear();
        s.bgr.clear();
        if (!MarkClipping(cy, y0, rows, s)) return;
        const int w = m_src.width, cw = m_src.PlaneWidth(1), sx = m_src.chromaShiftX;
        const BYTE* u = m_src.Row(1, cy);
        const BYTE* v = m_src.Row(2, cy);
        for (int cx = 0; cx < cw; ++cx) {
            if (!BlockMarked(s, cx)) continue;
            const int x0 = cx << sx, x1 = std::min(w, x0 + (1 << sx));
            s.blocks.push_back(cx);
            for (int y = y0; y < y0 + rows; ++y)
                for (int x = x0; x < x1; ++x) {
                    s.bgr.resize(s.bgr.size() + 3);
                    YuvToBgr(m_src.Row(0, y)[x], u[cx], v[cx], m_src.fullRange, &s.bgr[s.bgr.size() - 3]);
                }
        }
    }

    bool BlockMarked(const ClipScratch& s, int cx) const
    {
        const int x0 = cx << m_src.chromaShiftX, x1 = std::min(m_src.width, x0 + (1 << m_src.chromaShiftX));
        return s.chromaMarks[size_t(cx)] || AnyMarked(s.lumaMarks.data() + x0, x1 - x0);
    }

    // Marks the blocks of chroma row cy that go through RGB; false when none.
    bool MarkClipping(int cy, int y0, int rows, ClipScratch& s) const
    {
        const int w = m_src.width, cw = m_src.PlaneWidth(1);
        // Most rows of most pictures lie within the tables' exact ranges.
        if (m_which == ClampedBlocks::PastTableRange && RowsWithin(cy, y0, rows)) return false;
        s.lumaMarks.assign(size_t(w), 0);
        s.chromaMarks.assign(size_t(cw), 0);
        if (m_which == ClampedBlocks::OutsideRgb) {
            MarkBlocksOutsideRgb(cy, y0, rows, s);
        } else {
            if (!m_luma.ExactEverywhere())
                for (int y = y0; y < y0 + rows; ++y)
                    MarkOutside(m_src.Row(0, y), w, m_luma.exactLow, m_luma.exactHigh, s.lumaMarks.data());
            if (!m_chroma.ExactEverywhere())
                for (int p = 1; p < 3; ++p)
                    MarkOutside(m_src.Row(p, cy), cw, m_chroma.exactLow, m_chroma.exactHigh, s.chromaMarks.data());
        }
        return AnyMarked(s.lumaMarks.data(), w) || AnyMarked(s.chromaMarks.data(), cw);
    }

    // 1 at each block of chroma row cy where one of its pixels has a channel
    // that RGB clamps (by more than its rounding). Loops without branches, so
    // they run many blocks at a time.
    void MarkBlocksOutsideRgb(int cy, int y0, int rows, ClipScratch& s) const
    {
        const int cw = m_src.PlaneWidth(1);
        s.least.assign(size_t(cw), 255);
        s.most.assign(size_t(cw), 0);
        for (int y = y0; y < y0 + rows; ++y) BlockExtremes(m_src.Row(0, y), s.least.data(), s.most.data());
        MarkOutsideRgb(s.least.data(), s.most.data(), m_src.Row(1, cy), m_src.Row(2, cy), cw, m_src.fullRange,
                       s.chromaMarks.data());
    }

    // The least and most luma byte of each chroma block along one luma row.
    void BlockExtremes(const BYTE* row, BYTE* least, BYTE* most) const
    {
        const int w = m_src.width, sx = m_src.chromaShiftX;
        if (sx == 1) {
            for (int cx = 0; cx < w / 2; ++cx) {
                const BYTE a = row[2 * cx], b = row[2 * cx + 1];
                least[cx] = std::min(least[cx], std::min(a, b));
                most[cx] = std::max(most[cx], std::max(a, b));
            }
            if (w & 1) least[w / 2] = std::min(least[w / 2], row[w - 1]), most[w / 2] = std::max(most[w / 2], row[w - 1]);
            return;
        }
        for (int x = 0; x < w; ++x) {
            least[x >> sx] = std::min(least[x >> sx], row[x]);
            most[x >> sx] = std::max(most[x >> sx], row[x]);
        }
    }

    bool RowsWithin(int cy, int y0, int rows) const
    {
        const int w = m_src.width, cw = m_src.PlaneWidth(1);
        for (int y = y0; y < y0 + rows; ++y)
            if (!AllWithin(m_src.Row(0, y), w, m_luma.exactLow, m_luma.exactHigh)) return false;
        for (int p = 1; p < 3; ++p)
            if (!AllWithin(m_src.Row(p, cy), cw, m_chroma.exactLow, m_chroma.exactHigh)) return false;
        return true;
    }

    // The edited pixels back into dst: luma one by one, chroma the mean of the block's.
    void WriteBlocks(int cy, int y0, int rows, const ClipScratch& s) const
    {
        const int w = m_src.width, sx = m_src.chromaShiftX;
        const BYTE* at = s.bgr.data();
        for (const int cx : s.blocks) {
            const int x0 = cx << sx, x1 = std::min(w, x0 + (1 << sx));
            float u = 0, v = 0;
            for (int y = y0; y < y0 + rows; ++y)
                for (int x = x0; x < x1; ++x, at += 3) {
                    const YuvValue yuv = BgrToYuv(at, m_src.fullRange);
                    m_dst.Row(0, y)[x] = ClampToByte(yuv.y);
                    u += yuv.u;
                    v += yuv.v;
                }
            const float n = float((x1 - x0) * rows);
            m_dst.Row(1, cy)[cx] = ClampToByte(u / n);
            m_dst.Row(2, cy)[cx] = ClampToByte(v / n);
        }
    }

    const PlanarView& m_src;
    const PlanarView& m_dst;
    const PlaneCurve& m_luma;
    const PlaneCurve& m_chroma;
    const ClippedPixelEdit& m_edit;
    const ClampedBlocks m_which;
};

}  // namespace

bool CurvePlanesClampedInRgb(const PlanarView& src, const PlanarView& dst, const PlaneCurve& luma,
                             const PlaneCurve& chroma, const ClippedPixelEdit& edit, ClampedBlocks which)
{
    const CClampedRows rows(src, dst, luma, chroma, edit, which);
    // A pixel of a block costs about ten of a strip's, whose whole picture
    // costs about what a sixteenth of it in blocks does.
    const double share = rows.ClippedShare();
    if (share > 1.0 / 16) return false;
    // Tables move bytes at the memory's pace: on the calling thread, unless
    // enough blocks go through RGB for their sums to be worth sharing.
    if (share > 1.0 / 256)
        ParallelRows(src.PlaneHeight(1), static_cast<long long>(src.width) * src.height,
                     [&rows](int c0, int c1) { rows.Run(c0, c1); });
    else
        rows.Run(0, src.PlaneHeight(1));
    return true;
}

}  // namespace mediaeng::frame
