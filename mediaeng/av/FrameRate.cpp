#include "mediaeng/av/FrameRate.h"

namespace mediaeng::av {

namespace {
// A base rate this far from the measured one is not the pictures' rate.
constexpr double kFarApart = 2.5;
}  // namespace

bool KnownFrameRate(AVRational rate)
{
    if (rate.num <= 0 || rate.den <= 0) return false;
    const double fps = av_q2d(rate);
    return fps >= kMinFrameRate && fps <= kMaxFrameRate;
}

AVRational ChooseFrameRate(AVRational guessed, AVRational average)
{
    const bool haveAverage = KnownFrameRate(average);
    if (KnownFrameRate(guessed)) {
        if (!haveAverage) return guessed;
        const double ratio = av_q2d(guessed) / av_q2d(average);
        if (ratio <= kFarApart && ratio >= 1.0 / kFarApart) return guessed;
    }
    return haveAverage ? average : AVRational{0, 1};
}

AVRational StreamFrameRate(AVFormatContext* ctx, AVStream* st)
{
    return ChooseFrameRate(av_guess_frame_rate(ctx, st, nullptr), st->avg_frame_rate);
}

AVRational ReadingFrameRate(AVFormatContext* ctx, AVStream* st)
{
    const AVRational rate = StreamFrameRate(ctx, st);
    return KnownFrameRate(rate) ? rate : kDefaultFrameRate;
}

AVRational PictureTimeBase(AVFormatContext* ctx, AVStream* st)
{
    // The header counts the pictures in ticks: its length in ticks is its picture count.
    const bool ticksArePictures = st->nb_frames > 0 && st->duration == st->nb_frames;
    const AVRational tickRate = av_inv_q(st->time_base);
    return ticksArePictures && !KnownFrameRate(tickRate) ? av_inv_q(ReadingFrameRate(ctx, st)) : st->time_base;
}

}  // namespace mediaeng::av
