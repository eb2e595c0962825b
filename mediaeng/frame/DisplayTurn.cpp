#include "mediaeng/frame/DisplayTurn.h"
#include "mediaeng/av/AvHandles.h"
#include "mediaeng/av/FrameScaler.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
extern "C" {
#include <libavutil/display.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

namespace mediaeng {

namespace {

using Owned = av::FramePtr;

// Planar (or semi-planar) 8-bit pictures whose planes turn alone: each plane
// holds whole pixels of a fixed byte size and chroma is subsampled alike
// across and down, so a turned plane is the turned picture's plane.
bool TurnsPlaneByPlane(AVPixelFormat format)
{
    const AVPixFmtDescriptor* d = av_pix_fmt_desc_get(format);
    if (!d || (d->flags & (AV_PIX_FMT_FLAG_BITSTREAM | AV_PIX_FMT_FLAG_HWACCEL | AV_PIX_FMT_FLAG_PAL))) return false;
    if (d->log2_chroma_w != d->log2_chroma_h) return false;
    for (int c = 0; c < d->nb_components; ++c)
        if (d->comp[c].depth > 8 && d->comp[c].step < 2) return false;
    return true;
}

// Bytes of one pixel in plane p.
int PixelBytes(const AVPixFmtDescriptor* d, int p)
{
    int bytes = 0;
    for (int c = 0; c < d->nb_components; ++c)
        if (d->comp[c].plane == p) bytes = std::max(bytes, d->comp[c].step);
    return bytes;
}

void TurnPlane(const uint8_t* src, int srcStride, int w, int h, uint8_t* dst, int dstStride, int bytes, int degrees,
               bool mirror)
{
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int mx = mirror ? w - 1 - x : x;
            int dx = mx, dy = y;
            if (degrees == 90) dx = h - 1 - y, dy = mx;
            else if (degrees == 180) dx = w - 1 - mx, dy = h - 1 - y;
            else if (degrees == 270) dx = y, dy = w - 1 - mx;
            std::memcpy(dst + dy * dstStride + dx * bytes, src + y * srcStride + x * bytes, size_t(bytes));
        }
}

// Any other picture is first converted to 4:4:4 planar, which turns plane by plane.
Owned ToTurnable(const AVFrame* in)
{
    Owned out(av_frame_alloc());
    if (!out) return nullptr;
    out->format = AV_PIX_FMT_YUV444P;
    out->width = in->width;
    out->height = in->height;
    if (av_frame_get_buffer(out.get(), 0) < 0 || av_frame_copy_props(out.get(), in) < 0) return nullptr;
    av::CFrameScaler scaler;
    return scaler.Scale(*in, *out, SWS_POINT) ? std::move(out) : nullptr;  // the frame tells its new range
}

// Clockwise degrees that undo a display matrix's rotation.
int TurnOfRotation(const int32_t* matrix)
{
    const double angle = av_display_rotation_get(matrix);  // counterclockwise
    if (!std::isfinite(angle)) return 0;
    const long turn = ((-std::lround(angle)) % 360 + 360) % 360;
    return turn == 90 || turn == 180 || turn == 270 ? int(turn) : 0;
}

// The turn that undoes a display matrix. A matrix that mirrors (its 2x2 part
// has a negative determinant) is a rotation followed by a left-right flip; the
// rotation is read once that flip is taken off. A flip after a turn shows
// what the opposite turn after the flip shows, and the flip comes first here.
int TurnOfMatrix(const int32_t* matrix)
{
    const double det = double(matrix[0]) * double(matrix[4]) - double(matrix[1]) * double(matrix[3]);
    if (!(det < 0)) return TurnOfRotation(matrix);
    int32_t rotation[9];
    std::memcpy(rotation, matrix, sizeof rotation);
    av_display_matrix_flip(rotation, 1, 0);
    const int degrees = TurnOfRotation(rotation);
    return kMirror + (degrees ? 360 - degrees : 0);
}

}  // namespace

int UprightTurn(const AVStream* stream)
{
    if (!stream) return 0;
    const auto* matrix = reinterpret_cast<const int32_t*>(
        av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, nullptr));
    return matrix ? TurnOfMatrix(matrix) : 0;
}

int UprightTurn(const AVStream* stream, const AVFrame* frame)
{
    const AVFrameSideData* own = frame ? av_frame_get_side_data(frame, AV_FRAME_DATA_DISPLAYMATRIX) : nullptr;
    if (own && own->size >= 9 * sizeof(int32_t)) return TurnOfMatrix(reinterpret_cast<const int32_t*>(own->data));
    return UprightTurn(stream);
}

AVFrame* TurnFrame(const AVFrame* frame, int turn)
{
    if (turn < 0 || turn >= 2 * kMirror || turn % 90 != 0 || !frame || frame->width <= 0 || frame->height <= 0)
        return nullptr;
    if (turn == 0) return av_frame_clone(frame);
    const bool mirror = turn >= kMirror;
    const int degrees = turn % 360;
    Owned converted;
    const AVFrame* src = frame;
    if (!TurnsPlaneByPlane(AVPixelFormat(frame->format))) {
        converted = ToTurnable(frame);
        if (!converted) return nullptr;
        src = converted.get();
    }
    const AVPixFmtDescriptor* d = av_pix_fmt_desc_get(AVPixelFormat(src->format));
    const bool quarter = TurnSwapsSides(degrees);
    Owned out(av_frame_alloc());
    if (!out) return nullptr;
    out->format = src->format;
    out->width = quarter ? src->height : src->width;
    out->height = quarter ? src->width : src->height;
    if (av_frame_get_buffer(out.get(), 0) < 0 || av_frame_copy_props(out.get(), src) < 0) return nullptr;
    av_frame_remove_side_data(out.get(), AV_FRAME_DATA_DISPLAYMATRIX);
    av_dict_set(&out->metadata, "Orientation", nullptr, 0);
    if (quarter && src->sample_aspect_ratio.num > 0)
        out->sample_aspect_ratio = AVRational{src->sample_aspect_ratio.den, src->sample_aspect_ratio.num};
    const int planes = av_pix_fmt_count_planes(AVPixelFormat(src->format));
    for (int p = 0; p < planes; ++p) {
        const bool chroma = p == 1 || p == 2;
        const int w = chroma ? AV_CEIL_RSHIFT(src->width, d->log2_chroma_w) : src->width;
        const int h = chroma ? AV_CEIL_RSHIFT(src->height, d->log2_chroma_h) : src->height;
        TurnPlane(src->data[p], src->linesize[p], w, h, out->data[p], out->linesize[p], PixelBytes(d, p), degrees,
                  mirror);
    }
    return out.release();
}

}  // namespace mediaeng
