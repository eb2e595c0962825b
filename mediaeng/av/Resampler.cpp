#include "mediaeng/av/Resampler.h"
extern "C" {
#include <libavutil/opt.h>
}

namespace mediaeng::av {

SwrPtr MakeResampler(const AVChannelLayout& out, AVSampleFormat outFormat, int outRate, const AVChannelLayout& in,
                     AVSampleFormat inFormat, int inRate)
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
        av_opt_set_sample_fmt(swr.get(), "internal_sample_fmt", AV_SAMPLE_FMT_FLTP, 0) < 0 || swr_init(swr.get()) < 0)
        return nullptr;
    return swr;
}

}  // namespace mediaeng::av
