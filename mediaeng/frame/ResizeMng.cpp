/*
 * Resizes a frame record with libswscale. ReadRecord checks the record, and PlanResize turns the
 * resize type and target size into an output size plus a source and a destination rectangle. The
 * picture is made RGB and a fresh output buffer is prepared that avoids the input's block. Bars or
 * a blurred background are laid down, the source part is scaled into the destination rectangle,
 * and the record is pointed at the result. Per-call values are used when bExplicit is set;
 * otherwise the ones SetValue kept are used.
 */
#include "engine/FrameResize.h"
#include "mediaeng/av/PaddedBuffer.h"
#include "mediaeng/frame/FrameBuffer.h"
#include "mediaeng/frame/RgbInput.h"
#include "mediaeng/frame/SwsScaler.h"
#include <algorithm>
#include <cmath>
#include <vector>
extern "C" {
#include <libswscale/swscale.h>
}

using namespace mediaeng::frame;

namespace {

struct ResizeValues {
    int type = RESIZE_STRETCH;
    int resampling = RESAMPLE_BILINEAR;
    int letterbox = 0;
    COLORREF color = 0;
};

// Resampling values outside [0, RESAMPLE_COUNT) fall back to bilinear.
int SwsFlagsOf(int resampling)
{
    static const int kFlags[RESAMPLE_COUNT] = {SWS_BILINEAR, SWS_BICUBIC, SWS_POINT, SWS_LANCZOS};
    return (resampling >= 0 && resampling < RESAMPLE_COUNT) ? kFlags[resampling] : SWS_BILINEAR;
}

// Where the scaled picture goes and which part of the source it shows.
struct ResizePlan {
    int outW = 0, outH = 0;  // size of the result
    RECT dst{};              // picture inside the result (bars around it)
    RECT src{};              // part of the source scaled
    bool bars = false;       // colour bars around dst
    bool blurredBars = false;
};

// The largest rectangle of the source's aspect inside tw x th, centred.
RECT FitInside(int sw, int sh, int tw, int th)
{
    int w = tw, h = th;
    // Aspects are compared by cross-multiplying in 64 bits, so there is no overflow and no
    // division. Example: 1920x1080 into 640x640 gives 1920*640 > 640*1080, so h =
    // round(640*1080/1920) = 360 and the result is {0, 140, 640, 500}. The max(1, ...) keeps a
    // sliver-thin side from rounding to zero.
    if (static_cast<long long>(sw) * th > static_cast<long long>(tw) * sh)
        h = std::max(1, static_cast<int>(std::lround(static_cast<double>(tw) * sh / sw)));
    else
        w = std::max(1, static_cast<int>(std::lround(static_cast<double>(th) * sw / sh)));
    return {(tw - w) / 2, (th - h) / 2, (tw - w) / 2 + w, (th - h) / 2 + h};
}

ResizePlan PlanResize(int sw, int sh, int tw, int th, const ResizeValues& v)
{
    ResizePlan p;
    p.outW = tw;
    p.outH = th;
    p.dst = {0, 0, tw, th};
    p.src = {0, 0, sw, sh};
    // Stretch and unknown types keep the defaults: the whole source goes onto the whole target.
    // Keep-aspect without letterbox shrinks the output itself to the fitted size, so it has no
    // bars.
    switch (v.type) {
    case RESIZE_KEEP_ASPECT:
    case RESIZE_BLURRED_BARS: {
        const RECT fit = FitInside(sw, sh, tw, th);
        if (v.type == RESIZE_BLURRED_BARS) {
            p.dst = fit;
            p.blurredBars = true;
        } else if (v.letterbox) {
            p.dst = fit;
            p.bars = true;
        } else {
            p.outW = fit.right - fit.left;
            p.outH = fit.bottom - fit.top;
            p.dst = {0, 0, p.outW, p.outH};
        }
        break;
    }
    case RESIZE_CROP_FILL: {
        // Example: a 1920x1080 source for a 640x640 target keeps {420, 0, 1500, 1080}, the centred
        // 1080x1080 square.
        const RECT keep = FitInside(tw, th, sw, sh);  // the target's aspect inside the source
        p.src = keep;
        break;
    }
    default: break;
    }
    return p;
}

void FillBars(const PixelView& v, const RECT& picture, COLORREF color)
{
    const BYTE px[4] = {GetBValue(color), GetGValue(color), GetRValue(color), 0};
    for (int y = 0; y < v.height; ++y) {
        const bool inRows = y >= picture.top && y < picture.bottom;
        for (int x = 0; x < v.width; ++x) {
            if (inRows && x >= picture.left && x < picture.right) {
                // Jumps over the picture's span in this row; the loop's ++x then lands on
                // picture.right.
                x = picture.right - 1;
                continue;
            }
            // Only bpp bytes are copied, so the trailing 0 is written only for 4-byte pixels.
            std::copy_n(px, v.bpp, v.At(x, y));
        }
    }
}

}  // namespace

