/*
 * Scales and converts pictures into packed BGR views through libswscale, and copies rows instead
 * whenever the size and pixel width already match. Scale maps the engine's formats to libswscale's
 * and finds the source planes. It sends a 24-bit to 24-bit scale to ScaleSlices and runs other
 * conversions through one cached context. ScaleSlices scales into three planes held in m_planes,
 * either with ScalePlanes on one thread or, when UseThreads asked for more than one, with
 * ScaleThreaded and libswscale's threads. It then packs those planes into the destination's BGR
 * rows on the row workers. The two context caches keep single-thread and threaded scalers apart.
 */
#include "mediaeng/frame/SwsScaler.h"
#include "mediaeng/frame/ParallelRows.h"
#include <cstring>
extern "C" {
#include <libswscale/swscale.h>
}

namespace mediaeng::frame {

CSwsScaler::~CSwsScaler() = default;

namespace {

AVPixelFormat AvFormat(PixelFormat f)
{
    switch (f) {
    case PixelFormat::Bgr24: return AV_PIX_FMT_BGR24;
    // The fourth byte of a 32-bit pixel is read as padding, not alpha.
    case PixelFormat::Bgr32: return AV_PIX_FMT_BGR0;
    case PixelFormat::I420: return AV_PIX_FMT_YUV420P;
    // YV12 shares I420's libswscale format; YuvPlanes swaps its two chroma pointers instead.
    case PixelFormat::YV12: return AV_PIX_FMT_YUV420P;
    case PixelFormat::NV12: return AV_PIX_FMT_NV12;
    case PixelFormat::YUY2: return AV_PIX_FMT_YUYV422;
    case PixelFormat::UYVY: return AV_PIX_FMT_UYVY422;
    default: return AV_PIX_FMT_NONE;
    }
}

// Plane pointers of a YUV picture; these are top-down whatever the height's sign.
void YuvPlanes(const FrameIn& in, const uint8_t* planes[4], int strides[4])
{
    const int w = in.Width();
    const int h = in.Height();
    // Chroma is half size rounded up: a 5 x 3 picture has a 15-byte Y plane and 3 x 2 chroma
    // planes of 6 bytes each.
    const int cw = (w + 1) / 2;
    const int ch = (h + 1) / 2;
    const uint8_t* base = in.data;
    planes[0] = base;
    strides[0] = w;
    switch (in.format) {
    case PixelFormat::I420:
        planes[1] = base + w * h;
        planes[2] = planes[1] + cw * ch;
        strides[1] = strides[2] = cw;
        break;
    case PixelFormat::YV12:
        // YV12 stores V before U, so plane 2 (V) starts right after Y and plane 1 (U) follows V.
        planes[2] = base + w * h;
        planes[1] = planes[2] + cw * ch;
        strides[1] = strides[2] = cw;
        break;
    case PixelFormat::NV12:
        planes[1] = base + w * h;
        // NV12's second plane interleaves U and V, two bytes per chroma sample.
        strides[1] = cw * 2;
        break;
    default:  // packed 4:2:2
        // Packed 4:2:2 takes two bytes per pixel over an even number of pixels, so 5 pixels wide
        // gives a 12-byte stride.
        strides[0] = cw * 4;
        break;
    }
}

// One row of three planes as packed BGR; the width comes by value, as a
// byte store could otherwise change it under the loop.
void PackRow(const uint8_t* __restrict pb, const uint8_t* __restrict pg, const uint8_t* __restrict pr,
             BYTE* __restrict d, int width)
{
    for (int x = 0; x < width; ++x, d += 3) {
        d[0] = pb[x];
        d[1] = pg[x];
        d[2] = pr[x];
    }
}

// A frame over memory the caller keeps: libswscale's frame calls copy a
// picture that has no buffer of its own, or write into a new one.
av::FramePtr BorrowFrame(AVPixelFormat format, int width, int height, uint8_t* const planes[], const int strides[],
                         int count, uint8_t* base, size_t bytes)
{
    av::FramePtr f = av::MakeFrame();
    if (!f) return f;
    f->format = format;
    f->width = width;
    f->height = height;
    for (int i = 0; i < count; ++i) {
        f->data[i] = planes[i];
        f->linesize[i] = strides[i];
    }
    // The buffer's free callback does nothing, so releasing the frame leaves the memory to its
    // owner; if the buffer cannot be made, the whole frame is dropped and the caller gets null.
    f->buf[0] = av_buffer_create(base, bytes, [](void*, uint8_t*) {}, nullptr, 0);
    if (!f->buf[0]) f.reset();
    return f;
}

// The packed picture as three planes, the slices' path.
av::ScaleShape PlanarShape(int sw, int sh, const PixelView& dst, int flags)
{
    return av::ScaleShape{sw, sh, AV_PIX_FMT_BGR24, dst.width, dst.height, AV_PIX_FMT_GBRP, flags};
}

// Added to every scale's flags: accurate rounding and full horizontal chroma interpolation.
constexpr int kExact = SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT;

}  // namespace

HRESULT CSwsScaler::Scale(const FrameIn& in, const RECT* srcRect, const PixelView& dst, int swsFlags)
{
    if (!in.hasData || !dst.top) return E_POINTER;
    const AVPixelFormat srcFmt = AvFormat(in.format);
    const AVPixelFormat dstFmt = dst.bpp == 4 ? AV_PIX_FMT_BGR0 : AV_PIX_FMT_BGR24;
    if (srcFmt == AV_PIX_FMT_NONE) return E_INVALIDARG;

    const uint8_t* planes[4] = {};
    int strides[4] = {};
    int sw = in.Width();
    int sh = in.Height();
    if (IsRgb(in.format)) {
        const PixelView v = in.View();
        int x = 0, y = 0;
        if (srcRect) {
            x = srcRect->left;
            y = srcRect->top;
            sw = srcRect->right - srcRect->left;
            sh = srcRect->bottom - srcRect->top;
            // The rectangle must be non-empty and lie wholly inside the picture.
            if (x < 0 || y < 0 || sw <= 0 || sh <= 0 || x + sw > v.width || y + sh > v.height) return E_INVALIDARG;
        }
        // Equal size and equal pixel width need no scaler; a 24-bit source going into a 32-bit
        // view of the same size still converts below.
        if (sw == dst.width && sh == dst.height && v.bpp == dst.bpp) {
            CopyRect(v, x, y, dst);
            return S_OK;
        }
        planes[0] = v.At(x, y);
        strides[0] = static_cast<int>(v.stride);
        // Only 24-bit into 24-bit takes the planar slice path; 32-bit on either side uses the
        // packed context below.
        if (v.bpp == 3 && dst.bpp == 3) {
            const RgbSlice whole{planes[0], v.stride, sh};
            return ScaleSlices(&whole, 1, sw, dst, swsFlags);
        }
    } else {
        YuvPlanes(in, planes, strides);
    }
    av::ScaleShape shape{sw, sh, srcFmt, dst.width, dst.height, dstFmt, swsFlags | kExact};
    // Only YUV sources carry a colour matrix; RGB keeps libswscale's default.
    if (!IsRgb(in.format)) shape.srcMatrix = av::MatrixOf(AVCOL_SPC_UNSPECIFIED, sw, sh);
    SwsContext* sws = m_scaler.For(shape);
    if (!sws) return E_FAIL;
    // The destination is a single packed plane.
    uint8_t* dplanes[4] = {dst.top, nullptr, nullptr, nullptr};
    int dstrides[4] = {static_cast<int>(dst.stride), 0, 0, 0};
    // A part of the picture is no picture: rows left unwritten keep an old one.
    return av::ScaleRows(sws, planes, strides, sh, dplanes, dstrides, dst.height) ? S_OK : E_FAIL;
}

HRESULT CSwsScaler::ScaleSlices(const RgbSlice* slices, int count, int sw, const PixelView& dst, int swsFlags)
{
    // The source height is the sum of all slices' rows.
    int sh = 0;
    for (int i = 0; i < count; ++i) sh += slices[i].rows;
    if (sw <= 0 || sh <= 0 || !dst.top || dst.bpp != 3) return E_INVALIDARG;
    // No scaling is needed, so each slice's rows are copied in turn, with the row counter running
    // on across slices.
    if (sw == dst.width && sh == dst.height) {
        int row = 0;
        for (int i = 0; i < count; ++i)
            for (int r = 0; r < slices[i].rows; ++r, ++row)
                std::memcpy(dst.Row(row), slices[i].top + r * slices[i].stride, static_cast<size_t>(sw) * 3);
        return S_OK;
    }
    // Each plane row carries 32 bytes of slack for the scaler's wide stores.
    const int planeStride = av::PaddedStride(dst.width + 32);
    // The three planes sit back to back in m_planes, each dst.height rows of planeStride bytes.
    const size_t plane = static_cast<size_t>(planeStride) * dst.height;
    if (!m_planes.Resize(plane * 3)) return E_OUTOFMEMORY;
    // Plane order G, B, R is libswscale's GBRP order.
    uint8_t* g = m_planes.data();
    uint8_t* b = g + plane;
    uint8_t* r = b + plane;
    uint8_t* const planes[3] = {g, b, r};
    // Both routes fill the same planes with the same pixels; the thread count only chooses the
    // route.
    const HRESULT hr = m_threads > 1 ? ScaleThreaded(slices, count, sw, sh, planes, planeStride, dst, swsFlags)
                                     : ScalePlanes(slices, count, sw, sh, planes, planeStride, dst, swsFlags);
    if (FAILED(hr)) return hr;
    // Passing b, g, r to PackRow writes each pixel as blue, green, red bytes, which is packed
    // BGR24; the rows are split over the row workers by a width x height cost.
    ParallelRows(dst.height, static_cast<long long>(dst.width) * dst.height, [g, b, r, planeStride, dst](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            const size_t at = static_cast<size_t>(y) * planeStride;
            PackRow(b + at, g + at, r + at, dst.Row(y), dst.width);
        }
    });
    return S_OK;
}

