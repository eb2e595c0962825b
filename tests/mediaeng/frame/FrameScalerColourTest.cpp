// The one scaler's colour rule: a picture decoded to RGB shows its colours
// in its own matrix and range whether it is scaled or not, and white stays
// full white.
#include "mediaeng/av/FrameScaler.h"
#include <gtest/gtest.h>
#include <tuple>
extern "C" {
#include <libavutil/pixdesc.h>
}

namespace {

using mediaeng::av::CFrameScaler;
using mediaeng::av::FramePtr;

// A flat picture of one colour, written by libswscale in matrix and range.
FramePtr FlatYuv(int w, int h, AVColorSpace matrix, bool full, const uint8_t rgb[3], bool tag)
{
    FramePtr f(av_frame_alloc());
    f->format = AV_PIX_FMT_YUV420P;
    f->width = w;
    f->height = h;
    // A failed allocation returns null, which the test's ASSERT_TRUE reports.
    if (av_frame_get_buffer(f.get(), 0) < 0) return nullptr;
    // The size is computed in size_t so that w * h * 3 cannot overflow int. Every pixel of the
    // packed RGB24 source gets the same three bytes.
    std::vector<uint8_t> src(size_t(w) * size_t(h) * 3);
    for (size_t i = 0; i < src.size(); i += 3) std::copy(rgb, rgb + 3, &src[i]);
    // Input and output are the same size with point sampling, so the only work done is converting
    // RGB to YUV420P. Accurate rounding keeps each sample as close to the colour as it can be.
    mediaeng::av::SwsPtr sws(sws_getContext(w, h, AV_PIX_FMT_RGB24, w, h, AV_PIX_FMT_YUV420P,
                                            SWS_POINT | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr, nullptr, nullptr));
    // Only BT709 picks the 709 coefficients; SMPTE170M and every other matrix get the 601 ones.
    const int* table = sws_getCoefficients(matrix == AVCOL_SPC_BT709 ? SWS_CS_ITU709 : SWS_CS_ITU601);
    // The RGB source is always full range, and the YUV side follows full. Brightness is 0, and 1
    // << 16 is 1.0 for contrast and saturation in 16.16 fixed point.
    sws_setColorspaceDetails(sws.get(), table, 1, table, full ? 1 : 0, 0, 1 << 16, 1 << 16);
    const uint8_t* planes[1] = {src.data()};
    const int stride[1] = {w * 3};
    sws_scale(sws.get(), planes, stride, 0, h, f->data, f->linesize);
    // An untagged frame keeps av_frame_alloc's unspecified colorspace and range, so the UntaggedHd
    // case passes only if the scaler reads BT.709 samples right without being told.
    if (tag) {
        f->colorspace = matrix;
        f->color_range = full ? AVCOL_RANGE_JPEG : AVCOL_RANGE_MPEG;
    }
    return f;
}

// The worst difference of any pixel of an RGB24 frame from rgb.
int WorstDifference(const AVFrame& f, const uint8_t rgb[3])
{
    int worst = 0;
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x)
            for (int c = 0; c < 3; ++c)
                worst = std::max(worst, std::abs(f.data[0][y * f.linesize[0] + x * 3 + c] - rgb[c]));
    return worst;
}

// Here matrix and full say how the samples were written, and tagged says whether the frame also
// carries them.
struct Picture {
    const char* name;
    int w, h;
    AVColorSpace matrix;  // the samples'
    bool full, tagged;
};

class FrameScalerColours : public ::testing::TestWithParam<std::tuple<Picture, int, int>> {};

TEST_P(FrameScalerColours, ShowTheSourceColoursScaledOrNot)
{
    const auto& [p, divisor, flags] = GetParam();
    static const uint8_t colours[][3] = {{255, 255, 255}, {200, 40, 40}, {40, 200, 40}, {40, 40, 200}, {0, 0, 0}};
    for (const auto& colour : colours) {
        const FramePtr src = FlatYuv(p.w, p.h, p.matrix, p.full, colour, p.tagged);
        ASSERT_TRUE(src);
        FramePtr rgb(av_frame_alloc());
        rgb->format = AV_PIX_FMT_RGB24;
        // For example, Hd709 halved gives 1280 / 2 by 720 / 2, which is 640 x 360.
        rgb->width = p.w / divisor;
        rgb->height = p.h / divisor;
        ASSERT_GE(av_frame_get_buffer(rgb.get(), 0), 0);
        CFrameScaler scaler;
        ASSERT_TRUE(scaler.Scale(*src, *rgb, flags));
        // White is the only colour in the list that starts with 255.
        const bool white = colour[0] == 255;
        // White must come back exact; every other colour may be off by up to 3 steps from rounding
        // through YUV.
        EXPECT_LE(WorstDifference(*rgb, colour), white ? 0 : 3)
            << int(colour[0]) << "," << int(colour[1]) << "," << int(colour[2]);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, FrameScalerColours,
    ::testing::Combine(::testing::Values(Picture{"Sd601", 320, 240, AVCOL_SPC_SMPTE170M, false, true},
                                         Picture{"Hd709", 1280, 720, AVCOL_SPC_BT709, false, true},
                                         Picture{"UntaggedHd", 1280, 720, AVCOL_SPC_BT709, false, false},
                                         Picture{"FullRange", 320, 240, AVCOL_SPC_SMPTE170M, true, true}),
                       ::testing::Values(1, 2), ::testing::Values(int(SWS_BILINEAR), int(SWS_BICUBIC))),
    [](const auto& i) {
        // The test names look like "Hd709HalvedBicubic".
        return std::string(std::get<0>(i.param).name) + (std::get<1>(i.param) == 1 ? "SameSize" : "Halved") +
               (std::get<2>(i.param) == SWS_BILINEAR ? "Bilinear" : "Bicubic");
    });

}  // namespace
