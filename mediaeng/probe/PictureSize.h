#pragma once
// The size a picture file states in its own header (PNG, JPEG, GIF, BMP),
// read without decoding: a picture too large to decode is told as such, with
// its size, instead of as a file that holds nothing.
#include <cstdint>
#include <string>

namespace mediaeng {

// The size the header of the picture file at path states; false when it is
// no picture file of those kinds or states none.
bool StatedPictureSize(const std::string& path, int64_t& width, int64_t& height);

// Whether the decoders take a picture of that size (FFmpeg's own limit).
bool PictureSizeReadable(int64_t width, int64_t height);

// The most pixels a readable picture may have, in millions.
int MaxPictureMegapixels();

}  // namespace mediaeng
