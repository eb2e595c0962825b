#pragma once
// Seeking to a point from which pictures decode, shared by the conversion and
// the preview. MPEG-TS and PS are searched by the packets' decoding times and
// the search stops on any packet, not on a keyframe; with B-frames the first
// picture's keyframe decodes before the time it is shown. So: the start of
// such a file is found by reading it from its first byte, and after a seek a
// picture packet is decoded only from the first keyframe on.
extern "C" {
#include <libavformat/avformat.h>
}

namespace mediaeng::av {

// Seeks to at or before ts (AV_TIME_BASE units, on the file's clock);
// fromStart asks for the very start. FFmpeg's result code.
int SeekAtOrBefore(AVFormatContext* fmt, int64_t ts, bool fromStart);

// Whether a picture packet read after a seek is decoded; keySeen holds
// whether the keyframe it waits for came (false right after the seek).
inline bool FromKeyOn(const AVPacket* pkt, bool& keySeen)
{
    keySeen = keySeen || (pkt->flags & AV_PKT_FLAG_KEY);
    return keySeen;
}

}  // namespace mediaeng::av
