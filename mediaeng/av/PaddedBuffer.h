#pragma once
// The engine's name for the padded memory of platform/PaddedBuffer.h, whose
// padding is FFmpeg's own.
#include "platform/PaddedBuffer.h"
extern "C" {
#include <libavcodec/defs.h>
}

namespace mediaeng::av {

static_assert(kBufferPadding >= AV_INPUT_BUFFER_PADDING_SIZE, "less padding than FFmpeg's readers expect");

using ::kBufferAlign;
using ::kBufferPadding;
using ::kPixelBlock;
using ::PaddedStride;
using ::PixelStride;
using ::CPaddedBuffer;

}  // namespace mediaeng::av
