/*
 * Decides whether a pixel shape is believable, and turns one that is not into square.
 */
#include "mediaeng/av/PixelShape.h"
#include <cmath>

namespace mediaeng::av {

bool KnownPixelShape(AVRational sar)
{
    if (sar.num <= 0 || sar.den <= 0) return false;
    const double shape = av_q2d(sar);
    return std::isfinite(shape) && shape >= kMinPixelShape && shape <= kMaxPixelShape;
}

double PixelShape(AVRational sar) { return KnownPixelShape(sar) ? av_q2d(sar) : 1.0; }

}  // namespace mediaeng::av
