#pragma once
// The shape of a picture's pixels (width over height), under one rule for
// the facts a user sees, the pictures and the video a run writes: a shape
// that is missing, invalid or beyond any real picture's (a damaged header)
// is square, so one source never shows two shapes.
extern "C" {
#include <libavutil/rational.h>
}

namespace mediaeng::av {

// Real pixels lie between these shapes: anamorphic video reaches 2:1.
inline constexpr double kMinPixelShape = 0.25;
inline constexpr double kMaxPixelShape = 4.0;

// Whether sar is a shape a picture really has.
bool KnownPixelShape(AVRational sar);

// sar's width over height; 1 (square) when it is not a known shape.
double PixelShape(AVRational sar);

}  // namespace mediaeng::av
