/*
 * Builds a mixing matrix by hand, one row per output channel. Each input channel goes whole to the
 * output channel of its place or its side, is split between left and right, or is dropped if it is
 * bass. Then the whole matrix is scaled down evenly when any output row could sum above one.
 * NeedsOwnMix chooses this path; OwnMixMatrix returns the matrix laid out row after row.
 */
#include "mediaeng/av/ChannelMix.h"
#include <algorithm>
#include <cmath>

namespace mediaeng::av {

namespace {

// Inputs of up to this many channels are left to libswresample; a 9-channel input with a different
// output layout makes NeedsOwnMix true.
constexpr int kMixedBySwr = 8;

enum class Side { Left, Right, Middle, Bass };

Side SideOf(AVChannel ch)
{
    switch (ch) {
    case AV_CHAN_FRONT_LEFT: case AV_CHAN_BACK_LEFT: case AV_CHAN_FRONT_LEFT_OF_CENTER: case AV_CHAN_SIDE_LEFT:
    case AV_CHAN_TOP_FRONT_LEFT: case AV_CHAN_TOP_BACK_LEFT: case AV_CHAN_STEREO_LEFT: case AV_CHAN_WIDE_LEFT:
    case AV_CHAN_SURROUND_DIRECT_LEFT: case AV_CHAN_TOP_SIDE_LEFT: case AV_CHAN_BOTTOM_FRONT_LEFT:
        return Side::Left;
    case AV_CHAN_FRONT_RIGHT: case AV_CHAN_BACK_RIGHT: case AV_CHAN_FRONT_RIGHT_OF_CENTER: case AV_CHAN_SIDE_RIGHT:
    case AV_CHAN_TOP_FRONT_RIGHT: case AV_CHAN_TOP_BACK_RIGHT: case AV_CHAN_STEREO_RIGHT: case AV_CHAN_WIDE_RIGHT:
    case AV_CHAN_SURROUND_DIRECT_RIGHT: case AV_CHAN_TOP_SIDE_RIGHT: case AV_CHAN_BOTTOM_FRONT_RIGHT:
        return Side::Right;
    case AV_CHAN_LOW_FREQUENCY: case AV_CHAN_LOW_FREQUENCY_2: return Side::Bass;
    default: return Side::Middle;
    }
}

bool Named(const AVChannelLayout& l)
{
    return l.order == AV_CHANNEL_ORDER_NATIVE || l.order == AV_CHANNEL_ORDER_CUSTOM;
}

// The output channels one input channel goes to, each with its share.
void Route(const AVChannelLayout& out, const AVChannelLayout& in, int i, std::vector<double>& m)
{
    const int outs = out.nb_channels, ins = in.nb_channels;
    const auto add = [&](int o, double share) {
        // Row o, column i: for 2 outputs and 6 inputs, input 3 to output 1 lands at 1*6+3 = 9.
        // Shares add up, and an index outside the output is dropped.
        if (o >= 0 && o < outs) m[size_t(o) * ins + i] += share;
    };
    // A mono output takes every input at full share; twelve inputs give a row of twelve ones,
    // later scaled to 1/12 each.
    if (outs == 1) return add(0, 1.0);
    const AVChannel ch = av_channel_layout_channel_from_index(&in, unsigned(i));
    if (!Named(in) || ch == AV_CHAN_NONE || ch == AV_CHAN_UNKNOWN || ch == AV_CHAN_UNUSED || ch >= AV_CHAN_AMBISONIC_BASE)
        return add(i % outs, 1.0);  // no place: spread by number, pairs kept as left and right
    // A channel the output also has goes there whole.
    const int same = av_channel_layout_index_from_channel(&out, ch);
    if (same >= 0) return add(same, 1.0);
    const int left = av_channel_layout_index_from_channel(&out, AV_CHAN_FRONT_LEFT);
    const int right = av_channel_layout_index_from_channel(&out, AV_CHAN_FRONT_RIGHT);
    const int centre = av_channel_layout_index_from_channel(&out, AV_CHAN_FRONT_CENTER);
    switch (SideOf(ch)) {
    // The fallbacks 0 and 1 are in range, since outs is at least 2 once the mono case has
    // returned.
    case Side::Left: return add(left >= 0 ? left : 0, 1.0);
    case Side::Right: return add(right >= 0 ? right : 1, 1.0);
    case Side::Bass: return;  // as libswresample: the bass channel is left out of a downmix
    case Side::Middle:
        // A middle channel with no centre to go to is split between the sides at 1/√2 each, about
        // 0.707.
        if (centre >= 0) return add(centre, 1.0);
        add(left >= 0 ? left : 0, M_SQRT1_2);
        return add(right >= 0 ? right : 1, M_SQRT1_2);
    }
}

}  // namespace

bool NeedsOwnMix(const AVChannelLayout& out, const AVChannelLayout& in)
{
    return in.nb_channels > kMixedBySwr && av_channel_layout_compare(&out, &in) != 0;
}

std::vector<double> OwnMixMatrix(const AVChannelLayout& out, const AVChannelLayout& in)
{
    // Either count zero or negative gives an empty matrix, returned at once.
    std::vector<double> m(size_t(std::max(out.nb_channels, 0)) * size_t(std::max(in.nb_channels, 0)), 0.0);
    if (m.empty()) return m;
    for (int i = 0; i < in.nb_channels; ++i) Route(out, in, i, m);
    double loudest = 0;
    // Each row's loudness is the sum of its absolute shares: a stereo left row with three inputs
    // at 1.0 and one at 0.707 sums to 3.707.
    for (int o = 0; o < out.nb_channels; ++o) {
        double sum = 0;
        for (int i = 0; i < in.nb_channels; ++i) sum += std::abs(m[size_t(o) * in.nb_channels + i]);
        loudest = std::max(loudest, sum);
    }
    // The matrix is only scaled down. With a loudest row of 3.707, every coefficient is divided by
    // 3.707, so that row sums to 1 and the others keep their proportions.
    if (loudest > 1.0)
        for (double& v : m) v /= loudest;
    return m;
}

}  // namespace mediaeng::av
