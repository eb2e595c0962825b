#pragma once
// The one home of libswscale's scale calls, each saying whether it did its
// work. libswscale returns the rows it wrote, and writes none when it fails
// (its working memory ran out, a slice it cannot take): a caller that goes on
// would keep what was in the destination before, an old picture passed off as
// the new one. The engine's scalers (CFrameScaler for decoded pictures, which
// takes range and matrix from the frame; CSwsScaler and the banded converter
// for the edit chain's packed pictures) make and describe their contexts and
// scale through these.
#include <cstdint>

struct AVFrame;
struct SwsContext;

namespace mediaeng::av {

// True when all dstRows rows of the destination were written.
bool ScaleRows(SwsContext* sws, const uint8_t* const src[], const int srcStride[], int srcRows, uint8_t* const dst[],
               const int dstStride[], int dstRows);

// One slice of a picture handed in top to bottom (rows from sliceY on); the
// rows of the destination finished so far by this slice, negative on failure.
// The caller checks that the slices made the whole destination.
int ScaleSlice(SwsContext* sws, const uint8_t* const src[], const int srcStride[], int sliceY, int sliceRows,
               uint8_t* const dst[], const int dstStride[]);

// src whole into dst with libswscale's own slice threads; false on failure.
bool ScaleFrame(SwsContext* sws, AVFrame* dst, const AVFrame* src);

}  // namespace mediaeng::av
