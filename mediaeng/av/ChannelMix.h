#pragma once
// Our own mix of many channels into few, for sound libswresample cannot mix
// by itself: more than 8 channels (it keeps only the first 9 of a 22.2
// layout) or channels with no named places (a multi-microphone recording, a
// damaged stream's 40 channels). Nothing is dropped: every channel goes to
// the output channel of its place, or by its number when it has none.
extern "C" {
#include <libavutil/channel_layout.h>
}
#include <vector>

namespace mediaeng::av {

// Whether the mix from `in` to `out` is ours rather than libswresample's
// from the start (it is ours too wherever libswresample refuses a mix).
bool NeedsOwnMix(const AVChannelLayout& out, const AVChannelLayout& in);

// The mix as libswresample's matrix: out.nb_channels rows of in.nb_channels
// coefficients, scaled alike so that no output channel can exceed full scale.
std::vector<double> OwnMixMatrix(const AVChannelLayout& out, const AVChannelLayout& in);

}  // namespace mediaeng::av