struct CResizeMng::Impl {
    ResizeValues kept;
    CRgbInput rgb;
    CFrameOutput out;
    CSwsScaler sws;
    CSwsScaler swsSmall;
    CSwsScaler swsBack;
    mediaeng::av::CPaddedBuffer small;  // libswscale writes it
};

namespace {

// The whole picture cut to the result's aspect, shrunk to a few pixels and
// grown back: a soft, cheap blur behind the fitted picture.
HRESULT BlurredBackground(CSwsScaler& down, CSwsScaler& up, mediaeng::av::CPaddedBuffer& small, const FrameIn& in,
                          const PixelView& dst)
{
    // A 1280x720 result gives a 53x30 intermediate; the max(1, ...) keeps tiny results valid.
    const int sw = std::max(1, dst.width / 24), sh = std::max(1, dst.height / 24);
    const BITMAPINFOHEADER smallHdr = MakeRgbHeader(sw, sh, dst.bpp, false);
    if (!small.Resize(PictureBytes(smallHdr))) return E_OUTOFMEMORY;
    const PixelView smallView = ViewOf(smallHdr, small.data());
    // The source is cut to the result's aspect so the blur fills the whole frame undistorted.
    const RECT keep = FitInside(dst.width, dst.height, in.Width(), in.Height());
    HRESULT hr = down.Scale(in, &keep, smallView, SWS_AREA);
    if (FAILED(hr)) return hr;
    FrameIn smallIn;
    smallIn.hdr = smallHdr;
    smallIn.format = dst.bpp == 4 ? PixelFormat::Bgr32 : PixelFormat::Bgr24;
    smallIn.hasData = true;
    smallIn.data = small.data();
    smallIn.cbData = static_cast<DWORD>(small.size());
    return up.Scale(smallIn, nullptr, dst, SWS_BILINEAR);
}

}  // namespace

CResizeMng::CResizeMng() : m_impl(std::make_unique<Impl>()) {}
CResizeMng::~CResizeMng() = default;

HRESULT CResizeMng::SetValue(int resizeType, int resampling, int letterbox, COLORREF letterboxColor)
{
    m_impl->kept = {resizeType, resampling, letterbox, letterboxColor};
    return S_OK;
}

HRESULT CResizeMng::Resize(int width, int height, DWORD* cbFormat, BYTE** pFormat, DWORD* cbData, BYTE** pData,
                           int bExplicit, int resizeType, int resampling, int letterbox, COLORREF letterboxColor)
{
    FrameIn in;
    HRESULT hr = ReadRecord(cbFormat, pFormat, cbData, pData, in);
    if (FAILED(hr)) return hr;
    Impl& s = *m_impl;
    const ResizeValues v = bExplicit ? ResizeValues{resizeType, resampling, letterbox, letterboxColor} : s.kept;
    const int tw = width > 0 ? std::min<int>(width, kMaxFrameSide) : in.Width();
    const int th = height > 0 ? std::min<int>(height, kMaxFrameSide) : in.Height();
    const ResizePlan plan = PlanResize(in.Width(), in.Height(), tw, th, v);
    // When neither the size nor the source part changes, the record is left exactly as it came.
    if (plan.outW == in.Width() && plan.outH == in.Height() && plan.src.right - plan.src.left == in.Width() &&
        plan.src.bottom - plan.src.top == in.Height())
        return S_OK;
    hr = s.rgb.Make(in);
    if (FAILED(hr)) return hr;
    // The bytes per pixel and the row order are taken from in as Make leaves it.
    const BITMAPINFOHEADER h = MakeRgbHeader(plan.outW, plan.outH, in.hdr.biBitCount / 8, in.BottomUp());
    // Avoiding in.data matters because the input may be this object's own previous output.
    // Header-only records get no pixel buffer.
    const PixelView dst = s.out.Prepare(h, in.hasData, in.data);
    if (in.hasData) {
        PixelView inner = dst;
        // inner shares dst's stride, so scaling into it writes only the plan.dst rectangle of the
        // output.
        inner.top = dst.At(plan.dst.left, plan.dst.top);
        inner.width = plan.dst.right - plan.dst.left;
        inner.height = plan.dst.bottom - plan.dst.top;
        if (plan.bars) FillBars(dst, plan.dst, v.color);
        // The background covers all of dst, so it must come before the scale that overwrites the
        // inner part.
        if (plan.blurredBars) {
            hr = BlurredBackground(s.swsSmall, s.swsBack, s.small, in, dst);
            if (FAILED(hr)) return hr;
        }
        hr = s.sws.Scale(in, &plan.src, inner, SwsFlagsOf(v.resampling));
        if (FAILED(hr)) return hr;
    }
    // Header-only records are published too, so their header reports the new size.
    s.out.Publish(cbFormat, pFormat, cbData, pData);
    return S_OK;
}
