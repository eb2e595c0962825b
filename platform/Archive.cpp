/*
 * Provides the project file's byte streams: a memory archive over a vector with a read cursor, a
 * file reader, and a file writer. The writer writes into a hidden sibling file and, only in
 * Commit, flushes, syncs and renames it over the target. A writer that could not open, or had a
 * failed write, has m_writeError set. Its Commit then returns false and the hidden file is
 * removed.
 */
#include "platform/Archive.h"
#include "platform/HiddenPlace.h"
#include <algorithm>
#include <cstring>
#include <unistd.h>

void CMemoryArchive::Write(const void* bytes, size_t count)
{
    const auto* p = static_cast<const uint8_t*>(bytes);
    m_data.insert(m_data.end(), p, p + count);
}

size_t CMemoryArchive::Read(void* bytes, size_t count)
{
    // m_pos never passes the vector's size, so the subtraction cannot wrap, and a read at the end
    // returns 0.
    size_t n = std::min(count, m_data.size() - m_pos);
    if (n) std::memcpy(bytes, m_data.data() + m_pos, n);
    m_pos += n;
    return n;
}

// The "e" mode flag asks glibc's fopen for close-on-exec.
CFileReadArchive::CFileReadArchive(const std::filesystem::path& path) : m_file(std::fopen(path.c_str(), "rbe")) {}

size_t CFileReadArchive::Read(void* bytes, size_t count)
{
    return m_file ? std::fread(bytes, 1, count, m_file.get()) : 0;
}

namespace {

// The file a chain of symbolic links ends at (the path itself when it is no
// link); a link to nowhere names the file a save creates.
std::filesystem::path FollowLinks(std::filesystem::path path)
{
    std::error_code ec;
    // At most 40 hops are taken, so a loop of links ends. A relative link is resolved against the
    // folder of the link itself.
    for (int hops = 0; hops < 40 && std::filesystem::is_symlink(path, ec); ++hops) {
        const std::filesystem::path to = std::filesystem::read_symlink(path, ec);
        if (ec) break;
        path = to.is_absolute() ? to : path.parent_path() / to;
    }
    return path;
}

}  // namespace

CFileWriteArchive::CFileWriteArchive(const std::filesystem::path& path) : m_path(FollowLinks(path))
{
    if (m_temp.Create(m_path, ".part") == 0) {
        // The descriptor moves into the FILE so that fclose is its only close. When fdopen fails
        // it is closed here, and m_temp still removes the hidden file later.
        const int fd = m_temp.ReleaseFd();
        m_file = ::fdopen(fd, "wb");
        if (!m_file) ::close(fd);
    }
    if (!m_file) m_writeError = true;
}

CFileWriteArchive::~CFileWriteArchive()
{
    if (m_file) std::fclose(m_file);
}

void CFileWriteArchive::Write(const void* bytes, size_t count)
{
    if (!m_file || m_writeError) return;
    if (std::fwrite(bytes, 1, count, m_file) != count) m_writeError = true;
}

bool CFileWriteArchive::Commit()
{
    if (!m_file) return false;
    // The data is flushed and synced before the rename so the placed file is complete on disk.
    // fclose runs in every case, and its failure fails the commit too.
    bool ok = !m_writeError && std::fflush(m_file) == 0 && ::fsync(::fileno(m_file)) == 0;
    ok = (std::fclose(m_file) == 0) && ok;
    m_file = nullptr;
    // The rename replaces any existing file in the same folder. On any failure the hidden file is
    // removed.
    if (!ok || CHiddenPlace::As(m_temp, m_path.filename().string(), true) != 0) {
        m_temp.Remove();
        m_writeError = true;
        return false;
    }
    return true;
}
