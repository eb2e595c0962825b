#include "mediaeng/av/FrameScaler.h"
#include "mediaeng/av/ScaleRows.h"
extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
}
#include <algorithm>

namespace mediaeng::av {

namespace {

// libswscale's name for a matrix; -1 for one it leaves as it is.
int SwsMatrix(AVColorSpace space)
{
    switch (space) {
    case AVCOL_SPC_BT709: return SWS_CS_ITU709;
    case AVCOL_SPC_FCC: return SWS_CS_FCC;
    case AVCOL_SPC_BT470BG:
    case AVCOL_SPC_SMPTE170M: return SWS_CS_ITU601;
    case AVCOL_SPC_SMPTE240M: return SWS_CS_SMPTE240M;
    case AVCOL_SPC_BT2020_NCL:
    case AVCOL_SPC_BT2020_CL: return SWS_CS_BT2020;
    default: return -1;
    }
}

bool HasYuvColours(int format)
{
    const AVPixFmtDescriptor* d = av_pix_fmt_desc_get(AVPixelFormat(format));
    return d && !(d->flags & (AV_PIX_FMT_FLAG_RGB | AV_PIX_FMT_FLAG_PAL | AV_PIX_FMT_FLAG_HWACCEL));
}

bool IsJpegYuv(int format)
{
    switch (format) {
    case AV_PIX_FMT_YUVJ420P:
    case AV_PIX_FMT_YUVJ422P:
    case AV_PIX_FMT_YUVJ444P:
    case AV_PIX_FMT_YUVJ440P:
    case AV_PIX_FMT_YUVJ411P: return true;
    default: return false;
    }
}

bool IsColourYuv(int format)
{
    const AVPixFmtDescriptor* d = av_pix_fmt_desc_get(AVPixelFormat(format));
    return HasYuvColours(format) && d->nb_components >= 3;  // grey keeps libswscale's full range
}

// A YUV picture written by libswscale is in its format's own range (full for
// YUVJ, limited for the rest) and in the matrix it was written in; what the
// source says of its primaries and transfer stays true. The frame says so,
// for whoever reads it next.
void TellWrittenColours(const AVFrame& src, AVFrame& dst, AVColorSpace matrix)
{
    if (!IsColourYuv(dst.format)) return;
    dst.color_range = IsJpegYuv(dst.format) ? AVCOL_RANGE_JPEG : AVCOL_RANGE_MPEG;
    dst.colorspace = matrix;
    if (HasYuvColours(src.format)) {
        dst.color_primaries = src.color_primaries;
        dst.color_trc = src.color_trc;
    }
}

// The range a picture says it is in: 1 full, 0 limited, -1 not said.
int SourceRange(const AVFrame& f)
{
    return f.color_range == AVCOL_RANGE_JPEG ? 1 : f.color_range == AVCOL_RANGE_MPEG ? 0 : -1;
}

// The ranges go in before libswscale sets itself up: it picks a plain copy
// for two pictures of one format and size, which a range told later skips.
SwsPtr MakeScaler(const AVFrame& src, int range, int w, int h, AVPixelFormat format, int flags)
{
    const int dstRange = IsColourYuv(format) ? (IsJpegYuv(format) ? 1 : 0) : -1;
    // Scaled YUV read into RGB through libswscale's half-width chroma path
    // loses two levels at white (253 for 255); chroma read at full width
    // keeps the range whole, scaled or not.
    const AVPixFmtDescriptor* out = av_pix_fmt_desc_get(format);
    if (HasYuvColours(src.format) && out && (out->flags & AV_PIX_FMT_FLAG_RGB)) flags |= SWS_FULL_CHR_H_INT;
    SwsPtr sws(sws_alloc_context());
    if (!sws || av_opt_set_int(sws.get(), "srcw", src.width, 0) < 0 || av_opt_set_int(sws.get(), "srch", src.height, 0) < 0 ||
        av_opt_set_pixel_fmt(sws.get(), "src_format", AVPixelFormat(src.format), 0) < 0 ||
        av_opt_set_int(sws.get(), "dstw", w, 0) < 0 || av_opt_set_int(sws.get(), "dsth", h, 0) < 0 ||
        av_opt_set_pixel_fmt(sws.get(), "dst_format", format, 0) < 0 ||
        av_opt_set_int(sws.get(), "sws_flags", flags, 0) < 0 ||
        (range >= 0 && av_opt_set_int(sws.get(), "src_range", range, 0) < 0) ||
        (dstRange >= 0 && av_opt_set_int(sws.get(), "dst_range", dstRange, 0) < 0) ||
        sws_init_context(sws.get(), nullptr, nullptr) < 0)
        return nullptr;
    return sws;
}

size_t PlaneOffset(const AVFrame& f, int plane, int x, int y)
{
    const AVPixFmtDescriptor* d = av_pix_fmt_desc_get(AVPixelFormat(f.format));
    const bool chroma = (plane == 1 || plane == 2) && d->nb_components >= 3;
    const int cx = chroma ? x >> d->log2_chroma_w : x;
    const int cy = chroma ? y >> d->log2_chroma_h : y;
    return size_t(cy) * size_t(f.linesize[plane]) +
           size_t(std::max(0, av_image_get_linesize(AVPixelFormat(f.format), cx, plane)));
}

// Tells a scaler the colour range and matrix of the pictures it reads and
// the matrix it writes YUV in (the same, from YUV); libswscale's own default
// is BT.601 on either side whatever the picture says.
void DescribeColours(SwsContext* sws, const AVFrame& src, AVPixelFormat format, AVColorSpace written)
{
    if (!sws) return;
    int *inv = nullptr, *table = nullptr;
    int srcRange = 0, dstRange = 0, brightness = 0, contrast = 0, saturation = 0;
    if (sws_getColorspaceDetails(sws, &inv, &srcRange, &table, &dstRange, &brightness, &contrast, &saturation) < 0)
        return;
    const bool yuvIn = HasYuvColours(src.format);
    // What the picture does not say of its range stays as libswscale takes it from the format.
    const int said = yuvIn ? SourceRange(src) : -1;
    const int range = said >= 0 ? said : srcRange;
    const int* wantedIn = yuvIn ? sws_getCoefficients(SwsMatrix(MatrixOf(src.colorspace, src.width, src.height))) : inv;
    const int* wantedOut = IsColourYuv(format) ? sws_getCoefficients(SwsMatrix(written)) : table;
    if (srcRange == range && std::equal(wantedIn, wantedIn + 4, inv) && std::equal(wantedOut, wantedOut + 4, table))
        return;  // told already: the tables stay
    sws_setColorspaceDetails(sws, wantedIn, range, wantedOut, dstRange, brightness, contrast, saturation);
}

}  // namespace

AVColorSpace MatrixOf(AVColorSpace tagged, int width, int height)
{
    if (SwsMatrix(tagged) >= 0) return tagged;
    return width > 1024 || height > 576 ? AVCOL_SPC_BT709 : AVCOL_SPC_SMPTE170M;
}

FramePtr CutView(const AVFrame& picture, int x, int y, int w, int h)
{
    if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > picture.width || y + h > picture.height) return nullptr;
    FramePtr view = MakeFrame();
    if (!view || av_frame_ref(view.get(), &picture) < 0) return nullptr;
    view->crop_left = size_t(x);
    view->crop_top = size_t(y);
    view->crop_right = size_t(picture.width - x - w);
    view->crop_bottom = size_t(picture.height - y - h);
    if (av_frame_apply_cropping(view.get(), AV_FRAME_CROP_UNALIGNED) < 0) return nullptr;
    return view;
}

