#include "mediaeng/av/ScaleRows.h"
#include "mediaeng/av/AllocSeam.h"
extern "C" {
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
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

bool HasYuvColours(AVPixelFormat format)
{
    const AVPixFmtDescriptor* d = av_pix_fmt_desc_get(format);
    return d && !(d->flags & (AV_PIX_FMT_FLAG_RGB | AV_PIX_FMT_FLAG_PAL | AV_PIX_FMT_FLAG_HWACCEL));
}

bool IsJpegYuv(AVPixelFormat format)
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

bool IsColourYuv(AVPixelFormat format)
{
    const AVPixFmtDescriptor* d = av_pix_fmt_desc_get(format);
    return HasYuvColours(format) && d->nb_components >= 3;  // grey keeps libswscale's full range
}

bool IsRgb(AVPixelFormat format)
{
    const AVPixFmtDescriptor* d = av_pix_fmt_desc_get(format);
    return d && (d->flags & AV_PIX_FMT_FLAG_RGB);
}

// libswscale's range flag: 1 full, 0 limited, -1 not said.
int SwsRange(AVColorRange range)
{
    return range == AVCOL_RANGE_JPEG ? 1 : range == AVCOL_RANGE_MPEG ? 0 : -1;
}

// The colour tables of each side the shape names; what it leaves out stays as libswscale
// took it from the formats. Its default is BT.601 on either side whatever
// the picture is.
void TellColours(SwsContext* sws, const ScaleShape& shape)
{
    if (shape.srcMatrix == AVCOL_SPC_UNSPECIFIED && shape.dstMatrix == AVCOL_SPC_UNSPECIFIED) return;
    int *inv = nullptr, *table = nullptr;
    int srcRange = 0, dstRange = 0, brightness = 0, contrast = 0, saturation = 0;
    if (sws_getColorspaceDetails(sws, &inv, &srcRange, &table, &dstRange, &brightness, &contrast, &saturation) < 0)
        return;
    const int* wantedIn = SwsMatrix(shape.srcMatrix) >= 0 ? sws_getCoefficients(SwsMatrix(shape.srcMatrix)) : inv;
    const int* wantedOut = SwsMatrix(shape.dstMatrix) >= 0 ? sws_getCoefficients(SwsMatrix(shape.dstMatrix)) : table;
    if (std::equal(wantedIn, wantedIn + 4, inv) && std::equal(wantedOut, wantedOut + 4, table)) return;
    sws_setColorspaceDetails(sws, wantedIn, srcRange, wantedOut, dstRange, brightness, contrast, saturation);
}

}  // namespace

AVColorSpace MatrixOf(AVColorSpace tagged, int width, int height)
{
    if (SwsMatrix(tagged) >= 0) return tagged;
    return width > 1024 || height > 576 ? AVCOL_SPC_BT709 : AVCOL_SPC_SMPTE170M;
}

ScaleShape ShapeOf(const AVFrame& src, AVPixelFormat format, int w, int h, int flags, AVColorSpace dstMatrix)
{
    const AVPixelFormat in = AVPixelFormat(src.format);
    const bool yuvIn = HasYuvColours(in);
    ScaleShape shape{src.width, src.height, in, w, h, format, flags};
    if (yuvIn) {
        shape.srcMatrix = MatrixOf(src.colorspace, src.width, src.height);
        // What the picture does not say of its range stays as libswscale takes it from the format.
        if (SwsRange(src.color_range) >= 0) shape.srcRange = src.color_range;
        // Scaled YUV read into RGB through libswscale's half-width chroma
        // path loses two levels at white (253 for 255); chroma read at full
        // width keeps the range whole, scaled or not.
        if (IsRgb(format)) shape.flags |= SWS_FULL_CHR_H_INT;
    }
    if (IsColourYuv(format)) {
        shape.dstMatrix = yuvIn ? shape.srcMatrix : MatrixOf(dstMatrix, w, h);
        shape.dstRange = IsJpegYuv(format) ? AVCOL_RANGE_JPEG : AVCOL_RANGE_MPEG;
    }
    return shape;
}

// The ranges go in before libswscale sets itself up: it picks a plain copy
// for two pictures of one format and size, which a range told later skips.
SwsPtr MakeScaler(const ScaleShape& s)
{
    SwsPtr sws(sws_alloc_context());
    SwsContext* c = sws.get();
    if (!c || av_opt_set_int(c, "srcw", s.srcW, 0) < 0 || av_opt_set_int(c, "srch", s.srcH, 0) < 0 ||
        av_opt_set_pixel_fmt(c, "src_format", s.srcFormat, 0) < 0 || av_opt_set_int(c, "dstw", s.dstW, 0) < 0 ||
        av_opt_set_int(c, "dsth", s.dstH, 0) < 0 || av_opt_set_pixel_fmt(c, "dst_format", s.dstFormat, 0) < 0 ||
        av_opt_set_int(c, "sws_flags", s.flags, 0) < 0 ||
        (s.threads > 1 && av_opt_set_int(c, "threads", s.threads, 0) < 0) ||
        (SwsRange(s.srcRange) >= 0 && av_opt_set_int(c, "src_range", SwsRange(s.srcRange), 0) < 0) ||
        (SwsRange(s.dstRange) >= 0 && av_opt_set_int(c, "dst_range", SwsRange(s.dstRange), 0) < 0) ||
        sws_init_context(c, nullptr, nullptr) < 0)
        return nullptr;
    TellColours(c, s);
    return sws;
}

SwsContext* CScalerCache::For(const ScaleShape& shape)
{
    if (!m_ctx || !(shape == m_shape)) {
        m_ctx = MakeScaler(shape);
        m_shape = shape;
    }
    return m_ctx.get();
}

bool ScaleRows(SwsContext* sws, const uint8_t* const src[], const int srcStride[], int srcRows, uint8_t* const dst[],
               const int dstStride[], int dstRows)
{
    if (!sws || AllocationFails(AllocSite::Scale)) return false;
    return sws_scale(sws, src, srcStride, 0, srcRows, dst, dstStride) == dstRows;
}

bool ScaleSlices(SwsContext* sws, const SourceSlice* slices, int count, uint8_t* const dst[], const int dstStride[],
                 int dstRows)
{
    if (!sws || AllocationFails(AllocSite::Scale)) return false;
    int first = 0, made = 0;
    for (int i = 0; i < count; ++i) {
        if (slices[i].rows <= 0) continue;
        // Each slice gives the destination rows it finished.
        const int rows = sws_scale(sws, slices[i].planes, slices[i].strides, first, slices[i].rows, dst, dstStride);
        if (rows < 0) return false;
        made += rows;
        first += slices[i].rows;
    }
    return made == dstRows;
}

bool ScaleFrame(SwsContext* sws, AVFrame* dst, const AVFrame* src)
{
    return sws && dst && src && !AllocationFails(AllocSite::Scale) && sws_scale_frame(sws, dst, src) >= 0;
}

}  // namespace mediaeng::av
