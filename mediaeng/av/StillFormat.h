#pragma once
// Whether a file holds one still picture, the one definition every route
// (probe, preview, pictures, joins, conversion) goes by: a picture demuxer
// (image2, or an image "_pipe" demuxer such as png_pipe), or an animation
// format (GIF, APNG) with one frame only. A picture demuxer holds one packet,
// and a seek on it leaves nothing to read (image2 answers the next read with
// the end of the file), so its readers read it once from where the open left
// it.
extern "C" {
#include <libavformat/avformat.h>
}

namespace mediaeng {

// ctx is left as it is: an animation's frames are counted on an open of the
// file of its own.
bool IsStillPicture(const AVFormatContext* ctx);

}  // namespace mediaeng
