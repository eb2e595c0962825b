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

int ScaleSlice(SwsContext* sws, const uint8_t* const src[], const int srcStride[], int sliceY, int sliceRows,
               uint8_t* const dst[], const int dstStride[])
{
    if (!sws) return -1;
    return sws_scale(sws, src, srcStride, sliceY, sliceRows, dst, dstStride);
}

bool ScaleFrame(SwsContext* sws, AVFrame* dst, const AVFrame* src)
{
    return sws && dst && src && sws_scale_frame(sws, dst, src) >= 0;
}

}  // namespace mediaeng::av
