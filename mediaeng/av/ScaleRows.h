#pragma once
// One sws_scale call that says whether it did its work. libswscale returns
// the rows it wrote, and writes none when it fails (its working memory ran
// out, a slice it cannot take): a caller that goes on would keep what was in
// the destination before, an old picture passed off as the new one.
#include <cstdint>

struct SwsContext;

namespace mediaeng::av {

// True when all dstRows rows of the destination were written.
bool ScaleRows(SwsContext* sws, const uint8_t* const src[], const int srcStride[], int srcRows, uint8_t* const dst[],
               const int dstStride[], int dstRows);

}  // namespace mediaeng::av
