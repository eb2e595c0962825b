// The preview's picture: every pixel of every row converted, whatever the
// width (libswscale's vector code leaves a row's last pixels out when the
// row's stride has no room for its last block of pixels); a transparent
// picture shown over white, as a picture output shows it.
#include "mediaeng/av/AvHandles.h"
#include "mediaeng/playback/PlaybackPicture.h"
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>

namespace {

using mediaeng::av::FramePtr;

// A grey 4:2:0 picture: luma 126 is RGB 128 in limited range.
FramePtr GreyPicture(int w, int h)
{
    FramePtr f = mediaeng::av::MakeFrame();
    f->width = w;
    f->height = h;
    f->format = AV_PIX_FMT_YUV420P;
    if (av_frame_get_buffer(f.get(), 0) < 0) return nullptr;
    for (int p = 0; p < 3; ++p)
        for (int y = 0; y < (p ? (h + 1) / 2 : h); ++y)
            std::fill_n(f->data[p] + static_cast<std::ptrdiff_t>(y) * f->linesize[p], f->linesize[p], uint8_t(p ? 128 : 126));
    return f;
}

TEST(PlaybackPicture, EveryPixelOfEveryRowIsConvertedAtAnyWidth)
{
    for (int w : {1920, 1366, 102, 21}) {
        SCOPED_TRACE(w);
        const int h = 6;
        const FramePtr f = GreyPicture(w, h);
        ASSERT_TRUE(f);
        mediaeng::playback::CPlaybackPicture picture;
        ASSERT_EQ(picture.Convert(f.get()), S_OK);
        const int stride = (w * 3 + 3) & ~3;
        ASSERT_GE(picture.DataSize(), DWORD(stride * h));
        int off = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w * 3; ++x) off += std::abs(int(picture.Data()[size_t(y) * size_t(stride) + size_t(x)]) - 128) > 2;
        EXPECT_EQ(off, 0);
    }
}

// Magenta stored under clear pixels, red half clear, blue opaque: white,
// pink and blue, never the colour under the clear pixels.
TEST(PlaybackPicture, ATransparentPictureShowsOverWhite)
{
    FramePtr f = mediaeng::av::MakeFrame();
    f->width = 3;
    f->height = 2;
    f->format = AV_PIX_FMT_RGBA;
    ASSERT_GE(av_frame_get_buffer(f.get(), 0), 0);
    const uint8_t rgba[3][4] = {{255, 0, 255, 0}, {255, 0, 0, 128}, {0, 0, 255, 255}};
    for (int y = 0; y < 2; ++y) std::memcpy(f->data[0] + y * f->linesize[0], rgba, sizeof rgba);
    mediaeng::playback::CPlaybackPicture picture;
    ASSERT_EQ(picture.Convert(f.get()), S_OK);
    const uint8_t shownBgr[3][3] = {{255, 255, 255}, {127, 127, 255}, {255, 0, 0}};
    for (int x = 0; x < 3; ++x)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(int(picture.Data()[x * 3 + c]), int(shownBgr[x][c]), 2) << "pixel " << x << " channel " << c;
}

}  // namespace
