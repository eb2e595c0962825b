#pragma once
// The one place a source is seeked, shared by the conversion, the copy, the
// pictures, the watermark's video and the preview. MPEG-TS and PS are searched
// by the packets' decoding times and the search stops on any packet, not on a
// keyframe; with B-frames the first picture's keyframe decodes before the
// time it is shown. So: the start of such a file is found by reading it from
// its first byte, a seek to a time steps back until the first keyframe read
// after it is shown at or before that time, and after a seek a picture packet
// is decoded only from the first keyframe on.
extern "C" {
#include <libavformat/avformat.h>
}

namespace mediaeng::av {

// Seeks to at or before ts (AV_TIME_BASE units, on the file's clock);
// fromStart asks for the very start. FFmpeg's result code.
int SeekAtOrBefore(AVFormatContext* fmt, int64_t ts, bool fromStart);

// Seeks so that the next packets read start at or before a keyframe of
// stream lead shown at or before time (seconds on that stream's clock, its
// start_time included): the pictures decoded from there reach time, whatever
// the container. A time at or before the stream's start reads from the start.
// FFmpeg's result code.
int SeekToKeyframeBefore(AVFormatContext* fmt, int lead, double time);

// Back to the first byte of a file whose demuxer cannot seek by time.
int SeekToFirstByte(AVFormatContext* fmt);

// To byte pos of a file whose demuxer reads from any byte on (MPEG-TS, PS):
// its last packets are read so. FFmpeg's result code.
int SeekToByte(AVFormatContext* fmt, int64_t pos);

// Seeks by stream's own times to at or before ts (AV_TIME_BASE units, on the
// file's clock): where only that stream has content (sound before the first
// picture), a seek by the others would land after it. FFmpeg's result code.
int SeekStreamAtOrBefore(AVFormatContext* fmt, int stream, int64_t ts);

// Whether a picture packet read after a seek is decoded; keySeen holds
// whether the keyframe it waits for came (false right after the seek).
inline bool FromKeyOn(const AVPacket* pkt, bool& keySeen)
{
    keySeen = keySeen || (pkt->flags & AV_PKT_FLAG_KEY);
    return keySeen;
}

}  // namespace mediaeng::av
