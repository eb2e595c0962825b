// Straight curves on a YUV picture's planes: where a byte would pass 0 or
// 255 the picture still comes out as the per-pixel rule in RGB makes it
// (each channel clamped, no tint), and elsewhere the tables give the same.
#include "engine/FrameFilters.h"
#include "mediaeng/av/AvHandles.h"
#include "mediaeng/frame/BandedScaler.h"
#include "mediaeng/frame/FilterProgram.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
extern "C" {
#include <libswscale/swscale.h>
}

namespace {

using mediaeng::av::FramePtr;

FramePtr ClampNewFrame(int w, int h, AVPixelFormat fmt)
{
    FramePtr f = mediaeng::av::MakeFrame();
    f->format = fmt;
    f->width = w;
    f->height = h;
    EXPECT_GE(av_frame_get_buffer(f.get(), 0), 0);
    return f;
}

FramePtr ClampConverted(const AVFrame* f, AVPixelFormat fmt)
{
    FramePtr out = ClampNewFrame(f->width, f->height, fmt);
    mediaeng::av::SwsPtr sws(sws_getContext(f->width, f->height, AVPixelFormat(f->format), f->width, f->height, fmt,
                                            SWS_POINT, nullptr, nullptr, nullptr));
    sws_scale(sws.get(), f->data, f->linesize, 0, f->height, out->data, out->linesize);
    return out;
}

FramePtr ClampCopy(const AVFrame* f)
{
    FramePtr out = ClampNewFrame(f->width, f->height, AVPixelFormat(f->format));
    av_frame_copy(out.get(), f);
    return out;
}

PlanarView ClampPlanarOf(const AVFrame* f)
{
    PlanarView v;
    for (int p = 0; p < 3; ++p) {
        v.data[p] = f->data[p];
        v.stride[p] = f->linesize[p];
    }
    v.width = f->width;
    v.height = f->height;
    v.fullRange = f->format == AV_PIX_FMT_YUVJ420P;
    return v;
}

mediaeng::frame::PlaneSet ClampPlanesOf(const AVFrame* f)
{
    mediaeng::frame::PlaneSet s;
    for (int p = 0; p < 3; ++p) {
        s.data[p] = f->data[p];
        s.stride[p] = f->linesize[p];
    }
    return s;
}

struct ClampRegion {
    const char* what;
    RECT rc;
};

constexpr int kClipW = 192, kClipH = 128;
// Four bands of detail: shadows and highlights that clip under contrast,
// vivid colours that clip in chroma, and midtones that never clip.
const ClampRegion kClampRegions[] = {{"shadows", {0, 0, kClipW, 32}},
                           {"highlights", {0, 32, kClipW, 64}},
                           {"vivid colours", {0, 64, kClipW, 96}},
                           {"midtones", {0, 96, kClipW, kClipH}}};

FramePtr MakeClippingPicture(AVPixelFormat fmt)
{
    FramePtr rgb = ClampNewFrame(kClipW, kClipH, AV_PIX_FMT_BGR24);
    for (int y = 0; y < kClipH; ++y)
        for (int x = 0; x < kClipW; ++x) {
            uint8_t* p = rgb->data[0] + y * rgb->linesize[0] + x * 3;
            const int grain = (x * 73 + y * 151) % 41;
            switch (y / 32) {
            case 0: p[0] = p[1] = p[2] = uint8_t(grain); p[x % 3] = uint8_t(grain / 2); break;
            case 1: p[0] = p[1] = p[2] = uint8_t(214 + grain); p[(x / 5) % 3] = uint8_t(235); break;
            case 2: {
                static constexpr uint8_t kVivid[4][3] = {{0, 60, 255}, {255, 200, 0}, {20, 230, 40}, {240, 0, 220}};
                const uint8_t* c = kVivid[(x / 24) % 4];
                for (int i = 0; i < 3; ++i) p[i] = uint8_t(std::clamp(c[i] + grain - 20, 0, 255));
                break;
            }
            default: p[0] = uint8_t(70 + grain * 2), p[1] = uint8_t(100 + grain), p[2] = uint8_t(170 - grain); break;
            }
        }
    return ClampConverted(rgb.get(), fmt);
}

int ClampWorstDifference(const AVFrame* a, const AVFrame* b, const RECT& rc)
{
    int worst = 0;
    for (int y = int(rc.top); y < int(rc.bottom); ++y)
        for (int x = int(rc.left) * 3; x < int(rc.right) * 3; ++x)
            worst = std::max(worst, std::abs(a->data[0][y * a->linesize[0] + x] - b->data[0][y * b->linesize[0] + x]));
    return worst;
}

// The per-pixel rule: the whole picture through RGB, the program on every pixel.
FramePtr ThroughRgb(const AVFrame* src, const FrameFilterSettings& values)
{
    mediaeng::frame::CFilterProgram program;
    program.Compile(values);
    FramePtr out = ClampNewFrame(src->width, src->height, AVPixelFormat(src->format));
    const bool ok = mediaeng::frame::EditAsRgbStrips(
        ClampPlanesOf(src), ClampPlanesOf(out.get()), AVPixelFormat(src->format), src->width, src->height,
        [&program](uint8_t* bgr, int stride, int width, int rows) {
            mediaeng::frame::PixelView v;
            v.top = bgr;
            v.stride = stride;
            v.width = width;
            v.height = rows;
            v.bpp = 3;
            program.RunPixelRows(v);
        });
    EXPECT_TRUE(ok);
    return out;
}

// The tables alone on every byte, clamped in YUV: what the rule forbids.
FramePtr TablesAlone(const AVFrame* src, const FrameFilterSettings& values)
{
    mediaeng::frame::CFilterProgram program;
    program.Compile(values);
    mediaeng::frame::PlaneCurve luma, chroma;
    const bool full = src->format == AV_PIX_FMT_YUVJ420P;
    EXPECT_TRUE(program.PlanarLuts(full, mediaeng::frame::GreyRoundTrip(AVPixelFormat(src->format)), luma, chroma));
    FramePtr out = ClampNewFrame(src->width, src->height, AVPixelFormat(src->format));
    for (int p = 0; p < 3; ++p)
        for (int y = 0; y < (p ? (src->height + 1) / 2 : src->height); ++y)
            (p ? chroma : luma)
                .Apply(src->data[p] + y * src->linesize[p], out->data[p] + y * out->linesize[p],
                       p ? (src->width + 1) / 2 : src->width);
    return out;
}

// The per-pixel rule on the decoded picture: each pixel in RGB through the
// program, each channel clamped; no 4:2:0 step after it.
FramePtr PerPixelRule(const AVFrame* src, const FrameFilterSettings& values)
{
    FramePtr bgr = ClampConverted(src, AV_PIX_FMT_BGR24);
    mediaeng::frame::CFilterProgram program;
    program.Compile(values);
    mediaeng::frame::PixelView v;
    v.top = bgr->data[0];
    v.stride = bgr->linesize[0];
    v.width = bgr->width;
    v.height = bgr->height;
    v.bpp = 3;
    program.RunPixelRows(v);
    return bgr;
}

// The fast path on a copy of src, seen in RGB.
FramePtr FastSeen(const AVFrame* src, const FrameFilterSettings& values)
{
    CMngFrameFilters filters;
    EXPECT_EQ(filters.SetFilterValues(values), S_OK);
    EXPECT_TRUE(filters.WorksOnPlanar());
    const FramePtr out = ClampCopy(src);
    EXPECT_EQ(filters.FilterPlanar(ClampPlanarOf(out.get()), ClampPlanarOf(out.get())), S_OK);
    return ClampConverted(out.get(), AV_PIX_FMT_BGR24);
}

struct CurveCase {
    const char* what;
    std::function<void(FrameFilterSettings&)> set;
};

// Straight curves, which the planes take as tables.
const CurveCase kCurveCases[] = {
    {"brightness 5, contrast 13", [](FrameFilterSettings& s) { s.brightness = 5, s.contrast = 13; }},
    {"strong contrast", [](FrameFilterSettings& s) { s.contrast = 45; }},
    {"much brighter", [](FrameFilterSettings& s) { s.brightness = 70; }},
    {"much darker", [](FrameFilterSettings& s) { s.brightness = -70; }},
    {"most saturated", [](FrameFilterSettings& s) { s.saturation = 100; }},
    // Several bytes of this line fall halfway between two.
    {"levels 20 to 230", [](FrameFilterSettings& s) {
         for (int c = 0; c < 3; ++c) s.levelMin[c] = 20, s.levelMax[c] = 230;
     }},
    {"narrow levels, brightness and contrast", [](FrameFilterSettings& s) {
         for (int c = 0; c < 3; ++c) s.levelMin[c] = 70, s.levelMax[c] = 170;
         s.brightness = 5, s.contrast = 13;
     }},
};

const char* RangeName(AVPixelFormat fmt)
{
    return fmt == AV_PIX_FMT_YUVJ420P ? ", full range" : ", limited range";
}

}  // namespace

