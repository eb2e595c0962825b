#pragma once
// Files known by every sign that tells two paths name the same file: the same
// device and inode where the file exists; the same folder (device and inode)
// and the same name compared with full case folding; the same canonical path
// compared with full case folding. A case-insensitive disk (exFAT, FAT, an SMB
// share) may answer each spelling of a name with an inode of its own, and a
// bind mount or a linked folder reaches one file by several paths, so no one
// sign suffices. Names that differ only in case on a case-sensitive disk count
// as one file: the safe side for an output's name.
#include <filesystem>
#include <set>
#include <string>
#include <sys/types.h>
#include <tuple>
#include <utility>

namespace mediaeng::job {

class CFileSet {
public:
    void Add(const std::filesystem::path& path);
    bool Contains(const std::filesystem::path& path) const;
    bool Empty() const { return m_paths.empty(); }

private:
    using Inode = std::pair<dev_t, ino_t>;
    using InFolder = std::tuple<dev_t, ino_t, std::wstring>;
    struct Signs {
        std::wstring path;  // canonical, folded
        bool exists = false;
        Inode inode{};
        bool folderExists = false;
        InFolder inFolder;
    };
    static Signs SignsOf(const std::filesystem::path& path);

    std::set<std::wstring> m_paths;
    std::set<Inode> m_inodes;
    std::set<InFolder> m_inFolders;
};

}  // namespace mediaeng::job
