// CPU time a quarter turn of a 1920x1080 yuv420p picture costs: ours (the
// conversion's turn of the decoder's planes) beside libavfilter's transpose
// on the same pictures, in turn in one run. Our turned picture must match
// transpose's, sample for sample.
// Usage: planar_turn [pictures per round (200)] [rounds (5)]
#include "mediaeng/av/AvHandles.h"
#include "mediaeng/frame/PlanarTurn.h"
#include "BenchReport.h"
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <sys/resource.h>
#include <vector>
extern "C" {
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
}

namespace {

using mediaeng::av::FramePtr;
using bench::Failed;
using bench::Median;
// Luma size of every source picture; the turned picture is kH wide and kW tall. Both must stay
// even, because the loops below treat each 4:2:0 chroma plane as exactly half as wide and half as
// tall.
constexpr int kW = 1920, kH = 1080;

// Adds user and system CPU time of the whole process, so time spent on any libavfilter worker
// threads counts as well. Seconds and microseconds are summed separately and then combined.
double CpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

FramePtr NewFrame(AVPixelFormat fmt, int w, int h)
{
    FramePtr f = mediaeng::av::MakeFrame();
    f->format = fmt;
    f->width = w;
    f->height = h;
    if (av_frame_get_buffer(f.get(), 0) < 0) std::exit(Failed("no memory"));
    return f;
}

// Each variant fills its picture the same way on every run, from seed 777 + variant and a linear
// congruential step per sample. A sample is x + 3y + 50p plus 0..16 taken from the seed's upper
// bits, truncated to 8 bits. For example, luma (0,0) is the noise alone. The gradient differs
// along each axis, so a turn in the wrong direction gives a different picture. Only the visible
// width of each row is written.
FramePtr MakePicture(int variant)
{
    FramePtr f = NewFrame(AV_PIX_FMT_YUV420P, kW, kH);
    unsigned seed = 777u + unsigned(variant);
    for (int p = 0; p < 3; ++p)
        for (int y = 0; y < (p ? kH / 2 : kH); ++y)
            for (int x = 0; x < (p ? kW / 2 : kW); ++x) {
                seed = seed * 1103515245u + 12345u;
                f->data[p][y * f->linesize[p] + x] = uint8_t(x + y * 3 + p * 50 + int((seed >> 16) % 17));
            }
    return f;
}

// The view shares the frame's planes and copies nothing. Width and height are luma sizes, and a
// shift of 1 on both axes describes 4:2:0 chroma.
PlanarView PlanarOf(const AVFrame* f)
{
    PlanarView v;
    for (int p = 0; p < 3; ++p) {
        v.data[p] = f->data[p];
        v.stride[p] = f->linesize[p];
    }
    v.width = f->width;
    v.height = f->height;
    v.chromaShiftX = v.chromaShiftY = 1;
    return v;
}

struct GraphFree {
    // avfilter_graph_free takes the address of a pointer, so the deleter passes the address of its
    // own copy.
    void operator()(AVFilterGraph* g) const { avfilter_graph_free(&g); }
};

struct TurnGraph {
    std::unique_ptr<AVFilterGraph, GraphFree> graph;
    AVFilterContext *in = nullptr, *out = nullptr;
};

// Builds the chain buffer -> transpose("clock") -> buffersink for yuv420p pictures of kW by kH. On
// any failure it returns false, and the partly built graph stays owned by g until g is destroyed.
bool MakeTranspose(TurnGraph& g)
{
    g.graph.reset(avfilter_graph_alloc());
    char args[160];
    std::snprintf(args, sizeof args, "video_size=%dx%d:pix_fmt=%d:time_base=1/25:pixel_aspect=1/1", kW, kH,
                  int(AV_PIX_FMT_YUV420P));
    AVFilterContext* f = nullptr;
    if (avfilter_graph_create_filter(&g.in, avfilter_get_by_name("buffer"), "in", args, nullptr, g.graph.get()) < 0 ||
        avfilter_graph_create_filter(&g.out, avfilter_get_by_name("buffersink"), "out", nullptr, nullptr,
                                     g.graph.get()) < 0 ||
        avfilter_graph_create_filter(&f, avfilter_get_by_name("transpose"), "turn", "clock", nullptr, g.graph.get()) <
            0)
        return false;
    return avfilter_link(g.in, 0, f, 0) >= 0 && avfilter_link(f, 0, g.out, 0) >= 0 &&
           avfilter_graph_config(g.graph.get(), nullptr) >= 0;
}

// transpose's picture of in; empty when the graph failed.
FramePtr Transposed(TurnGraph& g, const AVFrame* in)
{
    FramePtr lent = mediaeng::av::MakeFrame();
    // av_buffersrc_add_frame takes over the references of the frame it is given, so it gets a new
    // reference to in. The source picture stays usable for the next call.
    av_frame_ref(lent.get(), in);
    FramePtr got = mediaeng::av::MakeFrame();
    // One picture goes in and one is read out at once. If the sink has nothing ready, the call
    // counts as failed.
    if (av_buffersrc_add_frame(g.in, lent.get()) < 0 || av_buffersink_get_frame(g.out, got.get()) < 0) return {};
    return got;
}

// Compares only the visible bytes of each row, because the two frames' linesizes and padding may
// differ. It uses a's sizes for both frames, so the caller must pass pictures of equal size.
bool SamePlanes(const AVFrame* a, const AVFrame* b)
{
    for (int p = 0; p < 3; ++p)
        for (int y = 0; y < (p ? a->height / 2 : a->height); ++y)
            if (std::memcmp(a->data[p] + y * a->linesize[p], b->data[p] + y * b->linesize[p],
                            size_t(p ? a->width / 2 : a->width)) != 0)
                return false;
    return true;
}

// Gives CPU milliseconds per picture. For example, 200 pictures costing 0.5 s of CPU give 2.5 ms.
// A single failed picture ends the process.
double MsPer(int count, const std::function<bool(int)>& work)
{
    const double t0 = CpuSeconds();
    for (int i = 0; i < count; ++i)
        if (!work(i)) std::exit(Failed("a picture failed"));
    return (CpuSeconds() - t0) * 1000.0 / count;
}

}  // namespace

