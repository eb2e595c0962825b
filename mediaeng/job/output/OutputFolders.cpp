/*
 * Keeps one O_PATH descriptor per output folder in a map keyed by the normalized path, under one
 * mutex, so files are made relative to that descriptor and not by path. HoldFromStart holds the
 * given folder, or its nearest existing parent, at the run's start. Open returns the held entry
 * while its path still leads to the same folder. Otherwise OpenNew makes the missing levels with
 * mkdirat below the nearest held parent, or below the nearest existing one when none is held. A
 * COutputFolder closes its descriptor when the last shared_ptr to it is released.
 */
#include "mediaeng/job/output/OutputFolders.h"
#include "mediaeng/core/EngineTexts.h"
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mediaeng::job {
namespace fs = std::filesystem;

namespace {

int OpenFolderAt(int dir, const char* name)
{
    // O_PATH gives a handle fit only as the base of *at calls and for fstat; O_DIRECTORY makes
    // anything but a folder fail, and O_CLOEXEC keeps the handle out of started processes.
    return ::openat(dir, name, O_PATH | O_DIRECTORY | O_CLOEXEC);
}

// Device and inode together name one file; an equal inode on another mounted file system is a
// different folder.
bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

std::string GoneText(const fs::path& folder) { return EngineTextUtf8(text::kOutputFolderGone, folder.string()); }

}  // namespace

COutputFolder::COutputFolder(int fd, fs::path path) : m_fd(fd), m_path(std::move(path)) {}

COutputFolder::~COutputFolder() { ::close(m_fd); }

bool COutputFolder::AtItsPath() const
{
    struct stat held {}, there {};
    // True only while the held folder still has links and a fresh stat of the saved path reaches
    // the same device and inode. A rename, a removal, or a file system mounted over the path makes
    // the stat fail or differ.
    return Exists() && ::fstat(m_fd, &held) == 0 && ::stat(m_path.c_str(), &there) == 0 && SameFile(held, there);
}

bool COutputFolder::Exists() const
{
    struct stat held {};
    // A removed folder stays reachable through the descriptor, but its link count drops to zero.
    return ::fstat(m_fd, &held) == 0 && held.st_nlink > 0;
}

fs::path COutputFolder::WhereNow() const
{
    char where[PATH_MAX];
    const std::string link = "/proc/self/fd/" + std::to_string(m_fd);
    // readlink does not terminate the buffer, so one byte is kept back and the length comes from
    // n.
    const ssize_t n = ::readlink(link.c_str(), where, sizeof where - 1);
    // When the link is unreadable, empty or not absolute, the path the folder was opened by is
    // returned instead.
    if (n <= 0 || where[0] != '/') return m_path;
    return fs::path(std::string(where, size_t(n)));
}

void COutputFolders::HoldFromStart(const fs::path& folder)
{
    if (folder.empty()) return;
    std::lock_guard<std::mutex> lk(m_mutex);
    // Walks upward: for "/m/card/a/b" it tries that path, then "/m/card/a", and so on, holding the
    // first one that opens.
    for (fs::path at = folder.lexically_normal();; at = at.parent_path()) {
        if (at.has_relative_path() && !at.has_filename()) at = at.parent_path();  // "a/b/" is "a/b"
        // A folder already held, or a held parent, ends the walk, so repeating the call adds
        // nothing.
        if (m_open.count(at)) return;
        // An empty relative path stands for the current folder.
        const int fd = OpenFolderAt(AT_FDCWD, at.empty() ? "." : at.c_str());
        if (fd >= 0) {
            m_open.emplace(at, std::make_shared<COutputFolder>(fd, at));
            return;
        }
        // Only a missing level (ENOENT) moves the walk up; any other error, the empty path or the
        // root ends it with nothing held.
        if (errno != ENOENT || at.empty() || at == at.root_path()) return;
    }
}

std::shared_ptr<COutputFolder> COutputFolders::Open(const fs::path& folder, std::string& error)
{
    std::lock_guard<std::mutex> lk(m_mutex);
    fs::path at = folder.lexically_normal();
    if (at.has_relative_path() && !at.has_filename()) at = at.parent_path();
    if (const auto held = m_open.find(at); held != m_open.end()) {
        // A held folder that is gone, moved or covered fails in words and is never reopened by its
        // path.
        if (!held->second->AtItsPath()) return error = GoneText(folder), nullptr;
        return held->second;
    }
    return OpenNew(at, error);
}

std::shared_ptr<COutputFolder> COutputFolders::OpenNew(const fs::path& folder, std::string& error)
{
    // The nearest folder of its path held since the start; else (outputs
    // beside their sources) the nearest that exists now.
    fs::path base = folder;
    std::shared_ptr<COutputFolder> from;
    // Looks for the folder itself, then each parent in turn, among the held folders.
    for (;; base = base.parent_path()) {
        if (const auto held = m_open.find(base); held != m_open.end()) {
            from = held->second;
            break;
        }
        if (base.empty() || base == base.root_path()) break;
    }
    // A held parent no longer at its path fails the request, so a vanished card's folder is not
    // made again on the disk beneath its mount point.
    if (from && !from->AtItsPath()) return error = GoneText(folder), nullptr;
    if (!from) {
        // With no held parent, walks up by path until a folder opens; that folder becomes the
        // base.
        for (base = folder;; base = base.parent_path()) {
            const int fd = OpenFolderAt(AT_FDCWD, base.empty() ? "." : base.c_str());
            if (fd >= 0) {
                from = std::make_shared<COutputFolder>(fd, base);
                break;
            }
            if (errno != ENOENT || base.empty() || base == base.root_path())
                return error = EngineTextUtf8(text::kCannotCreateFolder, folder.string(), std::strerror(errno)),
                       nullptr;
        }
    }
    // The rest of the path is made through the folder held, one level at a time.
    std::shared_ptr<COutputFolder> at = from;
    fs::path path = base;
    // For "/out/a/b" on base "/out" the parts are "a" and "b". Each is made with mkdirat in the
    // previous level's descriptor and then opened from it, so a rename of any path along the way
    // cannot redirect the making. EEXIST is accepted because a level may already exist.
    for (const fs::path& part : folder.lexically_relative(base)) {
        if (part == ".") continue;
        path /= part;
        if (::mkdirat(at->Fd(), part.c_str(), 0777) != 0 && errno != EEXIST)
            return error = EngineTextUtf8(text::kCannotCreateFolder, folder.string(), std::strerror(errno)), nullptr;
        const int fd = OpenFolderAt(at->Fd(), part.c_str());
        if (fd < 0)
            return error = EngineTextUtf8(text::kCannotCreateFolder, folder.string(), std::strerror(errno)), nullptr;
        at = std::make_shared<COutputFolder>(fd, path);
    }
    // Only the final folder enters the map; each intermediate level is released when `at` moves
    // past it.
    m_open.emplace(folder, at);
    return at;
}

}  // namespace mediaeng::job