// Region by region, the YUV route (tables, and RGB for the blocks that clip)
// lies no further from the per-pixel rule than the whole picture through RGB
// a strip at a time does; 4:2:0 makes each route's chroma its own mean of a
// block's colours, which moves a few levels either way (3 measured). The
// tables alone lie much further where bytes clip.
TEST(ClampedCurves, PlanesComeAsCloseToThePerPixelRuleAsTheRgbRoute)
{
    constexpr int kSlack = 4;
    for (const AVPixelFormat fmt : {AV_PIX_FMT_YUV420P, AV_PIX_FMT_YUVJ420P}) {
        const FramePtr src = MakeClippingPicture(fmt);
        int tablesExcess = 0;
        for (const CurveCase& c : kCurveCases) {
            SCOPED_TRACE(std::string(c.what) + RangeName(fmt));
            FrameFilterSettings values;
            c.set(values);
            const FramePtr rule = PerPixelRule(src.get(), values);
            const FramePtr fast = FastSeen(src.get(), values);
            const FramePtr strips = ClampConverted(ThroughRgb(src.get(), values).get(), AV_PIX_FMT_BGR24);
            const FramePtr tables = ClampConverted(TablesAlone(src.get(), values).get(), AV_PIX_FMT_BGR24);
            for (const ClampRegion& r : kClampRegions) {
                SCOPED_TRACE(r.what);
                const int routeWorst = ClampWorstDifference(strips.get(), rule.get(), r.rc);
                EXPECT_LE(ClampWorstDifference(fast.get(), rule.get(), r.rc), routeWorst + kSlack);
                tablesExcess = std::max(tablesExcess, ClampWorstDifference(tables.get(), rule.get(), r.rc) - routeWorst);
            }
        }
        EXPECT_GT(tablesExcess, 2 * kSlack) << RangeName(fmt);
    }
}

