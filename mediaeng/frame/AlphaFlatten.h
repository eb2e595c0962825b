#pragma once
// Pictures with a transparency channel, for outputs that cannot keep it: the
// picture is laid over a plain background (white for a still picture, black
// for video). Dropping the channel instead would show whatever colour the
// file stores under its transparent pixels.
#include "mediaeng/av/FrameScaler.h"
#include "mediaeng/av/PaddedBuffer.h"

namespace mediaeng {

// Whether pictures of the format carry transparency (a palette may).
bool HasAlpha(AVPixelFormat format);

// Flattens picture after picture with one scaler, made again only when the
// pictures change shape or format.
class CAlphaFlattener {
public:
    // The picture over a background of grey level background (0 black, 255
    // white), as packed RGB24 with the frame's timing and shape; null when it
    // cannot be done (no memory, a format the scaler cannot read).
    av::FramePtr Flatten(const AVFrame& frame, uint8_t background);

private:
    av::CFrameScaler m_scaler;
    av::CPaddedBuffer m_rgba;  // straight RGBA, before the mix
};

}  // namespace mediaeng
