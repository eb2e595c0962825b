#pragma once
// The turn a video stream asks players to give its pictures (phones store
// portrait video lying down, with a display rotation), and the picture turned
// upright, so the probe, the preview and the conversion all see what players
// show.
extern "C" {
#include <libavformat/avformat.h>
}

namespace mediaeng {

// A turn is clockwise degrees (0, 90, 180 or 270), plus kMirror when the
// picture is mirrored left to right before it turns (a front camera's
// selfie: EXIF orientations 2, 4, 5 and 7). 0 leaves the picture as stored.
inline constexpr int kMirror = 360;
// Whether the turn makes the picture's width its height.
inline bool TurnSwapsSides(int turn) { return turn % 180 == 90; }

// The turn that shows the stream's pictures upright; 0 without a display
// matrix or with one that is no quarter turn.
int UprightTurn(const AVStream* stream);
// The same for one decoded picture: the turn it carries itself (a photo's
// EXIF orientation, which the JPEG decoder hands out with the picture), else
// its stream's.
int UprightTurn(const AVStream* stream, const AVFrame* frame);

// The picture turned (a turn as above) into a new frame with its timing; null
// when it cannot be done (no memory). 0 gives a reference to the same
// picture. A turned picture carries no turn of its own any more, so nothing
// turns it twice.
AVFrame* TurnFrame(const AVFrame* frame, int turn);

}  // namespace mediaeng
