#pragma once
// A whole picture converted by libswscale into one plane of packed pixels
// (BGR24, BGRA). libswscale converts whole blocks of kPixelBlock pixels, and
// leaves a row's last pixels unconverted when the row has no room for its
// last block; its wide stores also pass the last row's end. Rows too short,
// or memory with no padding after its end, go through padded rows with room
// and are copied in a row at a time.
#include <cstdint>

struct AVFrame;
struct SwsContext;
class CPaddedBuffer;

namespace mediaeng::av {

// dst: the first picture row; a negative dstStride walks the rows back (a
// bottom-up bitmap). dstPadded: kBufferPadding bytes follow dst's memory.
// room: the buffer the rows go through when they must. False when
// libswscale did not convert every row or memory ran out.
bool ScalePacked(SwsContext* sws, const AVFrame* frame, uint8_t* dst, int dstStride, int bytesPerPixel, bool dstPadded,
                 CPaddedBuffer& room);

}  // namespace mediaeng::av