// Flat patches of vivid and dark colours pushed past white or black keep the
// colour the per-pixel rule gives them (each channel clamped alone); tables
// that clamp a plane's byte instead would tint them. A few rows of patches
// among ordinary ones go through RGB block by block; a picture of patches
// alone goes through RGB a strip at a time, and comes as close as that route.
TEST(ClampedCurves, ClampedColoursGainNoTint)
{
    static constexpr uint8_t kPatches[][3] = {{20, 230, 250}, {240, 220, 40}, {60, 140, 250}, {40, 40, 200},
                                              {200, 60, 20},  {235, 235, 235}, {15, 15, 20},  {120, 20, 90}};  // BGR
    constexpr int kPatch = 8, kCount = int(sizeof kPatches / sizeof kPatches[0]);
    const CurveCase cases[] = {
        {"much brighter", [](FrameFilterSettings& s) { s.brightness = 80; }},
        {"much darker", [](FrameFilterSettings& s) { s.brightness = -80; }},
        {"strong contrast", [](FrameFilterSettings& s) { s.contrast = 60; }},
        {"most saturated", [](FrameFilterSettings& s) { s.saturation = 100; }},
    };
    for (const int ordinaryRows : {48 * kPatch, 0}) {
        FramePtr rgb = ClampNewFrame(kPatch * kCount, kPatch + ordinaryRows, AV_PIX_FMT_BGR24);
        for (int y = 0; y < rgb->height; ++y)
            for (int x = 0; x < kPatch * kCount; ++x) {
                static constexpr uint8_t kOrdinary[3] = {110, 120, 130};
                std::copy_n(y < kPatch ? kPatches[x / kPatch] : kOrdinary, 3, rgb->data[0] + y * rgb->linesize[0] + x * 3);
            }
        for (const AVPixelFormat fmt : {AV_PIX_FMT_YUV420P, AV_PIX_FMT_YUVJ420P}) {
            const FramePtr src = ClampConverted(rgb.get(), fmt);
            int tablesWorst = 0;
            for (const CurveCase& c : cases) {
                SCOPED_TRACE(std::string(c.what) + RangeName(fmt) + (ordinaryRows ? ", among ordinary rows" : ""));
                FrameFilterSettings values;
                c.set(values);
                const FramePtr rule = PerPixelRule(src.get(), values);
                const FramePtr fast = FastSeen(src.get(), values);
                const FramePtr tables = ClampConverted(TablesAlone(src.get(), values).get(), AV_PIX_FMT_BGR24);
                const FramePtr strips = ClampConverted(ThroughRgb(src.get(), values).get(), AV_PIX_FMT_BGR24);
                for (int i = 0; i < kCount; ++i) {
                    const RECT patch{i * kPatch, 0, (i + 1) * kPatch, kPatch};
                    const int allowed = ordinaryRows ? 3 : std::max(3, ClampWorstDifference(strips.get(), rule.get(), patch) + 1);
                    EXPECT_LE(ClampWorstDifference(fast.get(), rule.get(), patch), allowed) << "patch " << i;
                    tablesWorst = std::max(tablesWorst, ClampWorstDifference(tables.get(), rule.get(), patch));
                }
            }
            EXPECT_GT(tablesWorst, 12) << RangeName(fmt);
        }
    }
}

