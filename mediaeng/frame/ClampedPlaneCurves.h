#pragma once
// A straight curve run on a YUV picture's planes, keeping the rule that
// clamping never tints a colour: tables move luma along the curve and scale
// chroma by its slope, and only the chroma blocks where a byte would pass 0 or
// 255 go through RGB, a pixel at a time, each channel clamped there. Ordinary
// footage with some contrast clips in its darkest and brightest corners only,
// so most of the picture costs a table look-up.
#include "engine/PlanarView.h"
#include "mediaeng/frame/FilterProgram.h"
#include "mediaeng/frame/FrameBuffer.h"
#include <functional>

namespace mediaeng::frame {

// Edits 24-bit BGR pixels where they are (one row of pixels gathered from the
// blocks that clip); called on the calling thread or on the row workers, at once.
using ClippedPixelEdit = std::function<void(const PixelView& bgr)>;

// src into dst (the same picture, or one of its size and layout) through the
// luma and chroma tables; each chroma block holding a byte outside a table's
// exact range is made instead by edit, through BT.601 RGB of the picture's
// range as libswscale converts it by default.
// Which chroma blocks go through RGB: those holding a byte outside a table's
// exact range (a curve that clamps), or those whose colour lies outside RGB's
// cube, which RGB clamps before an edit takes luma from its channels
// (greyscale).
enum class ClampedBlocks { PastTableRange, OutsideRgb };

// False, with dst untouched, when so much of the picture would go through
// RGB that the whole of it a strip at a time is cheaper.
bool CurvePlanesClampedInRgb(const PlanarView& src, const PlanarView& dst, const PlaneCurve& luma,
                             const PlaneCurve& chroma, const ClippedPixelEdit& edit,
                             ClampedBlocks which = ClampedBlocks::PastTableRange);

}  // namespace mediaeng::frame
