/*
 * Carries a JPEG's Exif over to another JPEG. UprightExifOf takes a file's first Exif APP1 payload
 * with its Orientation set to upright, and WithExif inserts such a payload into encoded JPEG
 * bytes. An empty string means no Exif, and WithExif then returns its input unchanged.
 */
#include "mediaeng/job/source/PictureExif.h"
#include <cstdint>
#include <cstring>
#include <fstream>

namespace mediaeng::job {

namespace {

// This is the largest payload, because a segment's 16-bit length, 65535 at most, includes its own
// two bytes.
constexpr size_t kSegmentMax = 65533;  // a segment's length field counts itself
constexpr char kExifId[] = {'E', 'x', 'i', 'f', 0, 0};

unsigned Get16(const std::string& b, size_t at, bool little)
{
    const unsigned lo = uint8_t(b[at + (little ? 0 : 1)]), hi = uint8_t(b[at + (little ? 1 : 0)]);
    return lo | hi << 8;
}

uint32_t Get32(const std::string& b, size_t at, bool little)
{
    const uint32_t first = Get16(b, at, little), second = Get16(b, at + 2, little);
    return little ? first | second << 16 : first << 16 | second;
}

// Sets the Orientation tag of the first directory to 1 (upright), when there is one.
void SetUpright(std::string& exif)
{
    const size_t tiff = sizeof kExifId;
    if (exif.size() < tiff + 8) return;
    const bool little = exif.compare(tiff, 2, "II") == 0;
    if (!little && exif.compare(tiff, 2, "MM") != 0) return;
    // The first directory's offset counts from the TIFF header; an offset that points inside the
    // 8-byte header is rejected.
    const size_t dir = tiff + Get32(exif, tiff + 4, little);
    if (dir < tiff + 8 || dir + 2 > exif.size()) return;
    const unsigned entries = Get16(exif, dir, little);
    for (unsigned i = 0; i < entries; ++i) {
        // Each entry is 12 bytes: tag, type, count, then the value, which for a SHORT sits in its
        // first two bytes.
        const size_t e = dir + 2 + size_t(i) * 12;
        if (e + 12 > exif.size()) return;
        if (Get16(exif, e, little) != 0x0112 || Get16(exif, e + 2, little) != 3) continue;
        // Writes 1 in the file's own byte order.
        exif[e + 8] = char(little ? 1 : 0);
        exif[e + 9] = char(little ? 0 : 1);
        return;
    }
}

}  // namespace

std::string UprightExifOf(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    unsigned char head[4];
    if (!in.read(reinterpret_cast<char*>(head), 2) || head[0] != 0xFF || head[1] != 0xD8) return {};
    // Segments before the picture's data, each a marker and a length.
    while (in.read(reinterpret_cast<char*>(head), 4) && head[0] == 0xFF) {
        const unsigned marker = head[1], length = unsigned(head[2]) << 8 | head[3];
        // Reaching the scan data or the end, or a length too short to count itself, ends the
        // search with nothing.
        if (marker == 0xDA || marker == 0xD9 || length < 2) return {};
        if (marker == 0xE1 && length - 2 > sizeof kExifId) {
            std::string exif(length - 2, '\0');
            if (!in.read(exif.data(), std::streamsize(exif.size()))) return {};
            if (exif.compare(0, sizeof kExifId, kExifId, sizeof kExifId) == 0) {
                SetUpright(exif);
                return exif;
            }
            // Another APP1 segment, such as XMP, was read whole, so the stream is already past it.
            continue;
        }
        if (!in.seekg(length - 2, std::ios::cur)) return {};
    }
    return {};
}

std::string WithExif(const std::string& jpeg, const std::string& exif)
{
    if (exif.empty() || exif.size() > kSegmentMax || jpeg.size() < 4 || uint8_t(jpeg[0]) != 0xFF ||
        uint8_t(jpeg[1]) != 0xD8)
        return jpeg;
    size_t at = 2;
    if (jpeg.size() >= 6 && uint8_t(jpeg[2]) == 0xFF && uint8_t(jpeg[3]) == 0xE0)
        at += 2 + (size_t(uint8_t(jpeg[4])) << 8 | uint8_t(jpeg[5]));
    if (at > jpeg.size()) return jpeg;
    // Example: a 1000-byte payload gives length 1002, written as 0x03 0xEA.
    const size_t length = exif.size() + 2;
    std::string segment = {char(0xFF), char(0xE1), char(length >> 8), char(length & 0xFF)};
    segment += exif;
    return jpeg.substr(0, at) + segment + jpeg.substr(at);
}

}  // namespace mediaeng::job
