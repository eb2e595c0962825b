/*
 * Opens a job source's demuxer, either straight from a path or, for a DVD title, over the title
 * reader's I/O context. ReadPacket keeps each stream's times rising across a title's cells, and
 * NamingPathOf gives the path an output is named after.
 */
#include "mediaeng/job/source/JobInput.h"
#include "mediaeng/probe/DamageText.h"
#include "platform/PathText.h"
#include "mediaeng/core/EngineTexts.h"
#include "mediaeng/av/StillFormat.h"
#include "platform/TextConv.h"
#include <algorithm>

using mediaeng::EngineText;
using mediaeng::EngineTextUtf8;

namespace mediaeng::job {

bool CJobInput::Open(const std::string& path, std::string& error)
{
    // A reused object closes its earlier demuxer and title reader first.
    reset();
    std::string disc;
    int title = 0;
    AVFormatContext* raw = nullptr;
    if (mediaeng::ParseDvdTitlePath(path, &disc, &title)) {
        std::string reason;
        auto dvd = mediaeng::CDvdDisc::Open(disc, &reason);
        if (!dvd)
            return error = reason.empty() ? EngineTextUtf8(text::kNoDvdAt, disc)
                                          : EngineTextUtf8(text::kNoDvdAtBecause, disc, reason),
                   false;
        for (const mediaeng::DvdTitleInfo& t : dvd->Titles())
            if (t.number == title) m_titleDuration = t.duration;
        m_title = mediaeng::CDvdTitleReader::Open(dvd, title);
        if (!m_title) return error = EngineTextUtf8(text::kNoDvdTitle, title), false;
        raw = avformat_alloc_context();
        if (!raw) return error = EngineTextUtf8(text::kOutOfMemory), false;
        // The demuxer reads through the title reader. The custom-I/O flag keeps libavformat from
        // freeing a context it does not own.
        raw->pb = m_title->Context();
        raw->flags |= AVFMT_FLAG_CUSTOM_IO;
        // There is no file name to probe, so the MPEG program stream demuxer is named. On failure
        // avformat_open_input frees raw itself.
        const int rc = avformat_open_input(&raw, nullptr, av_find_input_format("mpeg"), nullptr);
        if (rc < 0) {
            m_title.reset();
            return error = EngineTextUtf8(text::kCannotReadDvdTitle, av::AvErrorText(rc)), false;
        }
    } else {
        const int rc = avformat_open_input(&raw, path.c_str(), nullptr, nullptr);
        if (rc < 0) return error = mediaeng::ReadErrorText(rc), false;
    }
    // Ownership passes to m_ctx only once opening has succeeded.
    m_ctx.reset(raw);
    return true;
}

int CJobInput::ReadPacket(AVPacket* pkt)
{
    if (av::AllocationFails(av::AllocSite::PacketRead)) return AVERROR(ENOMEM);
    const int rc = av_read_frame(m_ctx.get(), pkt);
    // A file's packets are returned as read; only a title's times are adjusted.
    if (rc < 0 || !m_title) return rc;
    const int64_t ts = pkt->dts != AV_NOPTS_VALUE ? pkt->dts : pkt->pts;
    if (ts == AV_NOPTS_VALUE) return rc;
    const AVRational tb = m_ctx->streams[pkt->stream_index]->time_base;
    if (m_clocks.size() < m_ctx->nb_streams) m_clocks.resize(m_ctx->nb_streams);
    // Each stream is followed on its own: a cell's sound may still arrive
    // after the next cell's first picture.
    Clock& c = m_clocks[size_t(pkt->stream_index)];
    int64_t at = av_rescale_q(ts, tb, AV_TIME_BASE_Q) + c.offset;
    // Example: a stream had reached an end of 10.0 s when a new cell's packet reads 0.2 s. Since
    // 0.2 is more than half a second behind last, offset grows by 9.8 s and the packet is placed
    // at 10.0 s. Smaller steps back are left alone.
    if (c.started && at < c.last - AV_TIME_BASE / 2) {
        // The clock started again: continue from where this stream had got to.
        c.offset += c.end - at;
        at = c.end;
    }
    c.started = true;
    c.last = at;
    const int64_t shift = av_rescale_q(c.offset, AV_TIME_BASE_Q, tb);
    if (pkt->pts != AV_NOPTS_VALUE) pkt->pts += shift;
    if (pkt->dts != AV_NOPTS_VALUE) pkt->dts += shift;
    c.end = std::max(c.end, at + av_rescale_q(std::max<int64_t>(pkt->duration, 0), tb, AV_TIME_BASE_Q));
    return rc;
}

}  // namespace mediaeng::job

namespace mediaeng::job {

std::filesystem::path NamingPathOf(const std::filesystem::path& source)
{
    std::string disc;
    int title = 0;
    if (!mediaeng::ParseDvdTitlePath(source.native(), &disc, &title)) return source;
    std::filesystem::path place = std::filesystem::path(disc).lexically_normal();
    // A trailing slash leaves an empty file name, so the folder itself is taken.
    if (place.filename().empty()) place = place.parent_path();
    // Given the VIDEO_TS folder, the disc is named after the folder holding it:
    // "/m/movie/VIDEO_TS/" gives /m/movie_title3.vob for title 3.
    if (EqualsNoCase(WideFileName(place), L"VIDEO_TS")) place = place.parent_path();
    // An image is named without its ending ("movie" of movie.iso), a folder
    // by its whole name, dots and all ("My.Movie").
    std::error_code ec;
    // When the check fails, the place counts as a folder.
    std::string name = std::filesystem::is_regular_file(place, ec) ? place.stem().string() : place.filename().string();
    // A place with no name, such as the root folder, falls back to "dvd".
    if (name.empty()) name = "dvd";
    // The namer takes the stem: the ending added here keeps the whole
    // "<name>_title<n>" in it.
    return place.parent_path() / (name + "_title" + std::to_string(title) + ".vob");
}

bool IsPictureInput(const AVFormatContext* ctx)
{
    return mediaeng::IsStillPicture(ctx);
}

}  // namespace mediaeng::job