AVColorSpace CFrameScaler::WrittenMatrix(const AVFrame& src, int w, int h, AVColorSpace dstMatrix)
{
    if (HasYuvColours(src.format)) return MatrixOf(src.colorspace, src.width, src.height);
    return MatrixOf(dstMatrix, w, h);
}

SwsContext* CFrameScaler::For(const AVFrame& src, AVPixelFormat format, int w, int h, int flags, AVColorSpace dstMatrix)
{
    const int range = HasYuvColours(src.format) ? SourceRange(src) : -1;
    const AVColorSpace written = WrittenMatrix(src, w, h, dstMatrix);
    const Key key{src.width, src.height, src.format, w, h, format, flags, range, int(written)};
    if (!m_ctx || !(key == m_key)) {
        m_ctx = MakeScaler(src, range, w, h, format, flags);
        m_key = key;
    }
    DescribeColours(m_ctx.get(), src, format, written);
    return m_ctx.get();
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
    for (int p = 0; p < 4 && dst.data[p]; ++p) planes[p] = dst.data[p] + PlaneOffset(dst, p, x, y);
    // YUV made from RGB is in the matrix dst asks for, else the guess for dst's size.
    const AVColorSpace written = WrittenMatrix(src, dst.width, dst.height, dst.colorspace);
    SwsContext* sws = For(src, AVPixelFormat(dst.format), w, h, flags, written);
    if (!sws || !ScaleRows(sws, src.data, src.linesize, src.height, planes, dst.linesize, h)) return false;
    TellWrittenColours(src, dst, written);
    return true;
}

}  // namespace mediaeng::av
