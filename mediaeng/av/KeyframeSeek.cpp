#include "mediaeng/av/KeyframeSeek.h"
#include "mediaeng/av/AvHandles.h"
#include <cmath>
#include <cstring>
#include <limits>

namespace mediaeng::av {

namespace {
// MPEG-TS and PS: read straight through, no index; their first byte is where
// their first picture starts.
bool StartsAtFirstByte(const AVFormatContext* fmt)
{
    const char* name = fmt->iformat->name;
    return fmt->pb && (!std::strcmp(name, "mpegts") || !std::strcmp(name, "mpeg"));
}

// How far a search for the first keyframe after a seek reads: more than a
// keyframe interval of any camera holds.
constexpr int kKeySearchPackets = 20000;

// When the first keyframe of lead read from here is shown (seconds on its
// clock); infinity when none comes within the search.
double FirstKeyTime(AVFormatContext* fmt, int lead)
{
    PacketPtr pkt = MakePacket();
    if (!pkt) return std::numeric_limits<double>::infinity();
    const AVRational tb = fmt->streams[lead]->time_base;
    for (int n = 0; n < kKeySearchPackets && av_read_frame(fmt, pkt.get()) >= 0; ++n) {
        const bool key = pkt->stream_index == lead && (pkt->flags & AV_PKT_FLAG_KEY);
        const int64_t ts = pkt->pts != AV_NOPTS_VALUE ? pkt->pts : pkt->dts;
        av_packet_unref(pkt.get());
        if (key && ts != AV_NOPTS_VALUE) return double(ts) * av_q2d(tb);
    }
    return std::numeric_limits<double>::infinity();
}
}  // namespace

int SeekAtOrBefore(AVFormatContext* fmt, int64_t ts, bool fromStart)
{
    if (fromStart && StartsAtFirstByte(fmt)) return SeekToFirstByte(fmt);
    int rc = avformat_seek_file(fmt, -1, INT64_MIN, ts, ts, 0);
    if (rc < 0) rc = av_seek_frame(fmt, -1, ts, AVSEEK_FLAG_BACKWARD);
    return rc;
}

int SeekToFirstByte(AVFormatContext* fmt)
{
    return SeekToByte(fmt, 0);
}

int SeekToByte(AVFormatContext* fmt, int64_t pos)
{
    return av_seek_frame(fmt, -1, pos, AVSEEK_FLAG_BYTE);
}

int SeekStreamAtOrBefore(AVFormatContext* fmt, int stream, int64_t ts)
{
    const AVRational tb = fmt->streams[stream]->time_base;
    return av_seek_frame(fmt, stream, av_rescale_q(ts, AV_TIME_BASE_Q, tb), AVSEEK_FLAG_BACKWARD);
}

int SeekToKeyframeBefore(AVFormatContext* fmt, int lead, double time)
{
    constexpr double eps = 1e-3;
    const AVStream* st = fmt->streams[lead];
    const double first = st->start_time != AV_NOPTS_VALUE ? double(st->start_time) * av_q2d(st->time_base) : 0;
    // Seconds on the lead's clock to the file's clock, where a seek by time searches.
    auto fileTs = [&](double t) {
        return av_rescale_q(std::llround(t / av_q2d(st->time_base)), st->time_base, AVRational{1, AV_TIME_BASE});
    };
    auto toStart = [&] {
        const int rc = SeekAtOrBefore(fmt, fileTs(first), true);
        return rc >= 0 ? rc : SeekToFirstByte(fmt);
    };
    if (time <= first + eps) return toStart();
    for (double back : {0.0, 1.0, 2.0, 4.0, 8.0, 16.0, 32.0, 64.0}) {
        const double target = time - back;
        if (target <= first + eps) break;
        if (SeekAtOrBefore(fmt, fileTs(target), false) < 0) continue;
        if (FirstKeyTime(fmt, lead) > time + eps) continue;
        const int rc = SeekAtOrBefore(fmt, fileTs(target), false);
        if (rc >= 0) return rc;
    }
    return toStart();
}

}  // namespace mediaeng::av
