#include "mediaeng/av/ScaleRows.h"
#include "mediaeng/av/AllocSeam.h"
extern "C" {
#include <libswscale/swscale.h>
}

namespace mediaeng::av {

bool ScaleRows(SwsContext* sws, const uint8_t* const src[], const int srcStride[], int srcRows, uint8_t* const dst[],
               const int dstStride[], int dstRows)
{
    if (!sws || AllocationFails(AllocSite::Scale)) return false;
    return sws_scale(sws, src, srcStride, 0, srcRows, dst, dstStride) == dstRows;
}

}  // namespace mediaeng::av
