/*
 * Creates, tracks, places and removes a hidden file beside a target. CHiddenFile keeps its own
 * copy of the folder's descriptor and the file's device and inode. Every later look at the file
 * goes by name through that folder descriptor. StillOurs compares that identity before placing or
 * removing. PlaceAs (reached through CHiddenPlace) and Remove act only after a successful Create
 * or CreateIn. The destructor removes an unplaced file and closes the folder.
 */
#include "platform/HiddenSibling.h"
#include "platform/RenameNoReplace.h"
#include "platform/TextConv.h"
#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <string>
#include <unistd.h>

namespace {

std::string HiddenName(const std::filesystem::path& target, std::string_view tail)
{
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on a
    // "literal" + std::string chain once it is inlined.
    std::string end(1, '.');
    end.append(std::to_string(::getpid())).append(tail);
    std::string name(1, '.');
    // The target's name gets what NAME_MAX leaves after the leading dot and the end. Example: pid
    // 4242 with ".part" gives the end ".4242.part" (10 bytes), so with NAME_MAX 255 the name is
    // cut to 244 bytes.
    name.append(CutUtf8(target.filename().string(), NAME_MAX - 1 - end.size())).append(end);
    return name;
}

}  // namespace

std::filesystem::path HiddenSibling(const std::filesystem::path& target, std::string_view suffix)
{
    return target.parent_path() / HiddenName(target, suffix);
}

bool PathFitsSystem(const std::filesystem::path& path)
{
    // The test is < because PATH_MAX counts the terminating null.
    return path.native().size() < PATH_MAX;
}

CHiddenFile::~CHiddenFile()
{
    Remove();
    if (m_dir >= 0) ::close(m_dir);
}

int CHiddenFile::Create(const std::filesystem::path& target, std::string_view suffix)
{
    if (!PathFitsSystem(target)) return ENAMETOOLONG;
    const std::filesystem::path folder = target.parent_path();
    // An empty parent means the target is a bare name in the current folder.
    const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return errno;
    const int err = CreateIn(dir, target, suffix);
    ::close(dir);
    return err;
}

int CHiddenFile::CreateIn(int dirFd, const std::filesystem::path& target, std::string_view suffix)
{
    if (!PathFitsSystem(target)) return ENAMETOOLONG;
    m_folder = target.parent_path();
    if (m_dir >= 0) ::close(m_dir);
    // The folder descriptor is duplicated so the caller keeps and closes its own. A previous one
    // is closed first so repeated creation does not leak.
    m_dir = ::fcntl(dirFd, F_DUPFD_CLOEXEC, 0);
    if (m_dir < 0) return errno;
    // The first try has no count, and later tries put "-1", "-2", … before the suffix, for up to
    // 10000 tries. Only EEXIST moves on to the next name.
    for (int count = 0; count < 10000; ++count) {
        std::string tail;
        if (count > 0) tail.append(1, '-').append(std::to_string(count));
        tail.append(suffix);
        const std::string name = HiddenName(target, tail);
        m_fd = ::openat(m_dir, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_fd >= 0) {
            struct stat st {};
            // When fstat fails the new file is unlinked and closed, so no file is left whose
            // identity is unknown.
            if (::fstat(m_fd, &st) != 0) {
                const int err = errno;
                ::unlinkat(m_dir, name.c_str(), 0);
                ::close(ReleaseFd());
                return err;
            }
            m_dev = st.st_dev;
            m_ino = st.st_ino;
            m_name = name;
            m_present = true;
            return 0;
        }
        if (errno != EEXIST) return errno;
    }
    return EEXIST;
}

int CHiddenFile::ReleaseFd()
{
    const int fd = m_fd;
    m_fd = -1;
    return fd;
}

int CHiddenFile::Close()
{
    if (m_fd < 0) return 0;
    const int rc = ::close(ReleaseFd());
    return rc == 0 ? 0 : errno;
}

std::string CHiddenFile::ReachablePath() const
{
    if (PathFitsSystem(Path())) return Path().string();
    // A path too long for the system is reached through the folder descriptor's /proc entry.
    return "/proc/self/fd/" + std::to_string(m_dir) + "/" + m_name;
}

bool CHiddenFile::StillOurs() const
{
    struct stat st {};
    if (::fstatat(m_dir, m_name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
    // Only a regular file at the name with the same device and inode counts. A link, a replaced
    // file or nothing at all gives false.
    return S_ISREG(st.st_mode) && st.st_dev == m_dev && st.st_ino == m_ino;
}

int CHiddenFile::PlaceAs(const std::string& name, bool replace)
{
    if (!m_present) return ENOENT;
    // Checked as late as it can be: what is renamed is what was written.
    if (!StillOurs()) {
        m_present = false;  // whatever is at the name now is not ours to remove
        return kNotOurs;
    }
    // Both names are taken in the same folder descriptor, so placing never moves the file to
    // another folder. Clearing m_present on success keeps Remove and the destructor from unlinking
    // the placed file.
    const int err = replace ? (::renameat(m_dir, m_name.c_str(), m_dir, name.c_str()) == 0 ? 0 : errno)
                            : RenameNoReplaceAt(m_dir, m_name, name);
    if (err == 0) m_present = false;
    return err;
}

void CHiddenFile::Remove()
{
    Close();
    // The descriptor is closed first, and the name is unlinked only when it still refers to the
    // created file.
    if (m_present && StillOurs()) ::unlinkat(m_dir, m_name.c_str(), 0);
    m_present = false;
}
