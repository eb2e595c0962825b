#pragma once
// Which of a source's streams an output does not carry, and why, as one
// warning line: subtitles, the sound and video tracks beside the one kept,
// and a cover picture the output's format cannot hold. Streams that hold no
// content of their own (data, fonts) are not named.
extern "C" {
#include <libavformat/avformat.h>
}
#include <string>

namespace mediaeng {

// source is the opened source (its stream info found), video and audio the
// container indexes of the streams read from it (-1: none), output the output
// with its streams added. Empty when nothing of the source is left out. A
// kind of stream the output carries none of (sound the profile turns off)
// is the user's choice and not named.
std::wstring StreamsLeftOutText(const AVFormatContext* source, int video, int audio, const AVFormatContext* output);

// For an output that asked for video of a source that has none but a cover
// picture (a song): what the output holds instead. Empty for other sources.
std::wstring CoverInsteadOfVideoText(const AVFormatContext* source, const AVFormatContext* output);

}  // namespace mediaeng