// A grey takes its luma after RGB clamps each channel. Colours beyond RGB's
// range (strong chroma at either end of luma, as cameras record them) come
// out as the per-pixel rule makes them, where a luma table alone would keep
// their luma; every pixel's chroma comes out exactly neutral. Both when such
// colours fill the picture and when they are a few rows among ordinary ones.
TEST(ClampedCurves, GreyOfColoursBeyondRgbIsTheirClampedLuma)
{
    static constexpr uint8_t kChroma[][2] = {{16, 240}, {240, 16}, {16, 16}, {240, 240}, {128, 128}, {90, 170}};
    constexpr int kBand = 8, kBands = int(sizeof kChroma / sizeof kChroma[0]), kW = 64;
    FrameFilterSettings values;
    values.grayscale = 1;
    for (const int ordinaryRows : {0, 16 * kBand * kBands})
        for (const AVPixelFormat fmt : {AV_PIX_FMT_YUV420P, AV_PIX_FMT_YUVJ420P}) {
            SCOPED_TRACE(std::string(RangeName(fmt)) + (ordinaryRows ? ", among ordinary rows" : ""));
            const FramePtr src = ClampNewFrame(kW, kBand * kBands + ordinaryRows, fmt);
            for (int y = 0; y < src->height; ++y)
                for (int x = 0; x < kW; ++x) src->data[0][y * src->linesize[0] + x] = uint8_t(x * 4);
            for (int p = 1; p < 3; ++p)
                for (int cy = 0; cy < src->height / 2; ++cy) {
                    const int band = cy * 2 / kBand;
                    std::fill_n(src->data[p] + cy * src->linesize[p], kW / 2,
                                band < kBands ? kChroma[band][p - 1] : uint8_t(p == 1 ? 120 : 136));
                }

            CMngFrameFilters filters;
            ASSERT_EQ(filters.SetFilterValues(values), S_OK);
            const FramePtr out = ClampCopy(src.get());
            ASSERT_EQ(filters.FilterPlanar(ClampPlanarOf(out.get()), ClampPlanarOf(out.get())), S_OK);
            for (int p = 1; p < 3; ++p)
                for (int cy = 0; cy < out->height / 2; ++cy)
                    for (int cx = 0; cx < kW / 2; ++cx) ASSERT_EQ(out->data[p][cy * out->linesize[p] + cx], 128);

            const FramePtr rule = PerPixelRule(src.get(), values);
            const FramePtr tables = ClampConverted(TablesAlone(src.get(), values).get(), AV_PIX_FMT_BGR24);
            const FramePtr fast = ClampConverted(out.get(), AV_PIX_FMT_BGR24);
            const RECT all{0, 0, kW, src->height};
            EXPECT_LE(ClampWorstDifference(fast.get(), rule.get(), all), 2);
            EXPECT_GT(ClampWorstDifference(tables.get(), rule.get(), all), 20);
        }
}
