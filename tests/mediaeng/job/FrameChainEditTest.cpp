// The conversion's edit step: pictures edited where they are in the decoder's
// YUV agree with the same edits made in RGB, come out as announced, and never
// touch the decoder's own picture.
#include "mediaeng/job/encode/FrameChainEdit.h"
#include "engine/EditChainRunner.h"
#include "../frame/TestFrames.h"
#include <functional>
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <cmath>
#include <cstdlib>
#include <vector>
extern "C" {
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace {

using mediaeng_test_frame = mediaeng::av::FramePtr;

mediaeng::av::FramePtr Converted(const AVFrame* f, AVPixelFormat fmt);

// Levels the YUV route may lie from the RGB route once both went through
// 4:2:0: where the colour cells stay whole (the cut edges) only each route's
// rounding through limited-range 8 bits, raised by the filters' slopes
// (4 measured, 6 with levels 20 to 230); where a blur, a fill or a mark's anti-aliased edge
// makes colour change inside a 2 x 2 block, 4:2:0 halves it one way on one
// route and another way on the other (8 to 9 measured).
constexpr int kCutTolerance = 6;
constexpr int kBoxTolerance = 9;

mediaeng::av::FramePtr Converted(const AVFrame* f, AVPixelFormat fmt);

// A BGR picture whose pixels paint(x, y, bgr) gives, in fmt.
mediaeng::av::FramePtr Painted(int w, int h, AVPixelFormat fmt, const std::function<void(int, int, uint8_t*)>& paint)
{
    mediaeng::av::FramePtr rgb = mediaeng::av::MakeFrame();
    rgb->format = AV_PIX_FMT_BGR24;
    rgb->width = w;
    rgb->height = h;
    EXPECT_GE(av_frame_get_buffer(rgb.get(), 0), 0);
    for (int y = 0; y < h; ++y) {
        uint8_t* p = rgb->data[0] + y * rgb->linesize[0];
        for (int x = 0; x < w; ++x, p += 3)
            paint(x, y, p);
    }
    return fmt == AV_PIX_FMT_BGR24 ? std::move(rgb) : Converted(rgb.get(), fmt);
}

// A busy picture: gradients, waves and saturated colour bars.
mediaeng::av::FramePtr MakePicture(int w, int h, AVPixelFormat fmt)
{
    return Painted(w, h, fmt, [w, h](int x, int y, uint8_t* p) {
        const bool bar = y > h * 3 / 4;
        p[0] = uint8_t(bar ? (x / 16 % 2) * 255 : (x * 255) / w);
        p[1] = uint8_t(bar ? 40 : (y * 255) / h);
        p[2] = uint8_t(bar ? 220 : 128 + 100 * std::sin(x / 7.0) * std::cos(y / 5.0));
    });
}

mediaeng::av::FramePtr Ref(const AVFrame* f)
{
    mediaeng::av::FramePtr r = mediaeng::av::MakeFrame();
    av_frame_ref(r.get(), f);
    return r;
}

// The picture in another pixel format, converted as the edit step would.
mediaeng::av::FramePtr Converted(const AVFrame* f, AVPixelFormat fmt)
{
    mediaeng::av::FramePtr out = mediaeng::av::MakeFrame();
    out->format = fmt;
    out->width = f->width;
    out->height = f->height;
    EXPECT_GE(av_frame_get_buffer(out.get(), 0), 0);
    mediaeng::av::SwsPtr sws(sws_getContext(f->width, f->height, AVPixelFormat(f->format), f->width, f->height, fmt,
                                            SWS_POINT, nullptr, nullptr, nullptr));
    sws_scale(sws.get(), f->data, f->linesize, 0, f->height, out->data, out->linesize);
    return out;
}

mediaeng::av::FramePtr ToBgr(const AVFrame* f)
{
    return f->format == AV_PIX_FMT_BGR24 ? Ref(f) : Converted(f, AV_PIX_FMT_BGR24);
}

// What the encoder would make of an RGB result: the same picture in 4:2:0.
mediaeng::av::FramePtr AsEncoded(const AVFrame* f)
{
    return ToBgr(Converted(f, AV_PIX_FMT_YUV420P).get());
}

double MeanDifference(const AVFrame* a, const AVFrame* b)
{
    double sum = 0;
    for (int y = 0; y < a->height; ++y)
        for (int x = 0; x < a->width * 3; ++x)
            sum += std::abs(a->data[0][y * a->linesize[0] + x] - b->data[0][y * b->linesize[0] + x]);
    return sum / (double(a->width) * a->height * 3);
}

std::vector<uint8_t> Planes(const AVFrame* f)
{
    std::vector<uint8_t> bytes(size_t(av_image_get_buffer_size(AVPixelFormat(f->format), f->width, f->height, 1)));
    av_image_copy_to_buffer(bytes.data(), int(bytes.size()), f->data, f->linesize, AVPixelFormat(f->format),
                            f->width, f->height, 1);
    return bytes;
}

// A picture with detail everywhere: 4-pixel cells alternating light and
// dark, in a colour of their own in each quarter. Cells start on even pixels,
// so 4:2:0 holds them without loss and what the routes do shows alone.
mediaeng::av::FramePtr MakeChecker(int w, int h, AVPixelFormat fmt)
{
    static constexpr uint8_t kColours[4][3] = {{60, 80, 200}, {90, 190, 60}, {210, 90, 70}, {70, 200, 210}};  // BGR
    return Painted(w, h, fmt, [w, h](int x, int y, uint8_t* p) {
        const uint8_t* c = kColours[(y >= h / 2) * 2 + (x >= w / 2)];
        const bool light = (x / 4 + y / 4) % 2 == 0;
        for (int i = 0; i < 3; ++i) p[i] = uint8_t(light ? c[i] : c[i] / 4);
    });
}

// The preview runner's picture of a BGR source at the output's own size
// (scale 1), marks drawn; the marks' rectangles come back in pixels.
mediaeng::av::FramePtr PreviewAtFullSize(const AVFrame* bgr, const EditChain& chain, std::vector<RECT>& marks)
{
    std::vector<uint32_t> pixels;
    for (int y = 0; y < bgr->height; ++y)
        for (int x = 0; x < bgr->width; ++x) {
            const uint8_t* p = bgr->data[0] + y * bgr->linesize[0] + x * 3;
            pixels.push_back(uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]);
        }
    TestFrame source(bgr->width, bgr->height, pixels);
    int w = bgr->width, h = bgr->height;
    AVPixelFormat fmt = AV_PIX_FMT_BGR24;
    mediaeng::job::MakeEditStage(chain)->OutputFormat(w, h, fmt);
    CEditChainRunner runner(CEditChainRunner::Use::Preview);
    runner.SetChain(chain);
    FRAME_RECORD shown{};
    if (FAILED(runner.ShowSized(source.rec, w, h, shown))) return nullptr;
    if (FAILED(runner.FinishShown(shown, RECT{0, 0, w, h}, 1.0))) return nullptr;
    for (const WATERMARK_RECORD& m : runner.MarkRecords()) marks.push_back(m.rc);
    mediaeng::av::FramePtr out = mediaeng::av::MakeFrame();
    out->format = AV_PIX_FMT_BGR24;
    out->width = WidthOf(shown);
    out->height = HeightOf(shown);
    EXPECT_GE(av_frame_get_buffer(out.get(), 0), 0);
    for (int y = 0; y < out->height; ++y)
        for (int x = 0; x < out->width; ++x) {
            const uint32_t c = PixelAt(shown, x, y);
            uint8_t* p = out->data[0] + y * out->linesize[0] + x * 3;
            p[0] = uint8_t(c), p[1] = uint8_t(c >> 8), p[2] = uint8_t(c >> 16);
        }
    return out;
}

// The largest difference of one colour level inside rc (clipped to the
// pictures, both BGR24 of one size).
int WorstDifference(const AVFrame* a, const AVFrame* b, const RECT& rc)
{
    int worst = 0;
    for (int y = std::max<int>(rc.top, 0); y < std::min<int>(rc.bottom, a->height); ++y)
        for (int x = std::max<int>(rc.left, 0) * 3; x < std::min<int>(rc.right, a->width) * 3; ++x)
            worst = std::max(worst, std::abs(a->data[0][y * a->linesize[0] + x] - b->data[0][y * b->linesize[0] + x]));
    return worst;
}

struct Region {
    std::string what;
    RECT rc;
    int yuvTolerance;
};

// Where the chain's edits land on its w x h result, with what the 4:2:0
// round trip may change there.
std::vector<Region> EditedRegions(const EditChain& s, const std::vector<RECT>& marks, int w, int h)
{
    std::vector<Region> regions{{"whole picture", RECT{0, 0, w, h}, kBoxTolerance}};
    if (s.HasCrop()) {
        constexpr int kBand = 3;
        regions.push_back({"left cut", RECT{0, 0, kBand, h}, kCutTolerance});
        regions.push_back({"right cut", RECT{w - kBand, 0, w, h}, kCutTolerance});
        regions.push_back({"top cut", RECT{0, 0, w, kBand}, kCutTolerance});
        regions.push_back({"bottom cut", RECT{0, h - kBand, w, h}, kCutTolerance});
    }
    if (s.Erases()) {
        const tag_ERASEPARAM& e = s.eraser;
        regions.push_back({"eraser box", RECT{e.nLeft, e.nTop, e.nRight, e.nBottom}, kBoxTolerance});
    }
    for (size_t i = 0; i < marks.size(); ++i)
        regions.push_back({"watermark " + std::to_string(i), marks[i], kBoxTolerance});
    return regions;
}

EditChain TypicalEdits()
{
    EditChain s;
    s.crop = RECT{8, 6, 10, 4};
    s.eraser.nType = ERASER_BLUR;
    s.eraser.nLeft = 40;
    s.eraser.nRight = 90;
    s.eraser.nTop = 20;
    s.eraser.nBottom = 50;
    s.eraser.nStrength = 6;
    s.filters.brightness = 5;
    s.filters.contrast = 13;
    return s;
}

void AddText(EditChain& s)
{
    WatermarkItemDesc text;
    text.kind = WATERMARK_TEXT;
    text.text = L"Sample";
    text.fontName = L"DejaVu Sans";
    text.fontSize = 28;
    text.color = RGB(255, 240, 0);
    text.stroke.enabled = 1;
    text.stroke.color = RGB(0, 0, 160);
    text.posType = 6;
    text.posX = 10;
    text.posY = 10;
    s.watermarks = {{nullptr, text}};
}

}  // namespace

