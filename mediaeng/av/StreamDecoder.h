#pragma once
// The one way the engine opens a decoder for a stream of a file, so every
// route (probe, preview, conversion, pictures) decodes a file alike. A still
// picture decodes on one thread: FFmpeg's frame threads gain nothing on one
// picture, and a damaged one (bytes after its end) makes them drop the picture
// already decoded, or end the process on an assertion of FFmpeg 5.1.
extern "C" {
#include <libavformat/avformat.h>
}
#include "mediaeng/av/AvHandles.h"

namespace mediaeng::av {

struct DecoderOpen {
    CodecCtxPtr ctx;
    int error = 0;            // FFmpeg's code when it failed
    bool noDecoder = false;   // FFmpeg has no decoder for the stream's codec
    explicit operator bool() const { return ctx != nullptr; }
};

// What the decoder is opened for: a reader that takes a few pictures (a
// probe, a grab at a time) gains nothing from threads that decode ahead.
enum class DecodeUse { WholeStream, FewPictures };

// tied: the decoder's warnings, from any of its threads, go to the capture
// the opening thread has joined (FfmpegLog.h).
DecoderOpen OpenStreamDecoder(const AVFormatContext* file, const AVStream* stream, DecodeUse use, bool tied = false);

}  // namespace mediaeng::av
