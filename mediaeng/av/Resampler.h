#pragma once
// The one way the engine changes sound's channels, rate or sample format, so
// a mix comes out alike whatever the codec: mixed in float, and a mix of many
// channels into few (7.1 to stereo) scaled so the loudest moment of its
// source stays within full scale. libswresample's own default scales only
// integer outputs, so a film's sound clipped in AAC and came out quieter in MP3.
#include "mediaeng/av/AvHandles.h"

namespace mediaeng::av {

// A resampler ready for use, or null when libswresample refuses the formats.
SwrPtr MakeResampler(const AVChannelLayout& out, AVSampleFormat outFormat, int outRate, const AVChannelLayout& in,
                     AVSampleFormat inFormat, int inRate);

}  // namespace mediaeng::av
