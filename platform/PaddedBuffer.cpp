/*
 * Owns aligned, padded byte buffers and works out row strides for image rows kept in them. Resize
 * is the only place that allocates. It frees the old block first and allocates size plus
 * kBufferPadding on a kBufferAlign boundary, and Free hands the block back with the same
 * alignment. Assign and the move operations build on those two methods, and a moved-from buffer is
 * left empty.
 */
#include "platform/PaddedBuffer.h"
#include <cstring>
#include <new>
#include <utility>

// Example: 100 bytes per row with an alignment of 64 gives (100 + 63) / 64 * 64 = 128.
int PaddedStride(int bytesPerRow)
{
    const int align = static_cast<int>(kBufferAlign);
    return (bytesPerRow + align - 1) / align * align;
}

// Example: width 100 and 3 bytes per pixel round up to 112 pixels, which is 336 bytes, and that
// pads to 384.
int PixelStride(int width, int bytesPerPixel)
{
    return PaddedStride((width + kPixelBlock - 1) / kPixelBlock * kPixelBlock * bytesPerPixel);
}

CPaddedBuffer::~CPaddedBuffer() { Free(); }

CPaddedBuffer::CPaddedBuffer(CPaddedBuffer&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)),
      m_size(std::exchange(other.m_size, 0)),
      m_capacity(std::exchange(other.m_capacity, 0))
{
}

CPaddedBuffer& CPaddedBuffer::operator=(CPaddedBuffer&& other) noexcept
{
    if (this != &other) {
        Free();
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
        m_capacity = std::exchange(other.m_capacity, 0);
    }
    return *this;
}

void CPaddedBuffer::Free()
{
    if (m_data) ::operator delete(m_data, std::align_val_t{kBufferAlign});
    m_data = nullptr;
    m_size = m_capacity = 0;
}

bool CPaddedBuffer::Assign(const void* bytes, std::size_t size)
{
    if (!Resize(size)) return false;
    if (bytes && size) std::memcpy(m_data, bytes, size);
    return true;
}

bool CPaddedBuffer::Resize(std::size_t size)
{
    // A buffer that has never been allocated takes the allocating path even for size 0, so data()
    // then points at a padded block.
    if (size <= m_capacity && m_data) {
        m_size = size;
        return true;
    }
    Free();
    // Stops size plus the padding from wrapping round; the buffer is already empty here.
    if (size > SIZE_MAX - kBufferPadding) return false;
    m_data = static_cast<uint8_t*>(::operator new(size + kBufferPadding, std::align_val_t{kBufferAlign}, std::nothrow));
    if (!m_data) return false;
    // Only the padding is zeroed; the size bytes before it are left for the caller to fill.
    std::memset(m_data + size, 0, kBufferPadding);
    m_size = m_capacity = size;
    return true;
}
