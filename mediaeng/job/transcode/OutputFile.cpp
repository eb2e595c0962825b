/*
 * Writes one muxed output under a temporary sibling of the final path, and moves it into place
 * only after the trailer, flush and close all succeed. The order of calls is: Create or CreateNull
 * allocates the format context, the caller adds streams to Context(), Begin opens the temporary
 * file and writes the header, WritePacket runs for each encoded packet, and Commit finishes the
 * file. m_opened records that a temporary file exists and belongs to this object, and m_committed
 * keeps the destructor from discarding the output. A failure after the temporary file is created
 * ends in Discard, which drops the context and removes that file.
 */
#include "mediaeng/core/EngineTexts.h"
#include "platform/HiddenSibling.h"
#include "mediaeng/job/transcode/OutputFile.h"
#include "mediaeng/job/transcode/OutputPlace.h"
#include <cerrno>
#include <cstring>
#include <unistd.h>

using mediaeng::EngineText;
using mediaeng::EngineTextUtf8;

namespace mediaeng::job {
namespace fs = std::filesystem;

namespace {
// Maps a muxer error code to a message: a full disk and an exceeded quota get their own texts, and
// any other code is quoted through AvErrorText.
std::string WriteFailureText(int err)
{
    if (err == AVERROR(ENOSPC)) return EngineTextUtf8(text::kDiskFull);
    if (err == AVERROR(EDQUOT)) return EngineTextUtf8(text::kDiskQuota);
    return EngineTextUtf8(text::kCannotWriteFile, av::AvErrorText(err));
}
}  // namespace

COutputFile::~COutputFile()
{
    // An output that was never committed loses its temporary file here; a null output set
    // m_committed when it was created, so it is left alone.
    if (!m_committed) Discard();
}

void COutputFile::Discard()
{
    m_oc.reset();
    // m_opened guards the removal, so a path that Begin never created is not touched.
    if (m_opened && !m_temp.empty()) {
        std::error_code ec;
        fs::remove(m_temp, ec);
    }
    m_opened = false;
}

bool COutputFile::Create(const fs::path& finalPath, const std::string& muxer, std::string& error)
{
    m_final = finalPath;
    std::error_code ec;
    // An existing folder is not an error: ec counts only when the parent is still not a directory
    // afterwards.
    fs::create_directories(finalPath.parent_path(), ec);
    if (std::error_code dirEc; ec && !fs::is_directory(finalPath.parent_path(), dirEc)) {
        error = EngineTextUtf8(text::kCannotCreateFolder, finalPath.parent_path().string(), ec.message());
        return false;
    }
    AVFormatContext* raw = nullptr;
    // The final path is passed as the context's URL, but no file is opened here; Begin opens the
    // temporary one.
    const int rc = avformat_alloc_output_context2(&raw, nullptr, muxer.c_str(), finalPath.c_str());
    if (rc < 0 || !raw) {
        error = EngineTextUtf8(text::kMuxerMissing, muxer);
        return false;
    }
    m_oc.reset(raw);
    return true;
}

bool COutputFile::CreateNull(std::string& error)
{
    AVFormatContext* raw = nullptr;
    if (avformat_alloc_output_context2(&raw, nullptr, "null", nullptr) < 0 || !raw) {
        error = EngineTextUtf8(text::kNoNullMuxer);
        return false;
    }
    m_oc.reset(raw);
    m_committed = true;  // nothing to remove
    return true;
}

bool COutputFile::Begin(std::string& error)
{
    // Muxers flagged AVFMT_NOFILE do their own I/O, so no temporary file is made and m_opened
    // stays false; Commit then skips the rename.
    if (!(m_oc->oformat->flags & AVFMT_NOFILE)) {
        int err = 0;
        m_temp = CreateHiddenSibling(m_final, ".part", err);
        if (m_temp.empty()) {
            error = EngineTextUtf8(text::kCannotCreateIn, m_final.filename().string(), m_final.parent_path().string(),
                                   std::strerror(err));
            return false;
        }
        m_opened = true;  // ours from here on: removed unless committed
        const int rc = avio_open(&m_oc->pb, m_temp.c_str(), AVIO_FLAG_WRITE);
        if (rc < 0) {
            // The temporary name is ours: the user looks for the final one.
            error = EngineTextUtf8(text::kCannotCreateIn, m_final.filename().string(), m_final.parent_path().string(),
                                   av::AvErrorText(rc));
            return false;
        }
    }
    // The header can be written only after the streams were added to Context() between Create and
    // Begin.
    const int rc = avformat_write_header(m_oc.get(), nullptr);
    if (rc < 0) {
        error = WriteFailureText(rc);
        return false;
    }
    return true;
}

bool COutputFile::WritePacket(AVPacket* pkt, AVStream* stream, AVRational encoderTimeBase)
{
    // Rescales pts, dts and duration from the encoder's time base to the stream's: for example,
    // pts 3 at 1/25 becomes 1536 at 1/12800.
    av_packet_rescale_ts(pkt, encoderTimeBase, stream->time_base);
    pkt->stream_index = stream->index;
    const int rc = av_interleaved_write_frame(m_oc.get(), pkt);
    if (rc < 0) {
        m_writeError = WriteFailureText(rc);
        return false;
    }
    // The interleaved write can succeed while an earlier write on the I/O context failed, so its
    // error field is checked as well; the message goes to m_writeError because this override has
    // no error parameter.
    if (m_oc->pb && m_oc->pb->error < 0) {
        m_writeError = WriteFailureText(m_oc->pb->error);
        return false;
    }
    return true;
}

bool COutputFile::Commit(std::string& error)
{
    // Trailer, flush and close each run only if every earlier step succeeded, and the first
    // failing code decides the message.
    int rc = av_write_trailer(m_oc.get());
    if (rc >= 0 && m_oc->pb) {
        avio_flush(m_oc->pb);
        if (m_oc->pb->error < 0) rc = m_oc->pb->error;
    }
    // Closing before the rename puts every byte under the temporary name before that file is
    // moved.
    if (rc >= 0 && m_oc->pb && !(m_oc->oformat->flags & AVFMT_NOFILE)) rc = avio_closep(&m_oc->pb);
    if (rc < 0) {
        error = WriteFailureText(rc);
        Discard();
        return false;
    }
    m_oc.reset();
    // With no temporary file (an AVFMT_NOFILE muxer) there is nothing to rename; the assignment
    // also returns true.
    if (!m_opened) return m_committed = true;
    // PlaceOutput may change m_final to a numbered name, which FinalPath then reports.
    if (const int err = PlaceOutput(m_temp, m_final, m_naming); err != 0) {
        error = EngineTextUtf8(text::kCannotRenameBecause, m_final.string(), std::strerror(err));
        // A failed rename also removes the complete temporary file.
        Discard();
        return false;
    }
    m_committed = true;
    return true;
}

}  // namespace mediaeng::job
