/*
 * Gathers the end-of-read rules shared by every reader. ClassifyRead sorts a demuxer return code.
 * DeclaredEnd and LastRealTime give the length a file claims and the latest packet time still
 * believed. EarlyEnd compares the time reached against the length wanted. The two text functions
 * format warnings at a number of seconds.
 */
#include "mediaeng/job/source/SourceEnd.h"
#include "mediaeng/core/EngineTexts.h"
#include "mediaeng/probe/StreamNumbering.h"
extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/error.h>
}
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cwchar>

using mediaeng::EngineText;
using mediaeng::EngineTextUtf8;

namespace mediaeng::job {

CPacketRead ClassifyRead(int rc, bool lastCorrupt)
{
    if (rc >= 0) return CPacketRead::Packet;
    if (rc == AVERROR_EOF) return lastCorrupt ? CPacketRead::Damaged : CPacketRead::End;
    // EIO and invalid data end the read as Damaged instead of failing the file; every other
    // negative code, ENOMEM included, is Failed.
    if (rc == AVERROR(EIO) || rc == AVERROR_INVALIDDATA) return CPacketRead::Damaged;
    return CPacketRead::Failed;
}

double DeclaredEnd(const AVFormatContext* ctx)
{
    constexpr double kMaxSeconds = 1e6;  // beyond this a header is damage
    double end = 0;
    // A container duration of 90000000 (microseconds) gives 90 s; one estimated from the bitrate
    // is left at 0.
    if (ctx->duration > 0 && ctx->duration_estimation_method != AVFMT_DURATION_FROM_BITRATE)
        end = double(ctx->duration) / AV_TIME_BASE;
    for (unsigned i = 0; i < ctx->nb_streams; ++i) {
        const AVStream* st = ctx->streams[i];
        const double fps = av_q2d(st->avg_frame_rate);
        // A video stream with a stated frame count and average rate can only lengthen the end: 250
        // frames at 25 fps give 10 s.
        if (st->nb_frames > 0 && fps > 0 && mediaeng::CountsAsStream(st, AVMEDIA_TYPE_VIDEO))
            end = std::max(end, double(st->nb_frames) / fps);
    }
    // A million seconds or more is treated as no declared end (0).
    return end < kMaxSeconds ? end : 0;
}

double EarlyEnd(CPacketRead how, double reached, double wanted)
{
    const bool known = wanted > 0 && std::isfinite(wanted);
    if (how == CPacketRead::Damaged) return std::max(0.0, reached);
    // With wanted 10 and a slack of 0.5, an End at 9.6 is not early but one at 9.4 is; an unknown
    // wanted (0 or infinity) never makes End early.
    if (how == CPacketRead::End && known && reached < wanted - kEarlyEndSlack) return std::max(0.0, reached);
    return -1;
}

std::wstring EndsEarlyText(double seconds)
{
    return EngineText(text::kEndsEarly, seconds);
}

double LastRealTime(double declaredEnd)
{
    // A flipped bit in a TS clock makes a 2 s file claim 13 hours, which
    // padding or a copy would carry into the output.
    constexpr double kSlack = 30.0;  // seconds, and a share of the length
    constexpr double kShare = 0.1;
    // A declared 10 s allows 40 s (the 30 s slack wins); 1000 s allows 1100 s (the 10% share
    // wins).
    return declaredEnd + std::max(kSlack, declaredEnd * kShare);
}

std::wstring ClockJumpText(double seconds)
{
    return EngineText(text::kClockJumped, seconds);
}

}  // namespace mediaeng::job
