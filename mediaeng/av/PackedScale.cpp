/*
 * Converts a whole frame into packed pixels. It writes straight into dst when dst's rows can take
 * libswscale's whole blocks and its overrun; otherwise it writes into the padded room buffer first
 * and then copies the result row by row.
 */
#include "mediaeng/av/PackedScale.h"
#include "mediaeng/av/PaddedBuffer.h"
#include "mediaeng/av/ScaleRows.h"
#include <cstddef>
#include <cstdlib>
#include <cstring>
extern "C" {
#include <libavutil/common.h>
#include <libavutil/frame.h>
}

namespace mediaeng::av {

bool ScalePacked(SwsContext* sws, const AVFrame* frame, uint8_t* dst, int dstStride, int bytesPerPixel, bool dstPadded,
                 CPaddedBuffer& room)
{
    const int w = frame->width, h = frame->height;
    // abs lets a bottom-up stride qualify. A 100-pixel row needs room for 100 pixels rounded up to
    // a multiple of kPixelBlock.
    const bool direct = dstPadded && std::abs(dstStride) >= FFALIGN(w, kPixelBlock) * bytesPerPixel;
    uint8_t* out[4] = {dst, nullptr, nullptr, nullptr};
    int outStride[4] = {dstStride, 0, 0, 0};
    if (!direct) {
        outStride[0] = PixelStride(w, bytesPerPixel);
        if (!room.Resize(static_cast<size_t>(outStride[0]) * static_cast<size_t>(h))) return false;
        out[0] = room.data();
    }
    if (!ScaleRows(sws, frame->data, frame->linesize, h, out, outStride, h)) return false;
    // Only w pixels of each row are copied, so dst's bytes past each row stay untouched.
    if (!direct)
        for (int y = 0; y < h; ++y)
            std::memcpy(dst + static_cast<std::ptrdiff_t>(dstStride) * y,
                        room.data() + static_cast<size_t>(outStride[0]) * static_cast<size_t>(y),
                        static_cast<size_t>(w) * static_cast<size_t>(bytesPerPixel));
    return true;
}

}  // namespace mediaeng::av
