/*
 * Writes one muxer's output into an exclusive hidden file beside the final name, and places it
 * there only after checks. Create sets up the format context; SetNaming, Covered and ExpectAtLeast
 * record what the file must satisfy. Begin makes the hidden file and attaches a custom I/O context
 * whose callbacks write through its descriptor. WritePacket counts and writes packets, and Commit
 * writes the trailer, measures the file, closes it and hands it to PlaceFinished. Every failing
 * path, and the destructor of an object not committed, removes the hidden file.
 */
#include "mediaeng/job/output/OutputFile.h"
#include "mediaeng/core/EngineTexts.h"
#include "mediaeng/job/output/DiskLimits.h"
#include "mediaeng/job/output/OutputNamer.h"
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

using mediaeng::EngineText;
using mediaeng::EngineTextUtf8;

namespace mediaeng::job {
namespace fs = std::filesystem;

namespace {

constexpr int kIoBuffer = 64 * 1024;

// Whether a muxer's error came from the disk (else the muxer refused what
// it was given).
bool IsDiskError(int err)
{
    // These are the errno values a write or the disk can raise; any other muxer error is taken as
    // the format refusing its input.
    for (int e : {ENOSPC, EDQUOT, EFBIG, EIO, EPERM, EROFS, EACCES, ENXIO, ENODEV, ESTALE})
        if (err == AVERROR(e)) return true;
    return false;
}

int FdOf(void* opaque) { return static_cast<const COutputFile::CFdIo*>(opaque)->fd; }

int WriteToFd(void* opaque, uint8_t* bytes, int size)
{
    // A file system's largest file is not written up to, to fail there.
    if (const int64_t largest = static_cast<const COutputFile::CFdIo*>(opaque)->largest; largest > 0) {
        // The current offset plus this write is compared with the cap. At 4294967000 with 65536
        // bytes pending and a cap of 4294967295, the write fails with EFBIG before a byte lands,
        // so the file never passes the limit.
        const off_t at = ::lseek(FdOf(opaque), 0, SEEK_CUR);
        if (at >= 0 && int64_t(at) + size > largest) return AVERROR(EFBIG);
    }
    for (int done = 0; done < size;) {
        const ssize_t n = ::write(FdOf(opaque), bytes + done, size_t(size - done));
        if (n < 0 && errno == EINTR) continue;
        // A write that returns 0 is treated as a full disk; short writes loop until every byte is
        // written.
        if (n <= 0) return AVERROR(n < 0 ? errno : ENOSPC);
        done += int(n);
    }
    return size;
}

int64_t SeekFd(void* opaque, int64_t offset, int whence)
{
    // AVSEEK_SIZE asks for the file's size, which fstat answers without moving the offset.
    if (whence == AVSEEK_SIZE) {
        struct stat st {};
        return ::fstat(FdOf(opaque), &st) == 0 ? int64_t(st.st_size) : AVERROR(errno);
    }
    const off_t at = ::lseek(FdOf(opaque), off_t(offset), whence & ~AVSEEK_FORCE);
    return at < 0 ? AVERROR(errno) : int64_t(at);
}

// The muxer the output is written with: one that opens files of its own
// cannot write through a descriptor, so a still picture's image2 becomes
// image2pipe, which writes the same bytes to one file.
const char* OneFileMuxer(const std::string& muxer)
{
    return muxer == "image2" ? "image2pipe" : muxer.c_str();
}

}  // namespace

std::string COutputFile::WriteFailureText(int err) const
{
    if (err == AVERROR(ENOSPC)) return EngineTextUtf8(text::kDiskFull);
    if (err == AVERROR(EDQUOT)) return EngineTextUtf8(text::kDiskQuota);
    // The FAT driver answers a write past its largest file with EPERM.
    if (err == AVERROR(EFBIG) || (err == AVERROR(EPERM) && m_fdIo.largest > 0))
        return TooLargeText(m_final, m_limit);
    return EngineTextUtf8(text::kCannotWriteFile, av::AvErrorText(err));
}

std::string COutputFile::MuxerFailureText(int err) const
{
    // pb->error catches a disk failure that the buffered I/O recorded, even when the muxer
    // returned another code.
    if (IsDiskError(err) || (m_oc && m_oc->pb && m_oc->pb->error < 0)) return WriteFailureText(err);
    return EngineTextUtf8(text::kFormatCannotHold, m_muxer, av::AvErrorText(err));
}

void COutputFile::IoFree::operator()(AVIOContext* io) const
{
    // The buffer is freed through io->buffer, the one the context holds at the end, and only then
    // the context itself.
    if (io) av_freep(&io->buffer);
    avio_context_free(&io);
}

COutputFile::~COutputFile()
{
    if (!m_committed) Discard();
}

void COutputFile::CloseMuxer()
{
    // pb is cleared only when it is the custom context, so the format context is freed with no
    // pointer to the I/O context freed right after it.
    if (m_oc && m_io) m_oc->pb = nullptr;
    m_oc.reset();
    m_io.reset();
}

void COutputFile::Discard()
{
    CloseMuxer();
    m_temp.Remove();
}

bool COutputFile::Create(const fs::path& finalPath, const std::string& muxer, std::string& error)
{
    m_final = finalPath;
    if (!PathFitsSystem(finalPath)) {
        error = EngineTextUtf8(text::kPathTooLong, finalPath.string(), PATH_MAX - 1);
        return false;
    }
    AVFormatContext* raw = nullptr;
    const int rc = avformat_alloc_output_context2(&raw, nullptr, OneFileMuxer(muxer), finalPath.c_str());
    // Muxers that open their own files are refused, since every written output must go through the
    // hidden file's descriptor.
    if (rc < 0 || !raw || (raw->oformat->flags & AVFMT_NOFILE)) {
        avformat_free_context(raw);
        error = EngineTextUtf8(text::kMuxerMissing, muxer);
        return false;
    }
    m_oc.reset(raw);
    m_muxer = muxer;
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

bool COutputFile::MakeHidden(std::string& error)
{
    COutputFolders* folders = m_namer ? m_namer->Folders() : nullptr;
    if (folders) {
        m_folder = folders->Open(m_final.parent_path(), error);
        if (!m_folder) return false;
    } else {
        std::error_code ec;
        fs::create_directories(m_final.parent_path(), ec);
        if (std::error_code dirEc; ec && !fs::is_directory(m_final.parent_path(), dirEc)) {
            error = EngineTextUtf8(text::kCannotCreateFolder, m_final.parent_path().string(), ec.message());
            return false;
        }
    }
    // The hidden file is the final name with ".part" added. It is made relative to the held
    // folder's descriptor when there is one, else by path.
    const int err = m_folder ? m_temp.CreateIn(m_folder->Fd(), m_final, ".part") : m_temp.Create(m_final, ".part");
    if (err != 0) {
        // The hidden name is ours: the user looks for the final one.
        error = EngineTextUtf8(text::kCannotCreateIn, m_final.filename().string(), m_final.parent_path().string(),
                               std::strerror(err));
        return false;
    }
    return true;
}

bool COutputFile::Begin(std::string& error)
{
    // A muxer that writes no file, such as the null pass, skips the hidden file and the custom I/O
    // and goes straight to the header.
    if (!(m_oc->oformat->flags & AVFMT_NOFILE)) {
        if (!MakeHidden(error)) return false;
        m_limit = DiskLimitOf(m_temp.Fd());
        // The size known in advance (set by ExpectAtLeast, 0 when unknown) is compared with the
        // disk's cap, so a copy that cannot fit is refused with nothing written.
        if (m_limit.largestFile > 0 && m_expected > m_limit.largestFile) {
            error = TooLargeText(m_final, m_limit);
            m_temp.Remove();
            return false;
        }
        auto* buffer = static_cast<unsigned char*>(av_malloc(kIoBuffer));
        // The write and seek callbacks read the descriptor and the cap from this member through
        // opaque.
        m_fdIo = {m_temp.Fd(), m_limit.largestFile};
        m_io.reset(buffer ? avio_alloc_context(buffer, kIoBuffer, 1, &m_fdIo, nullptr, WriteToFd, SeekFd) : nullptr);
        if (!m_io) {
            av_free(buffer);
            error = EngineTextUtf8(text::kOutOfMemory);
            return false;
        }
        m_oc->pb = m_io.get();
        // AVFMT_FLAG_CUSTOM_IO tells libavformat that pb belongs to the caller, so libavformat
        // does not close it.
        m_oc->flags |= AVFMT_FLAG_CUSTOM_IO;
    }
    const int rc = avformat_write_header(m_oc.get(), nullptr);
    if (rc < 0) {
        error = MuxerFailureText(rc);
        return false;
    }
    return true;
}

bool COutputFile::WritePacket(AVPacket* pkt, AVStream* stream, AVRational encoderTimeBase)
{
    av_packet_rescale_ts(pkt, encoderTimeBase, stream->time_base);
    pkt->stream_index = stream->index;
    // The per-stream count grows on demand and is raised before the write, so a refused packet is
    // still counted.
    if (size_t(stream->index) >= m_packets.size()) m_packets.resize(size_t(stream->index) + 1);
    ++m_packets[size_t(stream->index)];
    const int rc = av_interleaved_write_frame(m_oc.get(), pkt);
    if (rc < 0) {
        // A muxer refuses a packet whose times go back with EINVAL before it
        // writes a byte: the source's clock is damaged, the disk is not at fault.
        m_writeError = rc == AVERROR(EINVAL) ? EngineTextUtf8(text::kTimesOutOfOrder) : MuxerFailureText(rc);
        return false;
    }
    // A buffered write can fail later than the packet that caused it; pb->error records that
    // failure even when the call succeeded.
    if (m_oc->pb && m_oc->pb->error < 0) {
        m_writeError = WriteFailureText(m_oc->pb->error);
        return false;
    }
    return true;
}

void COutputFile::NoteStreams()
{
    for (unsigned i = 0; i < m_oc->nb_streams; ++i) {
        const AVMediaType type = m_oc->streams[i]->codecpar->codec_type;
        if (type != AVMEDIA_TYPE_VIDEO && type != AVMEDIA_TYPE_AUDIO) continue;
        m_written.streams.push_back({type == AVMEDIA_TYPE_VIDEO, i < m_packets.size() ? m_packets[i] : 0});
    }
}

bool COutputFile::Commit(std::string& error)
{
    // Only a real hidden file is open here; the null pass has none and is committed without
    // checks.
    const bool ours = m_temp.IsOpen();
    if (ours) NoteStreams();
    int rc = av_write_trailer(m_oc.get());
    // The flush pushes out the last buffered bytes, so a failing disk shows in pb->error before
    // the size is measured.
    if (rc >= 0 && m_oc->pb) {
        avio_flush(m_oc->pb);
        if (m_oc->pb->error < 0) rc = m_oc->pb->error;
    }
    struct stat st {};
    if (ours && ::fstat(m_temp.Fd(), &st) == 0) m_written.bytes = int64_t(st.st_size);
    CloseMuxer();
    if (rc >= 0 && ours) rc = -m_temp.Close();
    if (rc < 0) {
        error = MuxerFailureText(rc);
        Discard();
        return false;
    }
    if (!ours) return m_committed = true;
    m_written.largestBytes = m_naming.largestBytes;
    // This is recorded before placing because OutputFault refuses the same case, and OverLimit
    // lets the caller tell that refusal from the others.
    m_overLimit = m_written.largestBytes > 0 && m_written.bytes > m_written.largestBytes;
    // A file that does not hold what it is meant to is not kept.
    m_placed = PlaceFinished(m_temp, m_written, m_final, m_naming, m_namer, error, m_folder.get());
    if (!m_placed) {
        Discard();
        return false;
    }
    m_committed = true;
    return true;
}

}  // namespace mediaeng::job
