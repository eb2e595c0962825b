#include "mediaeng/av/KeyframeSeek.h"
#include <cstring>

namespace mediaeng::av {

namespace {
// MPEG-TS and PS: read straight through, no index; their first byte is where
// their first picture starts.
bool StartsAtFirstByte(const AVFormatContext* fmt)
{
    const char* name = fmt->iformat->name;
    return fmt->pb && (!std::strcmp(name, "mpegts") || !std::strcmp(name, "mpeg"));
}
}  // namespace

int SeekAtOrBefore(AVFormatContext* fmt, int64_t ts, bool fromStart)
{
    if (fromStart && StartsAtFirstByte(fmt)) return av_seek_frame(fmt, -1, 0, AVSEEK_FLAG_BYTE);
    int rc = avformat_seek_file(fmt, -1, INT64_MIN, ts, ts, 0);
    if (rc < 0) rc = av_seek_frame(fmt, -1, ts, AVSEEK_FLAG_BACKWARD);
    return rc;
}

}  // namespace mediaeng::av
