// Every software scale reads a picture's colours the same way: a YUV picture
// shows the same colours through the preview's packed scaler and through the
// frame scaler, scaled or not; a scaled YUV picture keeps its matrix and says
// its range; white stays 255; and a scale that does not write the whole
// picture is an error.
#include "mediaeng/av/FrameScaler.h"
#include "mediaeng/av/ScaleRows.h"
#include "mediaeng/frame/SwsScaler.h"
#include <algorithm>
#include <gtest/gtest.h>
#include <vector>
extern "C" {
#include <libswscale/swscale.h>
}

namespace {

using mediaeng::av::CFrameScaler;
using mediaeng::av::FramePtr;

const uint8_t kPatches[][3] = {{255, 255, 255}, {200, 40, 40}, {40, 200, 40}, {40, 40, 200}, {16, 16, 16}};

// A flat YUV420P picture of one colour written in matrix and range, untagged.
FramePtr FlatPicture(int w, int h, AVColorSpace matrix, bool full, const uint8_t rgb[3])
{
    FramePtr f(av_frame_alloc());
    f->format = AV_PIX_FMT_YUV420P;
    f->width = w;
    f->height = h;
    if (av_frame_get_buffer(f.get(), 0) < 0) return nullptr;
    std::vector<uint8_t> src(size_t(w) * size_t(h) * 3);
    for (size_t i = 0; i < src.size(); i += 3) std::copy(rgb, rgb + 3, &src[i]);
    mediaeng::av::SwsPtr sws(sws_getContext(w, h, AV_PIX_FMT_RGB24, w, h, AV_PIX_FMT_YUV420P,
                                            SWS_POINT | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr, nullptr, nullptr));
    const int* table = sws_getCoefficients(matrix == AVCOL_SPC_BT709 ? SWS_CS_ITU709 : SWS_CS_ITU601);
    sws_setColorspaceDetails(sws.get(), table, 1, table, full ? 1 : 0, 0, 1 << 16, 1 << 16);
    const uint8_t* planes[1] = {src.data()};
    const int stride[1] = {w * 3};
    if (sws_scale(sws.get(), planes, stride, 0, h, f->data, f->linesize) != h) return nullptr;
    return f;
}

// The worst difference of any pixel of packed 3-byte rows from rgb, read in
// the given byte order (2, 1, 0 for BGR).
int Worst(const uint8_t* top, std::ptrdiff_t stride, int w, int h, const uint8_t rgb[3], const int order[3])
{
    int worst = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                worst = std::max(worst, std::abs(top[y * stride + x * 3 + order[c]] - rgb[c]));
    return worst;
}

// The picture as RGB24 of w x h through the frame scaler.
FramePtr ToRgb(const AVFrame& src, int w, int h)
{
    FramePtr rgb(av_frame_alloc());
    rgb->format = AV_PIX_FMT_RGB24;
    rgb->width = w;
    rgb->height = h;
    if (av_frame_get_buffer(rgb.get(), 0) < 0) return nullptr;
    CFrameScaler scaler;
    return scaler.Scale(src, *rgb, SWS_BICUBIC) ? std::move(rgb) : nullptr;
}

struct Shape {
    const char* name;
    int w, h;
    AVColorSpace matrix;  // the usual one for the size: an untagged picture is read in it
};

const Shape kShapes[] = {{"Hd709", 1280, 720, AVCOL_SPC_BT709}, {"Sd601", 320, 240, AVCOL_SPC_SMPTE170M}};

TEST(OneScaler, UntaggedYuvShowsTheSameColoursThroughEveryScalerScaledOrNot)
{
    static const int kRgb[3] = {0, 1, 2}, kBgr[3] = {2, 1, 0};
    for (const Shape& s : kShapes) {
        for (const auto& patch : kPatches) {
            SCOPED_TRACE(::testing::Message() << s.name << " " << int(patch[0]) << "," << int(patch[1]) << ","
                                              << int(patch[2]));
            const FramePtr yuv = FlatPicture(s.w, s.h, s.matrix, false, patch);
            ASSERT_TRUE(yuv);
            const bool white = patch[0] == 255;
            const int allowed = white ? 0 : 3;
            // The preview's packed scaler reads a frame record of I420.
            std::vector<BYTE> record(size_t(s.w) * size_t(s.h) * 3 / 2);
            for (int y = 0; y < s.h; ++y) std::copy_n(yuv->data[0] + y * yuv->linesize[0], s.w, &record[size_t(y * s.w)]);
            for (int p = 1; p < 3; ++p)
                for (int y = 0; y < s.h / 2; ++y)
                    std::copy_n(yuv->data[p] + y * yuv->linesize[p], s.w / 2,
                                &record[size_t(s.w * s.h) + size_t(p - 1) * size_t(s.w * s.h / 4) + size_t(y * s.w / 2)]);
            mediaeng::frame::FrameIn in;
            in.hdr.biWidth = s.w;
            in.hdr.biHeight = -s.h;
            in.format = mediaeng::frame::PixelFormat::I420;
            in.hasData = true;
            in.data = record.data();
            in.cbData = DWORD(record.size());
            for (int divisor : {1, 2}) {
                SCOPED_TRACE(divisor == 1 ? "same size" : "halved");
                const int w = s.w / divisor, h = s.h / divisor;
                std::vector<BYTE> shown(size_t(w) * size_t(h) * 3);
                const mediaeng::frame::PixelView dst{shown.data(), std::ptrdiff_t(w) * 3, w, h, 3};
                mediaeng::frame::CSwsScaler packed;
                ASSERT_EQ(S_OK, packed.Scale(in, nullptr, dst, SWS_BILINEAR));
                EXPECT_LE(Worst(shown.data(), dst.stride, w, h, patch, kBgr), allowed) << "packed scaler";
                const FramePtr rgb = ToRgb(*yuv, w, h);
                ASSERT_TRUE(rgb);
                EXPECT_LE(Worst(rgb->data[0], rgb->linesize[0], w, h, patch, kRgb), allowed) << "frame scaler";
            }
        }
    }
}

// YUV scaled into YUV stays in its matrix (BT.709 is not re-coded as
// BT.601) and is written in its format's range, which the frame says.
TEST(OneScaler, ScaledYuvKeepsItsMatrixAndSaysItsRange)
{
    struct Source {
        const char* name;
        int w, h;
        AVColorSpace matrix;
        bool full;
    } sources[] = {{"Hd709", 1280, 720, AVCOL_SPC_BT709, false}, {"FullRange601", 320, 240, AVCOL_SPC_SMPTE170M, true}};
    static const int kRgb[3] = {0, 1, 2};
    for (const Source& s : sources) {
        for (AVPixelFormat format : {AV_PIX_FMT_YUV420P, AV_PIX_FMT_YUVJ420P}) {
            for (const auto& patch : kPatches) {
                SCOPED_TRACE(::testing::Message() << s.name << " into " << (format == AV_PIX_FMT_YUVJ420P ? "full" : "limited")
                                                  << " " << int(patch[0]) << "," << int(patch[1]) << "," << int(patch[2]));
                FramePtr src = FlatPicture(s.w, s.h, s.matrix, s.full, patch);
                ASSERT_TRUE(src);
                src->colorspace = s.matrix;
                src->color_range = s.full ? AVCOL_RANGE_JPEG : AVCOL_RANGE_MPEG;
                FramePtr half(av_frame_alloc());
                half->format = format;
                half->width = s.w / 2;
                half->height = s.h / 2;
                ASSERT_GE(av_frame_get_buffer(half.get(), 0), 0);
                CFrameScaler scaler;
                ASSERT_TRUE(scaler.Scale(*src, *half, SWS_BICUBIC));
                EXPECT_EQ(s.matrix, half->colorspace);
                EXPECT_EQ(format == AV_PIX_FMT_YUVJ420P ? AVCOL_RANGE_JPEG : AVCOL_RANGE_MPEG, half->color_range);
                const FramePtr rgb = ToRgb(*half, half->width, half->height);
                ASSERT_TRUE(rgb);
                EXPECT_LE(Worst(rgb->data[0], rgb->linesize[0], rgb->width, rgb->height, patch, kRgb),
                          patch[0] == 255 ? 0 : 4);
            }
        }
    }
}

// Rows handed short of the whole picture leave destination rows unwritten:
// the scale fails rather than pass the old rows off as the new picture.
TEST(OneScaler, APartialScaleIsAnError)
{
    constexpr int w = 64, h = 48;
    const uint8_t grey[3] = {128, 128, 128};
    const FramePtr src = FlatPicture(w, h, AVCOL_SPC_SMPTE170M, false, grey);
    ASSERT_TRUE(src);
    for (int dh : {h, h / 2, h * 2}) {
        SCOPED_TRACE(dh);
        mediaeng::av::SwsPtr sws = mediaeng::av::MakeScaler(
            mediaeng::av::ShapeOf(*src, AV_PIX_FMT_BGR24, w, dh, SWS_BILINEAR));
        ASSERT_TRUE(sws);
        std::vector<uint8_t> out(size_t(w) * 3 * size_t(dh) + 64);
        uint8_t* dst[4] = {out.data()};
        const int dstStride[4] = {w * 3};
        EXPECT_FALSE(mediaeng::av::ScaleRows(sws.get(), src->data, src->linesize, h / 2, dst, dstStride, dh));

        mediaeng::av::SourceSlice top, bottom;
        for (int p = 0; p < 3; ++p) {
            top.planes[p] = src->data[p];
            top.strides[p] = bottom.strides[p] = src->linesize[p];
            bottom.planes[p] = src->data[p] + (p ? h / 4 : h / 2) * src->linesize[p];
        }
        top.rows = bottom.rows = h / 2;
        EXPECT_FALSE(mediaeng::av::ScaleSlices(sws.get(), &top, 1, dst, dstStride, dh)) << "the top half alone";
        const mediaeng::av::SourceSlice both[] = {top, bottom};
        EXPECT_TRUE(mediaeng::av::ScaleSlices(sws.get(), both, 2, dst, dstStride, dh)) << "the whole picture";
    }
}

}  // namespace