int main(int argc, char** argv)
{
    av_log_set_level(AV_LOG_ERROR);
    // A count that is not a number or not positive becomes 1.
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    std::vector<FramePtr> pictures;
    // Four pictures are cycled through with i % 4.
    for (int i = 0; i < 4; ++i) pictures.push_back(MakePicture(i));
    TurnGraph g;
    if (!MakeTranspose(g)) return Failed("libavfilter has no transpose filter");
    FramePtr out = NewFrame(AV_PIX_FMT_YUV420P, kH, kW);
    // Every turn writes into the same out frame.
    const auto ours = [&](int i) {
        return mediaeng::frame::TurnPlanar(PlanarOf(pictures[size_t(i) % pictures.size()].get()), PlanarOf(out.get()),
                                           1, false, false);
    };
    const auto ref = [&](int i) { return Transposed(g, pictures[size_t(i) % pictures.size()].get()) != nullptr; };
    // Before any timing, picture 0 is turned both ways and the results must match sample for
    // sample.
    ours(0);
    FramePtr check = Transposed(g, pictures[0].get());
    if (!check || !SamePlanes(out.get(), check.get())) return Failed("our turn differs from transpose's");

    std::vector<double> o, r;
    for (int round = 0; round < rounds; ++round) {
        // Each round times ours and then transpose, so changes in machine load affect both.
        o.push_back(MsPer(count, ours));
        r.push_back(MsPer(count, ref));
    }
    std::printf("CPU ms a quarter turn of a 1920x1080 picture costs, medians of %d rounds of %d pictures\n", rounds,
                count);
    std::printf("ours %.2f ms   transpose %.2f ms   ratio ours/transpose %.2f\n", Median(o),
                Median(r), Median(o) / Median(r));
    return 0;
}
