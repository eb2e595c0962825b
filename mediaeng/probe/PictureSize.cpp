/*
 * Reads the pixel size a picture file's header states, without decoding it, from the file's first
 * 256 KiB, for PNG, JPEG, GIF and BMP. StatedPictureSize tries each format's reader in turn on
 * that same head and keeps the first that matches. PictureSizeReadable and MaxPictureMegapixels
 * let a caller tell a size the decoders' size check refuses, with the limit in millions of pixels.
 */
#include "mediaeng/probe/PictureSize.h"
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>
extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/intreadwrite.h>
}

namespace mediaeng {

namespace {

// Enough for a JPEG's size after its EXIF block and tables.
constexpr size_t kHeadBytes = 256 * 1024;

std::vector<uint8_t> Head(const std::string& path)
{
    std::vector<uint8_t> head(kHeadBytes);
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "rb"), std::fclose);
    // A file that cannot be opened gives an empty head, and each format's reader rejects it by its
    // length check.
    head.resize(f ? std::fread(head.data(), 1, head.size(), f.get()) : 0);
    return head;
}

bool PngSize(const std::vector<uint8_t>& b, int64_t& w, int64_t& h)
{
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // Bytes 8 to 11 are the first chunk's length, so IHDR must be that first chunk, with its
    // big-endian width at 16 and height at 20.
    if (b.size() < 24 || std::memcmp(b.data(), kSignature, 8) != 0 || std::memcmp(b.data() + 12, "IHDR", 4) != 0)
        return false;
    w = AV_RB32(b.data() + 16);
    h = AV_RB32(b.data() + 20);
    return true;
}

// The frame header (SOFn) among the segments after the start marker.
bool JpegSize(const std::vector<uint8_t>& b, int64_t& w, int64_t& h)
{
    if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) return false;
    for (size_t at = 2; at + 9 <= b.size();) {
        if (b[at] != 0xFF) return false;
        const uint8_t marker = b[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        // SOFn is any marker from C0 to CF except C4, C8 and CC; the loop bound at+9 keeps the
        // height at at+5 and the width at at+7 inside the head.
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            h = AV_RB16(b.data() + at + 5);
            w = AV_RB16(b.data() + at + 7);
            return true;
        }
        // The stored segment length counts its own two bytes, and the added 2 step over the marker
        // itself.
        at += 2 + AV_RB16(b.data() + at + 2);
    }
    return false;
}

bool GifSize(const std::vector<uint8_t>& b, int64_t& w, int64_t& h)
{
    if (b.size() < 10 || std::memcmp(b.data(), "GIF8", 4) != 0) return false;
    w = AV_RL16(b.data() + 6);
    h = AV_RL16(b.data() + 8);
    return true;
}

bool BmpSize(const std::vector<uint8_t>& b, int64_t& w, int64_t& h)
{
    // A header size of 40 or more means the info header, with a signed 32-bit width at 18 and
    // height at 22.
    if (b.size() < 26 || b[0] != 'B' || b[1] != 'M' || AV_RL32(b.data() + 14) < 40) return false;
    w = int32_t(AV_RL32(b.data() + 18));
    h = int32_t(AV_RL32(b.data() + 22));
    w = w < 0 ? -w : w;
    h = h < 0 ? -h : h;  // stored top-down
    return true;
}

}  // namespace

bool StatedPictureSize(const std::string& path, int64_t& width, int64_t& height)
{
    const std::vector<uint8_t> head = Head(path);
    width = height = 0;
    return PngSize(head, width, height) || JpegSize(head, width, height) || GifSize(head, width, height) ||
           BmpSize(head, width, height);
}

bool PictureSizeReadable(int64_t width, int64_t height)
{
    return width > 0 && height > 0 && width <= INT_MAX && height <= INT_MAX &&
           av_image_check_size(unsigned(width), unsigned(height), 0, nullptr) == 0;
}

int MaxPictureMegapixels()
{
    // av_image_check_size: (w + 128) * (h + 128) below INT_MAX / 8.
    return int((INT_MAX / 8) / 1'000'000);
}

}  // namespace mediaeng
