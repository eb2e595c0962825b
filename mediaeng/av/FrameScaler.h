#pragma once
// libswscale for decoded pictures, the one way the engine scales and converts
// a frame: the scaler is made once and kept while the pictures keep their
// shape, format and colours; it is told each picture's colour range and
// matrix (a full-range JPEG or AVIF read as limited range loses its shadows
// and highlights); and a scale that leaves a row unwritten fails, so a
// pooled frame's old content is never passed off as the new picture.
//
// One matrix rule: YUV written from YUV keeps the source's matrix, whatever
// the size; an untagged picture's matrix is the usual guess by its size
// (BT.709 for HD, BT.601 below). The frame written says which.
#include "mediaeng/av/ScaleRows.h"

namespace mediaeng::av {

// A rectangle of a picture as a frame of its own, on the picture's memory;
// a palette stays whole. Null when the rectangle is not inside the picture.
FramePtr CutView(const AVFrame& picture, int x, int y, int w, int h);

class CFrameScaler {
public:
    // src whole into the w x h rectangle at (x, y) of dst, in dst's format.
    bool Scale(const AVFrame& src, AVFrame& dst, int x, int y, int w, int h, int flags);
    // src whole onto the whole of dst.
    bool Scale(const AVFrame& src, AVFrame& dst, int flags) { return Scale(src, dst, 0, 0, dst.width, dst.height, flags); }
    // src whole into planes of memory of the engine's own (w x h of format).
    bool ScaleInto(const AVFrame& src, uint8_t* const planes[], const int strides[], AVPixelFormat format, int w, int h,
                   int flags);
    // The scaler the next scale of src to w x h of format uses; null when
    // libswscale cannot make one. YUV made from RGB is in dstMatrix (when
    // unspecified: the guess for w x h).
    SwsContext* For(const AVFrame& src, AVPixelFormat format, int w, int h, int flags,
                    AVColorSpace dstMatrix = AVCOL_SPC_UNSPECIFIED);

private:
    // Keyed by what it was asked for: libswscale changes a context's own
    // record of its formats (a YUVJ format reads as YUV), so its own cache
    // would make a new context for every JPEG picture.
    CScalerCache m_cache;
};

}  // namespace mediaeng::av