// The same edits on the decoder's YUV picture, on its RGB copy and in the
// preview's runner give the same picture, of the size the step announced,
// pixel by pixel inside each region an edit touches: the eraser's box, each
// watermark's rectangle, the bands along the cut edges, and the whole
// picture for the filters. The picture has detail in every cell, so an edit
// made in another order (a curve before a blur's mean) shows where a mean
// over the picture would hide it.
TEST(FrameChainEdit, RoutesAgreeInsideEachEditedRegion)
{
    struct Case {
        const char* what;
        void (*edit)(EditChain&);
        int tolerance = 0;  // when the measures above do not hold, why is told with the case
    } cases[] = {
        {"crop, blur, brightness and contrast", [](EditChain&) {}},
        {"odd crop", [](EditChain& s) { s.crop = RECT{3, 5, 1, 7}; }},
        {"pixelate", [](EditChain& s) { s.eraser.nType = ERASER_PIXELATE; }},
        {"fill", [](EditChain& s) { s.eraser.nType = ERASER_FILL; }},
        {"darker", [](EditChain& s) { s.filters.brightness = -30; }},
        // Strong straight curves push luma or chroma of the darkest and the
        // most colourful cells past what a byte holds.
        {"strong contrast", [](EditChain& s) { s.filters.contrast = 45; }},
        {"much brighter", [](EditChain& s) { s.filters.brightness = 70; }},
        {"much darker", [](EditChain& s) { s.filters.brightness = -70; }},
        // A slope of 3 raises each route's rounding on its way (10 measured).
        {"narrow levels", [](EditChain& s) {
             s.filters.levelMin[0] = s.filters.levelMin[1] = s.filters.levelMin[2] = 70;
             s.filters.levelMax[0] = s.filters.levelMax[1] = s.filters.levelMax[2] = 170;
         }, 10},
        {"most saturated alone", [](EditChain& s) {
             s.filters = FrameFilterSettings{};
             s.filters.saturation = 100;
         }},
        {"text watermark", [](EditChain& s) { AddText(s); }},
        {"text over the erased box", [](EditChain& s) {
             AddText(s);
             s.eraser = tag_ERASEPARAM{ERASER_BLUR, 0, 160, 0, 120, 16, 8};
         }, kBoxTolerance},  // the box is the whole picture, its cut edges too
        // Straight curves and saturation as plane tables.
        {"less saturated alone", [](EditChain& s) {
             s.filters = FrameFilterSettings{};
             s.filters.saturation = -60;
         }},
        {"more saturated alone", [](EditChain& s) {
             s.filters = FrameFilterSettings{};
             s.filters.saturation = 40;
         }},
        {"negative", [](EditChain& s) { s.filters.negative = 1; }},
        {"levels without a midtone", [](EditChain& s) {
             s.filters.levelMin[0] = s.filters.levelMin[1] = s.filters.levelMin[2] = 20;
             s.filters.levelMax[0] = s.filters.levelMax[1] = s.filters.levelMax[2] = 230;
         }},
        // Other per-pixel filters through RGB a strip at a time (greyscale,
        // and saturation when a curve comes first).
        {"greyscale alone", [](EditChain& s) {
             s.filters = FrameFilterSettings{};
             s.filters.grayscale = 1;
         }},
        {"greyscale", [](EditChain& s) { s.filters.grayscale = 1; }},
        {"less saturated", [](EditChain& s) { s.filters.saturation = -60; }},
        {"more saturated", [](EditChain& s) { s.filters.saturation = 40; }},
        {"gamma", [](EditChain& s) { s.filters.gamma = 40; }},
        {"levels with a midtone", [](EditChain& s) {
             s.filters.levelMin[0] = s.filters.levelMin[1] = s.filters.levelMin[2] = 10;
             s.filters.levelMiddle[0] = s.filters.levelMiddle[1] = s.filters.levelMiddle[2] = 1.6;
         }},
        {"hue", [](EditChain& s) { s.filters.hue = 60; }},
        {"colour balance", [](EditChain& s) {
             s.filters.balanceRed = 40;
             s.filters.preserveLuminosity = 1;
         }},
        {"red channel", [](EditChain& s) { s.filters.red = 50; }},
        // Curves that are no straight lines with each kind of eraser: the
        // eraser sees the picture as it came on every route.
        {"gamma and blur", [](EditChain& s) { s.filters.gamma = 60; }},
        // Gamma's steep foot raises the rounding of the fill's colour (13 measured).
        {"gamma and fill", [](EditChain& s) {
             s.filters.gamma = 60;
             s.eraser.nType = ERASER_FILL;
         }, 14},
        {"gamma and pixelate", [](EditChain& s) {
             s.filters.gamma = 60;
             s.eraser.nType = ERASER_PIXELATE;
         }},
        {"midtone and pixelate", [](EditChain& s) {
             s.filters.levelMiddle[0] = s.filters.levelMiddle[1] = s.filters.levelMiddle[2] = 2.0;
             s.eraser.nType = ERASER_PIXELATE;
         }},
        {"hue and fill", [](EditChain& s) {
             s.filters.hue = 90;
             s.eraser.nType = ERASER_FILL;
         }},
        {"greyscale and blur", [](EditChain& s) { s.filters.grayscale = 1; }},
        // Turns and flips plane by plane, then the rest of the chain.
        {"turn 90", [](EditChain& s) { s.rotateDegrees = 90; }},
        {"turn 180", [](EditChain& s) { s.rotateDegrees = 180; }},
        {"turn 270", [](EditChain& s) { s.rotateDegrees = 270; }},
        {"mirror", [](EditChain& s) { s.flipH = 1; }},
        {"upside down", [](EditChain& s) { s.flipV = 1; }},
        {"turn 90 and greyscale alone", [](EditChain& s) {
             s.rotateDegrees = 90;
             s.filters = FrameFilterSettings{};
             s.filters.grayscale = 1;
         }},
        {"turn 90 and greyscale", [](EditChain& s) {
             s.rotateDegrees = 90;
             s.filters.grayscale = 1;
         }},
        {"turn 270, mirror and gamma", [](EditChain& s) {
             s.rotateDegrees = 270;
             s.flipH = 1;
             s.filters.gamma = -30;
         }},
        {"turn 90, gamma and pixelate", [](EditChain& s) {
             s.rotateDegrees = 90;
             s.filters.gamma = 60;
             s.eraser.nType = ERASER_PIXELATE;
         }},
    };
    const mediaeng::av::FramePtr yuv = MakeChecker(160, 120, AV_PIX_FMT_YUV420P);
    const mediaeng::av::FramePtr rgb = ToBgr(yuv.get());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditChain s = TypicalEdits();
        c.edit(s);
        int w = 160, h = 120;
        AVPixelFormat fmt = AV_PIX_FMT_YUV420P;
        mediaeng::job::MakeEditStage(s)->OutputFormat(w, h, fmt);
        EXPECT_EQ(fmt, AV_PIX_FMT_YUV420P);
        mediaeng::av::FramePtr fromYuv = Ref(yuv.get());
        ASSERT_EQ(mediaeng::job::MakeEditStage(s)->Process(fromYuv, 1.0), S_OK);
        EXPECT_EQ(fromYuv->format, AV_PIX_FMT_YUV420P);
        ASSERT_EQ(fromYuv->width, w);
        ASSERT_EQ(fromYuv->height, h);
        mediaeng::av::FramePtr fromRgb = Ref(rgb.get());
        ASSERT_EQ(mediaeng::job::MakeEditStage(s)->Process(fromRgb, 1.0), S_OK);
        EXPECT_EQ(fromRgb->format, AV_PIX_FMT_BGR24);
        ASSERT_EQ(fromRgb->width, w);
        ASSERT_EQ(fromRgb->height, h);
        std::vector<RECT> marks;
        const mediaeng::av::FramePtr shown = PreviewAtFullSize(rgb.get(), s, marks);
        ASSERT_TRUE(shown);
        ASSERT_EQ(shown->width, w);
        ASSERT_EQ(shown->height, h);

        const mediaeng::av::FramePtr yuvSeen = ToBgr(fromYuv.get()), rgbSeen = AsEncoded(fromRgb.get());
        for (const Region& r : EditedRegions(s, marks, w, h)) {
            SCOPED_TRACE(r.what);
            // The YUV route against the RGB route as the encoder takes it.
            EXPECT_LE(WorstDifference(yuvSeen.get(), rgbSeen.get(), r.rc), std::max(r.yuvTolerance, c.tolerance));
            // The preview and the RGB route do the same steps in RGB, at 1:1.
            EXPECT_EQ(WorstDifference(shown.get(), fromRgb.get(), r.rc), 0);
        }
    }
}

