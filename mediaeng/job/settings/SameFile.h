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

// The signs of one path, read from the disk once and then compared as often
// as needed.
struct CFileId {
    using Inode = std::pair<dev_t, ino_t>;
    using InFolder = std::tuple<dev_t, ino_t, std::wstring>;

    static CFileId Of(const std::filesystem::path& path);
    // Whether any sign of the two is the same.
    bool SameFile(const CFileId& other) const;

    std::wstring path;  // canonical, folded
    bool exists = false;
    Inode inode{};
    bool folderExists = false;
    InFolder inFolder;
};

class CFileSet {
public:
    void Add(const std::filesystem::path& path) { Add(CFileId::Of(path)); }
    void Add(const CFileId& id);
    bool Contains(const std::filesystem::path& path) const { return !Empty() && Contains(CFileId::Of(path)); }
    bool Contains(const CFileId& id) const;
    bool Empty() const { return m_paths.empty(); }

private:
    std::set<std::wstring> m_paths;
    std::set<CFileId::Inode> m_inodes;
    std::set<CFileId::InFolder> m_inFolders;
};

}  // namespace mediaeng::job
