/*
 * Runs pictures through a small libavfilter graph, buffer then bwdif or estdif then buffersink,
 * built for one description: size, format, time base and aspect. Output is queued for Take. Push
 * rebuilds the graph whenever the description changes, flushing the old graph first so its held
 * picture is not lost. When the filter cannot be made or configured, pictures are queued as new
 * references, unchanged.
 */
#include "mediaeng/av/Deinterlacer.h"
extern "C" {
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
}
#include <string>

namespace mediaeng::av {

CDeinterlacer::~CDeinterlacer()
{
    FreeGraph();
}

void CDeinterlacer::FreeGraph()
{
    avfilter_graph_free(&m_graph);
    // The filter contexts belong to the graph and are freed with it, so the pointers are cleared.
    m_in = m_out = nullptr;
}

void CDeinterlacer::Reset()
{
    FreeGraph();
    m_passThrough = false;
    // An empty key equals no real picture's key, so the next Push builds anew.
    m_key = Key{};
    m_ready.clear();
}

bool CDeinterlacer::Build(const Key& key)
{
    FreeGraph();
    m_key = key;
    m_passThrough = false;
    m_graph = avfilter_graph_alloc();
    if (!m_graph) return false;
    m_graph->nb_threads = 1;  // the reader's thread; the encoder has the cores
    const char* name = av_get_pix_fmt_name(AVPixelFormat(key.format));
    // An unknown aspect such as 0/1 is passed as 1/1, square pixels.
    const AVRational sar = key.sar.num > 0 ? key.sar : AVRational{1, 1};
    // For 1920x1080, format 0, time base 1/25 and square pixels:
    // "video_size=1920x1080:pix_fmt=0:time_base=1/25:pixel_aspect=1/1".
    const std::string args = "video_size=" + std::to_string(key.width) + "x" + std::to_string(key.height) +
                             ":pix_fmt=" + std::to_string(key.format) + ":time_base=" + std::to_string(key.timeBase.num) +
                             "/" + std::to_string(key.timeBase.den) + ":pixel_aspect=" + std::to_string(sar.num) + "/" +
                             std::to_string(sar.den);
    AVFilterContext* bwdif = nullptr;
    const bool alone = m_use == Use::OnePicture;
    // The chain stops at its first failure; name is null for a format number with no descriptor.
    const bool made =
        name && avfilter_graph_create_filter(&m_in, avfilter_get_by_name("buffer"), "in", args.c_str(), nullptr, m_graph) >= 0 &&
        avfilter_graph_create_filter(&bwdif, avfilter_get_by_name(alone ? "estdif" : "bwdif"), "deinterlace",
                                     alone ? "mode=frame:parity=auto:deint=all" : "mode=send_frame:parity=auto:deint=all",
                                     nullptr, m_graph) >= 0 &&
        avfilter_graph_create_filter(&m_out, avfilter_get_by_name("buffersink"), "out", nullptr, nullptr, m_graph) >= 0;
    if (!made) {  // no such filter in this build: the pictures go on as they are
        FreeGraph();
        m_passThrough = true;
        // Pass-through counts as success; Build returns false only when the graph itself cannot be
        // allocated.
        return true;
    }
    // Only the formats the filter takes itself: a conversion on the way would change the picture.
    const AVPixelFormat format = AVPixelFormat(key.format);
    if (av_opt_set_bin(m_out, "pix_fmts", reinterpret_cast<const uint8_t*>(&format), int(sizeof format),
                       AV_OPT_SEARCH_CHILDREN) < 0 ||
        avfilter_link(m_in, 0, bwdif, 0) < 0 || avfilter_link(bwdif, 0, m_out, 0) < 0 ||
        avfilter_graph_config(m_graph, nullptr) < 0) {
        FreeGraph();
        m_passThrough = true;
    }
    return true;
}

bool CDeinterlacer::Collect()
{
    for (;;) {
        FramePtr f = MakeFrame();
        if (!f) return false;
        const int rc = av_buffersink_get_frame(m_out, f.get());
        // EAGAIN means the filter needs the next picture, and EOF follows a flush; both end this
        // round without error.
        if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return true;
        if (rc < 0) return false;
        // The filter counts in half the time base (room for a picture a field).
        if (f->pts != AV_NOPTS_VALUE) f->pts = av_rescale_q(f->pts, av_buffersink_get_time_base(m_out), m_key.timeBase);
        // best_effort_timestamp is set equal to pts, so a reader of either gets the same time.
        f->best_effort_timestamp = f->pts;
        m_ready.push_back(std::move(f));
    }
}

bool CDeinterlacer::Push(const AVFrame& picture, AVRational timeBase)
{
    const Key key{picture.width, picture.height, picture.format, timeBase, picture.sample_aspect_ratio};
    // A graph-less, non-pass-through state, left when allocation failed in Build, forces a rebuild
    // even for an equal key.
    if (!(key == m_key) || (!m_graph && !m_passThrough)) {
        if (!Flush() || !Build(key)) return false;
    }
    if (m_passThrough) {
        FramePtr copy = MakeFrame();
        if (!copy || av_frame_ref(copy.get(), &picture) < 0) return false;
        m_ready.push_back(std::move(copy));
        return true;
    }
    FramePtr in = MakeFrame();
    if (!in || av_frame_ref(in.get(), &picture) < 0) return false;
    in->pts = picture.best_effort_timestamp != AV_NOPTS_VALUE ? picture.best_effort_timestamp : picture.pts;
    // KEEP_REF makes the graph take its own reference, so in is freed at return and the caller's
    // picture is left as it is.
    if (av_buffersrc_add_frame_flags(m_in, in.get(), AV_BUFFERSRC_FLAG_KEEP_REF) < 0) return false;
    return Collect();
}

bool CDeinterlacer::Flush()
{
    if (!m_graph) return true;
    // A null frame ends the stream, so the filter hands on its last held picture. The key is then
    // cleared, so the next Push builds a fresh graph.
    const bool ok = av_buffersrc_add_frame_flags(m_in, nullptr, 0) >= 0 && Collect();
    FreeGraph();
    m_key = Key{};
    return ok;
}

FramePtr CDeinterlacer::Take()
{
    if (m_ready.empty()) return nullptr;
    FramePtr f = std::move(m_ready.front());
    m_ready.pop_front();
    return f;
}

}  // namespace mediaeng::av
