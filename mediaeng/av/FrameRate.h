#pragma once
// A video's frame rate under one rule for the facts a user sees, the
// pictures' grid of a run and the preview: a rate a damaged header states
// (2147483.647 fps, 1/0, a base rate far from the pictures' measured one)
// is unknown rather than believed, so nothing shows or uses nonsense.
extern "C" {
#include <libavformat/avformat.h>
}

namespace mediaeng::av {

// Real video runs between these rates, in pictures a second.
inline constexpr double kMinFrameRate = 0.01;
inline constexpr double kMaxFrameRate = 240.0;

// Whether rate is one a video really has.
bool KnownFrameRate(AVRational rate);

// The rate of a stream from what its file states: guessed, the one FFmpeg
// reasons from its base rate, codec and fields; average, the one measured
// over its pictures. The guessed rate when known and within a factor of
// 2.5 of a known average (a field rate is twice its frame rate), else the
// average when known; {0, 1} when neither is.
AVRational ChooseFrameRate(AVRational guessed, AVRational average);

// The same for a stream of an opened input.
AVRational StreamFrameRate(AVFormatContext* ctx, AVStream* st);

// The rate a conversion reads a stream's pictures at and, at "same as
// source", writes them at: the stream's rate when known, else
// kDefaultFrameRate. A damaged header's rate would make an output of 500 or
// 1/2^31 pictures a second, and an unknown one a picture of no length.
inline constexpr AVRational kDefaultFrameRate{25, 1};
AVRational ReadingFrameRate(AVFormatContext* ctx, AVStream* st);

// The clock a stream's pictures are placed by: its own, or when its header
// states no rate video has and its clock ticks once a picture at that rate
// (an AVI's scale and rate saying one picture in 68 years, or 500 a
// second), one tick a picture at ReadingFrameRate. Placed by the damaged
// clock, 25 pictures would last centuries or a few milliseconds.
AVRational PictureTimeBase(AVFormatContext* ctx, AVStream* st);

}  // namespace mediaeng::av
