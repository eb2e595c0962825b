#pragma once
// The one home of libswscale: every scaler of the engine is made here, told
// the colours of both its sides here, and scales here, each scale saying
// whether it did its work. libswscale returns the rows it wrote, and writes
// none when it fails (its working memory ran out, a slice it cannot take): a
// caller that goes on would keep what was in the destination before, an old
// picture passed off as the new one. A scale that writes less than the whole
// destination is a failure.
//
// One matrix rule: YUV written from YUV keeps the source's matrix, whatever
// the size; an untagged picture's matrix is the usual guess by its size
// (BT.709 for HD, BT.601 below).
#include "mediaeng/av/AvHandles.h"
#include <cstdint>

namespace mediaeng::av {

// What a scaler is made for. A side whose matrix or range is unspecified
// keeps libswscale's own: BT.601 tables, the range of its pixel format.
struct ScaleShape {
    int srcW = 0, srcH = 0;
    AVPixelFormat srcFormat = AV_PIX_FMT_NONE;
    int dstW = 0, dstH = 0;
    AVPixelFormat dstFormat = AV_PIX_FMT_NONE;
    int flags = 0;    // SWS_*
    int threads = 1;  // libswscale's own slice threads (ScaleFrame)
    AVColorSpace srcMatrix = AVCOL_SPC_UNSPECIFIED, dstMatrix = AVCOL_SPC_UNSPECIFIED;
    AVColorRange srcRange = AVCOL_RANGE_UNSPECIFIED, dstRange = AVCOL_RANGE_UNSPECIFIED;
    bool operator==(const ScaleShape&) const = default;
};

// The matrix a picture's YUV samples are in: its tag when libswscale knows
// it, else BT.709 for HD (wider than 1024 or taller than 576) and BT.601 below.
AVColorSpace MatrixOf(AVColorSpace tagged, int width, int height);

// Scaling the decoded picture src whole to w x h of format, its colours
// taken from the picture: its range (as said, else its format's) and its
// matrix (MatrixOf). YUV written is in the source's matrix, or for an RGB
// source in dstMatrix (the guess for w x h when unspecified), and in the
// range of its format. YUV read into RGB takes its chroma at full width,
// which keeps white at 255 when scaled.
ScaleShape ShapeOf(const AVFrame& src, AVPixelFormat format, int w, int h, int flags,
                 AVColorSpace dstMatrix = AVCOL_SPC_UNSPECIFIED);

// A scaler for shape with the colour tables of both its sides; null when
// libswscale cannot make one.
SwsPtr MakeScaler(const ScaleShape& shape);

// One scaler kept while what it is asked for stays the same.
class CScalerCache {
public:
    SwsContext* For(const ScaleShape& shape);
    void Reset() { m_ctx.reset(); }

private:
    SwsPtr m_ctx;
    ScaleShape m_shape;
};

// True when all dstRows rows of the destination were written.
bool ScaleRows(SwsContext* sws, const uint8_t* const src[], const int srcStride[], int srcRows, uint8_t* const dst[],
               const int dstStride[], int dstRows);

// A run of source rows handed in top to bottom.
struct SourceSlice {
    const uint8_t* planes[4] = {};
    int strides[4] = {};
    int rows = 0;
};

// The slices, one picture top to bottom, into the destination: true when
// they made all dstRows rows of it.
bool ScaleSlices(SwsContext* sws, const SourceSlice* slices, int count, uint8_t* const dst[], const int dstStride[],
                 int dstRows);

// src whole into dst with libswscale's own slice threads; false on failure.
bool ScaleFrame(SwsContext* sws, AVFrame* dst, const AVFrame* src);

}  // namespace mediaeng::av