// A turned picture is turned plane by plane and still leaves in the
// decoder's format, turned, and matches the RGB route as closely as an
// upright one does (its crop alone is the measure, as above).
TEST(FrameChainEdit, TurnedPictureLeavesInDecoderFormat)
{
    const mediaeng::av::FramePtr yuv = MakePicture(160, 120, AV_PIX_FMT_YUV420P);
    auto difference = [&](const EditChain& s) {
        mediaeng::av::FramePtr fromYuv = Ref(yuv.get());
        EXPECT_EQ(mediaeng::job::MakeEditStage(s)->Process(fromYuv, 0), S_OK);
        mediaeng::av::FramePtr fromRgb = ToBgr(yuv.get());
        EXPECT_EQ(mediaeng::job::MakeEditStage(s)->Process(fromRgb, 0), S_OK);
        return MeanDifference(ToBgr(fromYuv.get()).get(), AsEncoded(fromRgb.get()).get());
    };
    EditChain cropOnly;
    cropOnly.crop = TypicalEdits().crop;
    const double roundTrip = difference(cropOnly);

    EditChain s = TypicalEdits();
    s.rotateDegrees = 90;
    int w = 160, h = 120;
    AVPixelFormat fmt = AV_PIX_FMT_YUV420P;
    mediaeng::job::MakeEditStage(s)->OutputFormat(w, h, fmt);
    EXPECT_EQ(fmt, AV_PIX_FMT_YUV420P);
    EXPECT_EQ(w, 120 - 8 - 10);
    EXPECT_EQ(h, 160 - 6 - 4);
    mediaeng::av::FramePtr fromYuv = Ref(yuv.get());
    ASSERT_EQ(mediaeng::job::MakeEditStage(s)->Process(fromYuv, 0), S_OK);
    EXPECT_EQ(fromYuv->format, AV_PIX_FMT_YUV420P);
    EXPECT_EQ(fromYuv->width, w);
    EXPECT_EQ(fromYuv->height, h);
    EXPECT_LT(difference(s), roundTrip + 0.5);
}

