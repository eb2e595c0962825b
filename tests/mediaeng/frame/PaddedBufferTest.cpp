// Buffers that libswscale and the vector loops write: aligned rows with room
// past the last one. A write into that room lands in memory of the buffer's
// own (AddressSanitizer reports it otherwise; a Release build corrupts the
// heap and aborts at exit).
#include "mediaeng/av/PaddedBuffer.h"
#include "mediaeng/frame/BandedScaler.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace {

using mediaeng::av::CPaddedBuffer;
using mediaeng::av::kBufferAlign;
using mediaeng::av::kBufferPadding;

bool Aligned(const void* p) { return reinterpret_cast<std::uintptr_t>(p) % kBufferAlign == 0; }

TEST(PaddedBuffer, AlignedWithWritablePaddingAtEverySize)
{
    EXPECT_GE(kBufferPadding, size_t(AV_INPUT_BUFFER_PADDING_SIZE));
    CPaddedBuffer b;
    EXPECT_TRUE(b.empty());
    for (size_t size : {size_t(1), size_t(5760), size_t(5760) * 16, size_t(100), size_t(0)}) {
        SCOPED_TRACE(size);
        ASSERT_TRUE(b.Resize(size));
        ASSERT_NE(b.data(), nullptr);
        EXPECT_EQ(b.size(), size);
        EXPECT_TRUE(Aligned(b.data()));
        b.data()[size + kBufferPadding - 1] = 1;  // the last byte of the padding is ours
    }
}

TEST(PaddedBuffer, KeepsItsBytesWhenItShrinksAndMovesWhole)
{
    CPaddedBuffer b;
    ASSERT_TRUE(b.Resize(256));
    b.data()[10] = 42;
    const uint8_t* before = b.data();
    ASSERT_TRUE(b.Resize(64));
    EXPECT_EQ(b.data(), before);
    EXPECT_EQ(b.data()[10], 42);
    CPaddedBuffer moved(std::move(b));
    EXPECT_EQ(moved.data(), before);
    EXPECT_EQ(moved.size(), 64u);
    EXPECT_EQ(b.data(), nullptr);
    EXPECT_FALSE(b.Resize(SIZE_MAX));
    EXPECT_TRUE(b.empty());
}

TEST(PaddedBuffer, StridesAreWholeAlignedBlocks)
{
    struct Case {
        int bytes, stride;
    } cases[] = {{1, 64}, {63, 64}, {64, 64}, {306, 320}, {1920 * 3, 5760}, {1921 * 3, 5824}};
    for (const Case& c : cases) EXPECT_EQ(mediaeng::av::PaddedStride(c.bytes), c.stride) << c.bytes;
}

// Every strip EditAsRgbStrips hands its edit is a padded buffer: aligned rows
// with room for libswscale's last block of pixels, and the padding after the
// last row, whatever the width (1920 fills its 64-byte rows exactly; at 102
// and 2 the last block passes the last pixel).
TEST(PaddedBuffer, RgbStripsHaveAlignedRowsAndPaddingPastTheLastRow)
{
    for (int width : {1920, 102, 2}) {
        SCOPED_TRACE(width);
        const int height = 40;
        CPaddedBuffer planes[3];
        mediaeng::frame::PlaneSet yuv;
        for (int p = 0; p < 3; ++p) {
            const int stride = mediaeng::av::PaddedStride(p ? (width + 1) / 2 : width);
            ASSERT_TRUE(planes[p].Resize(size_t(stride) * size_t(p ? height / 2 : height)));
            std::fill_n(planes[p].data(), planes[p].size(), uint8_t(p ? 128 : 90));
            yuv.data[p] = planes[p].data();
            yuv.stride[p] = stride;
        }
        std::mutex m;
        std::vector<std::string> faults;
        const bool ok = mediaeng::frame::EditAsRgbStrips(yuv, yuv, AV_PIX_FMT_YUV420P, width, height,
                                                         [&](uint8_t* bgr, int stride, int w, int rows) {
            // A vector loop's last store may reach this far.
            bgr[size_t(stride) * size_t(rows - 1) + size_t(w) * 3 + kBufferPadding - 1] = 0;
            const int blocks = (w + mediaeng::av::kPixelBlock - 1) / mediaeng::av::kPixelBlock;
            if (!Aligned(bgr) || stride % int(kBufferAlign) != 0 || stride < blocks * mediaeng::av::kPixelBlock * 3) {
                std::lock_guard<std::mutex> lk(m);
                faults.push_back("stride " + std::to_string(stride));
            }
        });
        EXPECT_TRUE(ok);
        EXPECT_TRUE(faults.empty()) << faults.front();
        // Luma 90 in, luma 90 (within a step of rounding) back.
        EXPECT_NEAR(planes[0].data()[0], 90, 1);
        EXPECT_NEAR(planes[0].data()[size_t(yuv.stride[0]) * (height - 1) + size_t(width) - 1], 90, 1);
    }
}

}  // namespace
