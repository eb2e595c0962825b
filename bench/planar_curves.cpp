// CPU time a 1920x1080 yuv420p picture costs for brightness and contrast,
// and for greyscale: ours (plane tables, with RGB only for the blocks that
// clip), the whole picture through RGB a strip at a time (what each picture
// cost when any of its bytes clipped), and libavfilter's eq (or hue) on the
// same pictures, in turn in one run. The pictures are grainy gradients that
// reach black and white, as ordinary footage does, and one row pushes them
// far past both.
// Usage: planar_curves [pictures per round (200)] [rounds (5)]
#include "engine/FrameFilters.h"
#include "mediaeng/av/AvHandles.h"
#include "mediaeng/frame/BandedScaler.h"
#include "mediaeng/frame/FilterProgram.h"
#include "BenchReport.h"
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sys/resource.h>
#include <vector>
extern "C" {
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libswscale/swscale.h>
}

namespace {

using mediaeng::av::FramePtr;
using bench::Failed;
using bench::Median;
constexpr int kW = 1920, kH = 1080;

double CpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

FramePtr NewFrame(AVPixelFormat fmt)
{
    FramePtr f = mediaeng::av::MakeFrame();
    f->format = fmt;
    f->width = kW;
    f->height = kH;
    if (av_frame_get_buffer(f.get(), 0) < 0) std::exit(Failed("no memory"));
    return f;
}

// Grainy gradients over the whole range, in yuv420p as a decoder gives them.
FramePtr MakePicture(int variant)
{
    FramePtr rgb = NewFrame(AV_PIX_FMT_BGR24);
    unsigned seed = 12345u + unsigned(variant);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            seed = seed * 1103515245u + 12345u;
            const int grain = int((seed >> 16) % 21) - 10;
            uint8_t* p = rgb->data[0] + y * rgb->linesize[0] + x * 3;
            p[0] = uint8_t(std::clamp((x * 255) / kW + grain, 0, 255));
            p[1] = uint8_t(std::clamp((y * 255) / kH + grain, 0, 255));
            p[2] = uint8_t(std::clamp(((x + y + variant * 40) % 512) / 2 + grain, 0, 255));
        }
    FramePtr yuv = NewFrame(AV_PIX_FMT_YUV420P);
    mediaeng::av::SwsPtr sws(sws_getContext(kW, kH, AV_PIX_FMT_BGR24, kW, kH, AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr,
                                            nullptr, nullptr));
    sws_scale(sws.get(), rgb->data, rgb->linesize, 0, kH, yuv->data, yuv->linesize);
    return yuv;
}

PlanarView PlanarOf(const AVFrame* f)
{
    PlanarView v;
    for (int p = 0; p < 3; ++p) {
        v.data[p] = f->data[p];
        v.stride[p] = f->linesize[p];
    }
    v.width = f->width;
    v.height = f->height;
    return v;
}

mediaeng::frame::PlaneSet PlanesOf(const AVFrame* f)
{
    mediaeng::frame::PlaneSet s;
    for (int p = 0; p < 3; ++p) {
        s.data[p] = f->data[p];
        s.stride[p] = f->linesize[p];
    }
    return s;
}

struct GraphFree {
    void operator()(AVFilterGraph* g) const { avfilter_graph_free(&g); }
};

// Each picture into out: the CPU milliseconds a picture costs.
using Work = std::function<bool(const AVFrame* in, AVFrame* out)>;
double MsPerPicture(const std::vector<FramePtr>& pictures, int count, const Work& work)
{
    FramePtr out = NewFrame(AV_PIX_FMT_YUV420P);
    const double t0 = CpuSeconds();
    for (int i = 0; i < count; ++i)
        if (!work(pictures[size_t(i) % pictures.size()].get(), out.get())) std::exit(Failed("a picture failed"));
    return (CpuSeconds() - t0) * 1000.0 / count;
}

struct EqGraph {
    std::unique_ptr<AVFilterGraph, GraphFree> graph;
    AVFilterContext *in = nullptr, *out = nullptr;
};

