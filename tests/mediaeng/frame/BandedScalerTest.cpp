// The banded conversion gives the bytes of one whole conversion into rows
// with room to spare, whatever the width and the destination's stride:
// libswscale's vector code writes past a row's end (into the next band's
// first row when the stride has no room) and leaves a row's last pixels
// unconverted when the stride has no room for its last block of pixels.
#include "mediaeng/av/AllocSeam.h"
#include "mediaeng/av/AvHandles.h"
#include "mediaeng/av/PaddedBuffer.h"
#include "mediaeng/frame/BandedScaler.h"
#include <gtest/gtest.h>
#include <cstring>
extern "C" {
#include <libavutil/imgutils.h>
}

namespace {

using mediaeng::av::CPaddedBuffer;

// A 4:2:0 picture with detail in every plane and more in the padding past
// each row, which libswscale's wide stores convert too.
struct Yuv {
    CPaddedBuffer planes[3];
    mediaeng::frame::PlaneSet set;
    Yuv(int w, int h)
    {
        for (int p = 0; p < 3; ++p) {
            const int pw = p ? (w + 1) / 2 : w, ph = p ? (h + 1) / 2 : h;
            const int stride = mediaeng::av::PaddedStride(pw + 64);
            EXPECT_TRUE(planes[p].Resize(size_t(stride) * size_t(ph)));
            for (int y = 0; y < ph; ++y)
                for (int x = 0; x < stride; ++x)
                    planes[p].data()[size_t(y) * size_t(stride) + size_t(x)] =
                        x < pw ? uint8_t(16 + (x * 7 + y * 3 + p * 50) % 220) : uint8_t(255 - p * 100);
            set.data[p] = planes[p].data();
            set.stride[p] = stride;
        }
    }
};

// Rows of 24-bit RGB padded to 4 bytes, as the RGB chain lays them out.
int DibStride(int w) { return (w * 3 + 3) & ~3; }

TEST(BandedScaler, YuvToRgbGivesTheBytesOfOneConversionAtEveryWidth)
{
    // 1920 fills its rows exactly; 1912 and 426 overrun a row by up to 24
    // bytes; 102 and 21 leave their last pixels out in rows padded to 4 bytes.
    for (int w : {1920, 1912, 1918, 426, 102, 21}) {
        SCOPED_TRACE(w);
        const int h = 1080;
        Yuv yuv(w, h);
        // The reference: one conversion into rows of whole blocks.
        const int roomy = mediaeng::av::PixelStride(w, 3);
        CPaddedBuffer whole;
        ASSERT_TRUE(whole.Resize(size_t(roomy) * h));
        mediaeng::av::SwsPtr sws(
            sws_getContext(w, h, AV_PIX_FMT_YUV420P, w, h, AV_PIX_FMT_BGR24, SWS_POINT, nullptr, nullptr, nullptr));
        ASSERT_TRUE(sws);
        uint8_t* wholeData[4] = {whole.data()};
        int wholeStride[4] = {roomy};
        sws_scale(sws.get(), yuv.set.data, yuv.set.stride, 0, h, wholeData, wholeStride);
        // Banded into rows padded to 4 bytes, as the RGB chain lays them out,
        // over a marker that shows any byte left unwritten.
        const int stride = DibStride(w);
        CPaddedBuffer banded;
        ASSERT_TRUE(banded.Resize(size_t(stride) * h));
        std::memset(banded.data(), 0xA5, banded.size());
        mediaeng::frame::PlaneSet dst;
        dst.data[0] = banded.data();
        dst.stride[0] = stride;
        ASSERT_TRUE(mediaeng::frame::ConvertInBands(yuv.set, AV_PIX_FMT_YUV420P, dst, AV_PIX_FMT_BGR24, w, h, SWS_POINT));
        int differentRows = 0;
        for (int y = 0; y < h; ++y) {
            const uint8_t* a = whole.data() + size_t(y) * size_t(roomy);
            const uint8_t* b = banded.data() + size_t(y) * size_t(stride);
            if (std::memcmp(a, b, size_t(w) * 3) == 0) continue;
            if (differentRows++ < 3) {
                size_t x = 0;
                while (a[x] == b[x]) ++x;
                ADD_FAILURE() << "row " << y << " differs from byte " << x;
            }
        }
        EXPECT_EQ(differentRows, 0);
    }
}

// A scale that fails (its working memory ran out) fails the conversion: the
// old rows left in the picture are not passed off as converted.
TEST(BandedScaler, AFailedScaleFailsTheConversion)
{
    constexpr int w = 320, h = 96;
    Yuv yuv(w, h);
    {
        CPaddedBuffer rgb;
        ASSERT_TRUE(rgb.Resize(size_t(mediaeng::av::PixelStride(w, 3)) * h));
        mediaeng::frame::PlaneSet dst;
        dst.data[0] = rgb.data();
        dst.stride[0] = mediaeng::av::PixelStride(w, 3);
        mediaeng::av::CAllocationFailure fail(mediaeng::av::AllocSite::Scale, 1);
        EXPECT_FALSE(mediaeng::frame::ConvertInBands(yuv.set, AV_PIX_FMT_YUV420P, dst, AV_PIX_FMT_BGR24, w, h,
                                                     SWS_POINT));
        EXPECT_TRUE(fail.Hit());
    }
    // The first strip's way into RGB, then its way back.
    for (int nth : {1, 2}) {
        SCOPED_TRACE(nth);
        Yuv out(w, h);
        mediaeng::av::CAllocationFailure fail(mediaeng::av::AllocSite::Scale, nth);
        EXPECT_FALSE(mediaeng::frame::EditAsRgbStrips(yuv.set, out.set, AV_PIX_FMT_YUV420P, w, h,
                                                      [](uint8_t*, int, int, int) {}));
        EXPECT_TRUE(fail.Hit());
    }
    // Unarmed, both convert.
    Yuv out(w, h);
    EXPECT_TRUE(mediaeng::frame::EditAsRgbStrips(yuv.set, out.set, AV_PIX_FMT_YUV420P, w, h,
                                                 [](uint8_t*, int, int, int) {}));
}

}  // namespace
