#pragma once
// Whether a demuxer reads one still picture (image2, or an image "_pipe"
// demuxer such as png_pipe): such a file holds one packet, and a seek on it
// leaves nothing to read (image2 answers the next read with the end of the
// file), so its readers read it once from where the open left it.
extern "C" {
#include <libavformat/avformat.h>
}

namespace mediaeng {

bool IsStillPictureFormat(const AVFormatContext* ctx);

}  // namespace mediaeng