HRESULT CSwsScaler::ScalePlanes(const RgbSlice* slices, int count, int sw, int sh, uint8_t* const planes[3],
                                int planeStride, const PixelView& dst, int swsFlags)
{
    // A cached single-thread context for this shape, with kExact added as in Scale.
    SwsContext* sws = m_scaler.For(PlanarShape(sw, sh, dst, swsFlags | kExact));
    if (!sws) return E_FAIL;
    uint8_t* dplanes[4] = {planes[0], planes[1], planes[2], nullptr};
    int dstrides[4] = {planeStride, planeStride, planeStride, 0};
    // Each slice becomes a source slice with its own rows and stride, so rows from another buffer
    // are read without joining them first.
    std::vector<av::SourceSlice> parts(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        parts[size_t(i)].planes[0] = slices[i].top;
        parts[size_t(i)].strides[0] = static_cast<int>(slices[i].stride);
        parts[size_t(i)].rows = slices[i].rows;
    }
    return av::ScaleSlices(sws, parts.data(), count, dplanes, dstrides, dst.height) ? S_OK : E_FAIL;
}

// The frame calls read one picture: slices from elsewhere are joined first.
HRESULT CSwsScaler::ScaleThreaded(const RgbSlice* slices, int count, int sw, int sh, uint8_t* const planes[3],
                                  int planeStride, const PixelView& dst, int swsFlags)
{
    av::ScaleShape shape = PlanarShape(sw, sh, dst, swsFlags | kExact);
    // The thread count is part of the shape, and this cache holds contexts separate from
    // m_scaler's.
    shape.threads = m_threads;
    SwsContext* sws = m_threaded.For(shape);
    if (!sws) return E_FAIL;
    const size_t rowBytes = static_cast<size_t>(sw) * 3;
    const BYTE* top = slices[0].top;
    std::ptrdiff_t stride = slices[0].stride;
    // A single slice is read in place with its own stride, which may be negative; several slices
    // are first copied top-down into m_joined with a stride of sw x 3.
    if (count > 1) {
        if (!m_joined.Resize(rowBytes * static_cast<size_t>(sh))) return E_OUTOFMEMORY;
        BYTE* joined = m_joined.data();
        for (int i = 0; i < count; ++i) {
            const RgbSlice& slice = slices[i];
            // Each slice is copied on the row workers; joined then advances by that slice's rows
            // so the next slice lands right after it.
            ParallelRows(slice.rows, static_cast<long long>(sw) * slice.rows, [&slice, joined, rowBytes](int y0, int y1) {
                for (int y = y0; y < y1; ++y) std::memcpy(joined + y * rowBytes, slice.top + y * slice.stride, rowBytes);
            });
            joined += rowBytes * static_cast<size_t>(slice.rows);
        }
        top = m_joined.data();
        stride = static_cast<std::ptrdiff_t>(rowBytes);
    }
    // A bottom-up picture (negative stride) starts lowest in memory at its
    // last row.
    uint8_t* const srcPlane[1] = {const_cast<uint8_t*>(top)};
    const int srcStride[1] = {static_cast<int>(stride)};
    // With 4 rows and a stride of -30, the lowest address is top - 90, and the buffer spans 120
    // bytes from there.
    uint8_t* lowest = const_cast<uint8_t*>(stride < 0 ? top + (sh - 1) * stride : top);
    av::FramePtr in = BorrowFrame(AV_PIX_FMT_BGR24, sw, sh, srcPlane, srcStride, 1, lowest,
                              static_cast<size_t>(stride < 0 ? -stride : stride) * static_cast<size_t>(sh));
    const int dstStrides[3] = {planeStride, planeStride, planeStride};
    // The output frame borrows the whole planes buffer, which ScaleSlices sized before this call.
    av::FramePtr out = BorrowFrame(AV_PIX_FMT_GBRP, dst.width, dst.height, planes, dstStrides, 3, m_planes.data(),
                               m_planes.size());
    // Either borrow failing means the frame or its buffer could not be allocated.
    if (!in || !out) return E_OUTOFMEMORY;
    return av::ScaleFrame(sws, out.get(), in.get()) ? S_OK : E_FAIL;
}

void CopyRect(const PixelView& src, int x, int y, const PixelView& dst)
{
    // Each row copies dst.width pixels of dst.bpp bytes, so src must have dst's pixel width; Scale
    // checks this and the rectangle's bounds before it calls here.
    const size_t bytes = static_cast<size_t>(dst.width) * dst.bpp;
    ParallelRows(dst.height, static_cast<long long>(dst.width) * dst.height, [&](int r0, int r1) {
        for (int r = r0; r < r1; ++r) std::memcpy(dst.Row(r), src.At(x, y + r), bytes);
    });
}

}  // namespace mediaeng::frame