bool MakeEq(EqGraph& g, const char* name, const char* options)
{
    g.graph.reset(avfilter_graph_alloc());
    char args[160];
    std::snprintf(args, sizeof args, "video_size=%dx%d:pix_fmt=%d:time_base=1/25:pixel_aspect=1/1", kW, kH,
                  int(AV_PIX_FMT_YUV420P));
    if (avfilter_graph_create_filter(&g.in, avfilter_get_by_name("buffer"), "in", args, nullptr, g.graph.get()) < 0 ||
        avfilter_graph_create_filter(&g.out, avfilter_get_by_name("buffersink"), "out", nullptr, nullptr,
                                     g.graph.get()) < 0)
        return false;
    AVFilterContext* f = nullptr;
    if (avfilter_graph_create_filter(&f, avfilter_get_by_name(name), name, options, nullptr, g.graph.get()) < 0)
        return false;
    g.graph->nb_threads = 1;
    return avfilter_link(g.in, 0, f, 0) >= 0 && avfilter_link(f, 0, g.out, 0) >= 0 &&
           avfilter_graph_config(g.graph.get(), nullptr) >= 0;
}

struct Case {
    const char* label;
    int brightness, contrast, greyscale;
    const char* filter;  // libavfilter's nearest, and its options
    const char* options;
};

}  // namespace

int main(int argc, char** argv)
{
    av_log_set_level(AV_LOG_ERROR);
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    std::vector<FramePtr> pictures;
    for (int i = 0; i < 4; ++i) pictures.push_back(MakePicture(i));
    // eq's brightness is a share of the range (5 * 1.28 / 255), its contrast
    // the slope; ours is each RGB channel's slope, so chroma grows by it too,
    // as eq's saturation at the same slope makes it.
    const Case cases[] = {{"brightness 5, contrast 13", 5, 13, 0, "eq", "brightness=0.025:contrast=1.15:saturation=1.15"},
                          {"brightness 40, contrast 45", 40, 45, 0, "eq", "brightness=0.2:contrast=1.82:saturation=1.82"},
                          {"greyscale", 0, 0, 1, "hue", "s=0"}};
    std::printf("CPU ms a 1920x1080 yuv420p picture costs, medians of %d rounds of %d pictures\n", rounds, count);
    for (const Case& c : cases) {
        FrameFilterSettings values;
        values.brightness = c.brightness;
        values.contrast = c.contrast;
        values.grayscale = c.greyscale;
        CMngFrameFilters filters;
        filters.SetFilterValues(values);
        mediaeng::frame::CFilterProgram program;
        program.Compile(values);
        EqGraph eq;
        if (!MakeEq(eq, c.filter, c.options)) return Failed("libavfilter has no %s filter", c.filter);
        const Work ours = [&](const AVFrame* in, AVFrame* out) {
            return SUCCEEDED(filters.FilterPlanar(PlanarOf(in), PlanarOf(out)));
        };
        const Work strips = [&](const AVFrame* in, AVFrame* out) {
            return mediaeng::frame::EditAsRgbStrips(PlanesOf(in), PlanesOf(out), AV_PIX_FMT_YUV420P, kW, kH,
                                                    [&](uint8_t* bgr, int stride, int width, int rows) {
                                                        mediaeng::frame::PixelView v;
                                                        v.top = bgr;
                                                        v.stride = stride;
                                                        v.width = width;
                                                        v.height = rows;
                                                        v.bpp = 3;
                                                        program.RunPixelRows(v);
                                                    });
        };
        const Work ref = [&](const AVFrame* in, AVFrame*) {
            FramePtr lent = mediaeng::av::MakeFrame();
            av_frame_ref(lent.get(), in);
            FramePtr got = mediaeng::av::MakeFrame();
            return av_buffersrc_add_frame(eq.in, lent.get()) >= 0 && av_buffersink_get_frame(eq.out, got.get()) >= 0;
        };
        std::vector<double> o, s, r;
        for (int round = 0; round < rounds; ++round) {
            o.push_back(MsPerPicture(pictures, count, ours));
            s.push_back(MsPerPicture(pictures, count, strips));
            r.push_back(MsPerPicture(pictures, count, ref));
        }
        std::printf("%-28s ours %.2f ms   whole picture through RGB %.2f ms   %s %.2f ms   ratio ours/%s %.2f\n",
                    c.label, Median(o), Median(s), c.filter, Median(r), c.filter, Median(o) / Median(r));
    }
    return 0;
}
