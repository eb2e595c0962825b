// Timed watermarks on the conversion's pictures near the start, in the middle
// and near the end of a file: ranges counted from the end of the file and
// fade-outs need its length, on every route a picture takes.
#include "mediaeng/job/encode/FrameChainEdit.h"
#include "engine/EditChainRunner.h"
#include "../frame/TestFrames.h"
#include <gtest/gtest.h>
#include <array>
#include <functional>
#include <string>
extern "C" {
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

namespace {

constexpr int kW = 96, kH = 64;
constexpr double kDuration = 10.0;              // seconds the pictures' times run over
constexpr RECT kMark{10, 10, 50, 40};          // a white filled box, top-left anchored
constexpr RECT kInside{18, 16, 42, 34};        // well inside it, clear of its edges
constexpr std::array<double, 4> kTimes{0.5, 5.0, 8.0, 9.8};

EditChain MarkChain(const std::function<void(WatermarkItemDesc&)>& timing)
{
    WatermarkItemDesc box;
    box.kind = WATERMARK_RECT;
    box.posType = 0;
    box.posX = kMark.left;
    box.posY = kMark.top;
    box.width = kMark.right - kMark.left;
    box.height = kMark.bottom - kMark.top;
    box.color = RGB(255, 255, 255);
    timing(box);
    EditChain chain;
    chain.watermarks = {{nullptr, box, 1}};
    return chain;
}

void Range(WatermarkItemDesc& d, const wchar_t* start, const wchar_t* end, int endOfFile, int fromEnd)
{
    d.timeline.enabled = 1;
    d.timeline.startTime = start;
    d.timeline.endTime = end;
    d.timeline.endOfFile = endOfFile;
    d.timeline.endRelativeToEnd = fromEnd;
    d.timeline.startRelative = fromEnd;
}

// The mean level inside the box, 0 (not drawn) to 1 (fully drawn), of a BGR24 picture on black.
double Strength(const AVFrame& bgr)
{
    double sum = 0;
    int n = 0;
    for (int y = kInside.top; y < kInside.bottom; ++y)
        for (int x = kInside.left * 3; x < kInside.right * 3; ++x, ++n) sum += bgr.data[0][y * bgr.linesize[0] + x];
    return sum / n / 255.0;
}

mediaeng::av::FramePtr BlackPicture(AVPixelFormat fmt)
{
    mediaeng::av::FramePtr f = mediaeng::av::MakeFrame();
    f->format = AV_PIX_FMT_BGR24;
    f->width = kW;
    f->height = kH;
    EXPECT_GE(av_frame_get_buffer(f.get(), 0), 0);
    for (int y = 0; y < kH; ++y) std::fill_n(f->data[0] + y * f->linesize[0], kW * 3, uint8_t(0));
    if (fmt == AV_PIX_FMT_BGR24) return f;
    mediaeng::av::FramePtr out = mediaeng::av::MakeFrame();
    out->format = fmt;
    out->width = kW;
    out->height = kH;
    EXPECT_GE(av_frame_get_buffer(out.get(), 0), 0);
    mediaeng::av::SwsPtr sws(
        sws_getContext(kW, kH, AV_PIX_FMT_BGR24, kW, kH, fmt, SWS_POINT, nullptr, nullptr, nullptr));
    sws_scale(sws.get(), f->data, f->linesize, 0, kH, out->data, out->linesize);
    return out;
}

mediaeng::av::FramePtr AsBgr(const AVFrame& f)
{
    mediaeng::av::FramePtr out = mediaeng::av::MakeFrame();
    out->format = AV_PIX_FMT_BGR24;
    out->width = f.width;
    out->height = f.height;
    EXPECT_GE(av_frame_get_buffer(out.get(), 0), 0);
    mediaeng::av::SwsPtr sws(sws_getContext(f.width, f.height, AVPixelFormat(f.format), f.width, f.height,
                                            AV_PIX_FMT_BGR24, SWS_POINT, nullptr, nullptr, nullptr));
    sws_scale(sws.get(), f.data, f.linesize, 0, f.height, out->data, out->linesize);
    return out;
}

// The box's strength at time t through the conversion's edit step, fed
// pictures of fmt; a half turn and a flip send a YUV picture through the
// plane-by-plane turn first (and leave the box where it is).
double StageStrength(const EditChain& chain, AVPixelFormat fmt, double t)
{
    std::unique_ptr<mediaeng::job::IFrameEditStage> stage = mediaeng::job::MakeEditStage(chain);
    stage->SetDuration(kDuration);
    mediaeng::av::FramePtr f = BlackPicture(fmt);
    EXPECT_EQ(stage->Process(f, t), S_OK);
    return f ? Strength(*AsBgr(*f)) : -1;
}

// The same through the engine's chain runner on a frame record.
double RunnerStrength(const EditChain& chain, double t)
{
    CEditChainRunner runner(CEditChainRunner::Use::Conversion);
    runner.SetChain(chain);
    runner.SetDuration(kDuration);
    TestFrame frame(kW, kH, std::vector<uint32_t>(size_t(kW) * kH, 0));
    EXPECT_EQ(S_OK, runner.Finish(frame.rec, REFERENCE_TIME(t * 1e7)));
    double sum = 0;
    int n = 0;
    for (int y = kInside.top; y < kInside.bottom; ++y)
        for (int x = kInside.left; x < kInside.right; ++x, ++n) sum += PixelAt(frame.rec, x, y) & 0xFF;
    return sum / n / 255.0;
}

}  // namespace

TEST(WatermarkTimingRoutes, RangesAndFadesFollowTheFilesLength)
{
    struct Case {
        const char* what;
        std::function<void(WatermarkItemDesc&)> timing;
        std::array<double, 4> strength;  // at 0.5, 5, 8 and 9.8 s of 10
    } cases[] = {
        {"no range", [](WatermarkItemDesc&) {}, {1, 1, 1, 1}},
        {"from the start to the end of the file", [](WatermarkItemDesc& d) { Range(d, L"0.0", L"0:00:04", 1, 0); },
         {1, 1, 1, 1}},
        {"from 2 s to 6 s", [](WatermarkItemDesc& d) { Range(d, L"0:00:02", L"0:00:06", 0, 0); }, {0, 1, 0, 0}},
        {"3 s long, ending 1 s before the end", [](WatermarkItemDesc& d) { Range(d, L"0:00:03", L"0:00:01", 0, 1); },
         {0, 0, 1, 0}},
        {"fade-in of 2 s", [](WatermarkItemDesc& d) { d.fadeIn = 2; }, {0.25, 1, 1, 1}},
        {"fade-out of 2 s", [](WatermarkItemDesc& d) { d.fadeOut = 2; }, {1, 1, 1, 0.1}},
        {"fade-out of 2 s from 2 s to 6 s", [](WatermarkItemDesc& d) {
             d.fadeOut = 2;
             Range(d, L"0:00:02", L"0:00:06", 0, 0);
         },
         {0, 0.5, 0, 0}},
        {"fades of 1 s on the last 3 s but 1", [](WatermarkItemDesc& d) {
             d.fadeIn = 1;
             d.fadeOut = 1;
             Range(d, L"0:00:03", L"0:00:01", 0, 1);
         },
         {0, 0, 1, 0}},
    };
    struct Route {
        const char* what;
        std::function<double(const EditChain&, double)> strength;
        bool turned = false;
    } routes[] = {
        {"YUV pictures", [](const EditChain& c, double t) { return StageStrength(c, AV_PIX_FMT_YUV420P, t); }},
        {"RGB pictures", [](const EditChain& c, double t) { return StageStrength(c, AV_PIX_FMT_BGR24, t); }},
        {"YUV pictures turned first", [](const EditChain& c, double t) {
             EditChain turned = c;
             turned.rotateDegrees = 180;
             turned.flipH = turned.flipV = 1;  // the two cancel: the box stays where it was drawn
             return StageStrength(turned, AV_PIX_FMT_YUV420P, t);
         }},
        {"the engine's chain runner", RunnerStrength},
    };
    for (const Route& r : routes) {
        SCOPED_TRACE(r.what);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            const EditChain chain = MarkChain(c.timing);
            for (size_t i = 0; i < kTimes.size(); ++i)
                EXPECT_NEAR(r.strength(chain, kTimes[i]), c.strength[i], 0.06) << "at " << kTimes[i] << " s";
        }
    }
}
