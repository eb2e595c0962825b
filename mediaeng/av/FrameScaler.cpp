/*
 * Scales and converts decoded pictures through libswscale, taking each context from a cache keyed
 * by the ScaleShape built for the request. Scale writes into a rectangle of a destination frame by
 * moving each plane's pointer to the rectangle's corner. It fails unless every row is written, and
 * only then tags the frame with the range and matrix written. CutView makes a cropped reference to
 * the picture instead of copying pixels.
 */
#include "mediaeng/av/FrameScaler.h"
extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
}
#include <algorithm>

namespace mediaeng::av {

namespace {

// Grey, RGB, palette and hardware formats fail this test, so their colour tags are left as they
// were.
bool IsWrittenYuv(int format)
{
    const AVPixFmtDescriptor* d = av_pix_fmt_desc_get(AVPixelFormat(format));
    return d && !(d->flags & (AV_PIX_FMT_FLAG_RGB | AV_PIX_FMT_FLAG_PAL | AV_PIX_FMT_FLAG_HWACCEL)) &&
           d->nb_components >= 3;
}

// A YUV picture written by libswscale is in the range and matrix the scaler
// was made for (ScaleShape); what the source says of its primaries and
// transfer stays true. The frame says so, for whoever reads it next.
void TellWrittenColours(const AVFrame& src, AVFrame& dst, const ScaleShape& shape)
{
    if (!IsWrittenYuv(dst.format)) return;
    dst.color_range = shape.dstRange;
    dst.colorspace = shape.dstMatrix;
    // ShapeOf sets srcMatrix only for a YUV source, so an RGB source's primaries and transfer are
    // not copied over.
    if (shape.srcMatrix != AVCOL_SPC_UNSPECIFIED) {
        dst.color_primaries = src.color_primaries;
        dst.color_trc = src.color_trc;
    }
}

size_t PlaneOffset(const AVFrame& f, int plane, int x, int y)
{
    const AVPixFmtDescriptor* d = av_pix_fmt_desc_get(AVPixelFormat(f.format));
    // Only the two chroma planes of a colour format are subsampled; plane 0 and alpha use the
    // pixel's own coordinates.
    const bool chroma = (plane == 1 || plane == 2) && d->nb_components >= 3;
    const int cx = chroma ? x >> d->log2_chroma_w : x;
    // In yuv420p, y 32 on plane 1 is chroma row 16.
    const int cy = chroma ? y >> d->log2_chroma_h : y;
    return size_t(cy) * size_t(f.linesize[plane]) +
           size_t(std::max(0, av_image_get_linesize(AVPixelFormat(f.format), cx, plane)));
}

}  // namespace

FramePtr CutView(const AVFrame& picture, int x, int y, int w, int h)
{
    if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > picture.width || y + h > picture.height) return nullptr;
    FramePtr view = MakeFrame();
    if (!view || av_frame_ref(view.get(), &picture) < 0) return nullptr;
    view->crop_left = size_t(x);
    view->crop_top = size_t(y);
    view->crop_right = size_t(picture.width - x - w);
    view->crop_bottom = size_t(picture.height - y - h);
    // Without AV_FRAME_CROP_UNALIGNED, FFmpeg may crop less on the left to keep the data pointers
    // aligned; with it, the view starts at x exactly.
    if (av_frame_apply_cropping(view.get(), AV_FRAME_CROP_UNALIGNED) < 0) return nullptr;
    return view;
}

SwsContext* CFrameScaler::For(const AVFrame& src, AVPixelFormat format, int w, int h, int flags, AVColorSpace dstMatrix)
{
    return m_cache.For(ShapeOf(src, format, w, h, flags, dstMatrix));
}

bool CFrameScaler::ScaleInto(const AVFrame& src, uint8_t* const planes[], const int strides[], AVPixelFormat format,
                             int w, int h, int flags)
{
    SwsContext* sws = For(src, format, w, h, flags);
    return sws && ScaleRows(sws, src.data, src.linesize, src.height, planes, strides, h);
}

bool CFrameScaler::Scale(const AVFrame& src, AVFrame& dst, int x, int y, int w, int h, int flags)
{
    if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > dst.width || y + h > dst.height) return false;
    uint8_t* planes[4] = {};
    // Planes stop at the first null pointer, so the frame's unused planes stay null.
    for (int p = 0; p < 4 && dst.data[p]; ++p) planes[p] = dst.data[p] + PlaneOffset(dst, p, x, y);
    // YUV made from RGB is in the matrix dst asks for, else the guess for dst's size.
    const ScaleShape shape =
        ShapeOf(src, AVPixelFormat(dst.format), w, h, flags, MatrixOf(dst.colorspace, dst.width, dst.height));
    SwsContext* sws = m_cache.For(shape);
    if (!sws || !ScaleRows(sws, src.data, src.linesize, src.height, planes, dst.linesize, h)) return false;
    TellWrittenColours(src, dst, shape);
    return true;
}

}  // namespace mediaeng::av
