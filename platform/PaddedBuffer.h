#pragma once
// Memory that libswscale, libavutil's image functions or our vector loops
// write into or read from. Their wide stores may pass a row's last pixel and
// the buffer's last byte (libswscale's packed RGB output by up to a few dozen
// bytes), and FFmpeg's readers may read as far past the end. So every such
// buffer starts on a kBufferAlign boundary and ends kBufferPadding bytes
// after what it was asked for; rows laid out in one take PaddedStride or
// PixelStride. Here, below the engine, so that the pictures the model and the
// player hand to it are held the same way.
#include <cstddef>
#include <cstdint>

// Whole AVX-512 vectors and cache lines.
inline constexpr std::size_t kBufferAlign = 64;
// FFmpeg's documented padding (AV_INPUT_BUFFER_PADDING_SIZE, checked against
// it in mediaeng/av/PaddedBuffer.h), and never less than one aligned block.
inline constexpr std::size_t kBufferPadding = 64;

// bytesPerRow rounded up to kBufferAlign.
int PaddedStride(int bytesPerRow);

// libswscale's vector code converts whole blocks of pixels; when a row's
// stride has no room for the last whole block it leaves the row's last
// pixels unconverted. The stride of a row of width pixels that always has
// that room: whole blocks of kPixelBlock pixels, then PaddedStride.
inline constexpr int kPixelBlock = 16;
int PixelStride(int width, int bytesPerPixel);

// An owning buffer: aligned, padded, its padding zeroed when it is allocated
// (FFmpeg's readers see zeros past the end, not leftovers).
class CPaddedBuffer {
public:
    CPaddedBuffer() = default;
    ~CPaddedBuffer();
    CPaddedBuffer(CPaddedBuffer&& other) noexcept;
    CPaddedBuffer& operator=(CPaddedBuffer&& other) noexcept;
    CPaddedBuffer(const CPaddedBuffer&) = delete;
    CPaddedBuffer& operator=(const CPaddedBuffer&) = delete;

    // Room for size bytes and the padding after them. Keeps the memory (and
    // its bytes) when it is big enough; a larger size takes new memory and
    // drops the old bytes. False, with the buffer left empty, when out of memory.
    bool Resize(std::size_t size);
    // Resize to size, then a copy of the bytes (none when bytes is null).
    bool Assign(const void* bytes, std::size_t size);

    uint8_t* data() { return m_data; }
    const uint8_t* data() const { return m_data; }
    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }

private:
    void Free();

    uint8_t* m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;  // without the padding
};
