#include "mediaeng/av/Resampler.h"
#include "mediaeng/av/ChannelMix.h"
extern "C" {
#include <libavutil/opt.h>
}

namespace mediaeng::av {

namespace {

// A resampler whose mix is libswresample's own, or the one given.
SwrPtr Build(const AVChannelLayout& out, AVSampleFormat outFormat, int outRate, const AVChannelLayout& in,
             AVSampleFormat inFormat, int inRate, const std::vector<double>* matrix)
{
    SwrContext* raw = nullptr;
    // FFmpeg 5.1 declares the layouts writable; it only copies them.
    if (swr_alloc_set_opts2(&raw, const_cast<AVChannelLayout*>(&out), outFormat, outRate, const_cast<AVChannelLayout*>(&in),
                            inFormat, inRate, 0, nullptr) < 0)
        return nullptr;
    SwrPtr swr(raw);
    // A mix whose coefficients of one output channel add up to more than 1
    // is scaled down to 1; every output the same.
    if (av_opt_set_double(swr.get(), "rematrix_maxval", 1.0, 0) < 0 ||
        av_opt_set_sample_fmt(swr.get(), "internal_sample_fmt", AV_SAMPLE_FMT_FLTP, 0) < 0)
        return nullptr;
    if (matrix && swr_set_matrix(swr.get(), matrix->data(), in.nb_channels) < 0) return nullptr;
    if (swr_init(swr.get()) < 0) return nullptr;
    return swr;
}

// The same with our own mix; the input's channels are read by number only,
// so libswresample takes any layout as it is.
SwrPtr BuildOwnMix(const AVChannelLayout& out, AVSampleFormat outFormat, int outRate, const AVChannelLayout& in,
                   AVSampleFormat inFormat, int inRate)
{
    const std::vector<double> matrix = OwnMixMatrix(out, in);
    if (matrix.empty()) return nullptr;
    AVChannelLayout numbered{};
    numbered.order = AV_CHANNEL_ORDER_UNSPEC;
    numbered.nb_channels = in.nb_channels;
    return Build(out, outFormat, outRate, numbered, inFormat, inRate, &matrix);
}

}  // namespace

SwrPtr MakeResampler(const AVChannelLayout& out, AVSampleFormat outFormat, int outRate, const AVChannelLayout& in,
                     AVSampleFormat inFormat, int inRate)
{
    if (!NeedsOwnMix(out, in)) {
        if (SwrPtr swr = Build(out, outFormat, outRate, in, inFormat, inRate, nullptr)) return swr;
        if (!av_channel_layout_compare(&out, &in)) return nullptr;
    }
    return BuildOwnMix(out, outFormat, outRate, in, inFormat, inRate);
}

}  // namespace mediaeng::av