// The decoder keeps its pictures as references for the next ones: the edits
// must land in a picture of the step's own, for every route.
TEST(FrameChainEdit, DecoderPictureIsNeverWritten)
{
    for (int rotate : {0, 90, 180}) {
        EditChain s = TypicalEdits();
        s.rotateDegrees = rotate;
        s.filters.gamma = rotate == 90 ? 30 : 0;  // a curve through RGB strips
        const mediaeng::av::FramePtr yuv = MakePicture(160, 120, AV_PIX_FMT_YUV420P);
        const std::vector<uint8_t> before = Planes(yuv.get());
        auto stage = mediaeng::job::MakeEditStage(s);
        for (int i = 0; i < 3; ++i) {
            mediaeng::av::FramePtr f = Ref(yuv.get());
            ASSERT_EQ(stage->Process(f, i), S_OK);
        }
        EXPECT_EQ(Planes(yuv.get()), before) << "rotation " << rotate;
    }
}

// Pictures handed on outlive the step (the encoder may still hold them when
// the file's stage is gone), and each one is a picture of its own.
TEST(FrameChainEdit, PicturesOutliveTheStep)
{
    const mediaeng::av::FramePtr yuv = MakePicture(160, 120, AV_PIX_FMT_YUV420P);
    std::vector<mediaeng::av::FramePtr> kept;
    {
        auto stage = mediaeng::job::MakeEditStage(TypicalEdits());
        for (int i = 0; i < 4; ++i) {
            mediaeng::av::FramePtr f = Ref(yuv.get());
            ASSERT_EQ(stage->Process(f, i), S_OK);
            kept.push_back(std::move(f));
        }
    }
    for (size_t i = 1; i < kept.size(); ++i) EXPECT_NE(kept[i]->data[0], kept[0]->data[0]);
    EXPECT_EQ(Planes(kept[0].get()), Planes(kept[3].get()));
}
