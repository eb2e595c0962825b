/*
 * Renames without replacing by trying three ways in turn. renameat2 with RENAME_NOREPLACE comes
 * first, then a hard link followed by an unlink, then a check of the target followed by a plain
 * renameat. Only errors that mean the file system lacks a way move on to the next one.
 */
#include "platform/RenameNoReplace.h"
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// EPERM is in this set because linkat gives it on file systems without hard links.
bool NotSupported(int err)
{
    return err == EINVAL || err == ENOSYS || err == ENOTSUP || err == EOPNOTSUPP || err == EPERM;
}

int RenameAt(int fromDir, const char* from, int toDir, const char* to)
{
    if (::renameat2(fromDir, from, toDir, to, RENAME_NOREPLACE) == 0) return 0;
    if (errno == EEXIST || !NotSupported(errno)) return errno;
    // The unlink's result is ignored: once the link exists, the new name is already in place.
    if (::linkat(fromDir, from, toDir, to, 0) == 0) {
        ::unlinkat(fromDir, from, 0);
        return 0;
    }
    if (errno == EEXIST || !NotSupported(errno)) return errno;
    struct stat st {};
    // The target is checked without following symlinks, so a dangling symlink still counts as an
    // existing name.
    if (::fstatat(toDir, to, &st, AT_SYMLINK_NOFOLLOW) == 0) return EEXIST;
    return ::renameat(fromDir, from, toDir, to) == 0 ? 0 : errno;
}

}  // namespace

int RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to)
{
    return RenameAt(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str());
}

int RenameNoReplaceAt(int dir, const std::string& from, const std::string& to)
{
    return RenameAt(dir, from.c_str(), dir, to.c_str());
}
