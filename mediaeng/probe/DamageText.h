#pragma once
// What an FFmpeg error met while reading a file means, in the program's words.
// A damaged file makes the demuxers and decoders answer with codes whose own
// texts mislead ("Operation not permitted" is a demuxer's bare -1, "patches
// welcome" a feature its damage seems to ask for, "End of file" a file cut
// off mid-way): those read as damage.
#include <string>

namespace mediaeng {

// True for the codes a damaged or cut-off file gives.
bool IsDamageError(int averror);

// The text for an error while reading, seeking or decoding a file: damage in
// the program's words, any other error (a missing file, a stop) in FFmpeg's.
std::string ReadErrorText(int averror);

}  // namespace mediaeng
