#include "mediaeng/job/settings/SameFile.h"
#include "mediaeng/job/settings/RunSources.h"
#include "platform/CaseFold.h"
#include "platform/TextConv.h"
#include <sys/stat.h>

namespace mediaeng::job {
namespace fs = std::filesystem;

CFileSet::Signs CFileSet::SignsOf(const fs::path& path)
{
    Signs s;
    const fs::path full = ComparablePath(path);
    s.path = FoldCase(Utf8ToWide(full.string()));
    struct stat st {};
    if (::stat(full.c_str(), &st) == 0) {
        s.exists = true;
        s.inode = {st.st_dev, st.st_ino};
    }
    if (::stat(full.parent_path().c_str(), &st) == 0) {
        s.folderExists = true;
        s.inFolder = {st.st_dev, st.st_ino, FoldCase(Utf8ToWide(full.filename().string()))};
    }
    return s;
}

void CFileSet::Add(const fs::path& path)
{
    Signs s = SignsOf(path);
    if (s.exists) m_inodes.insert(s.inode);
    if (s.folderExists) m_inFolders.insert(std::move(s.inFolder));
    m_paths.insert(std::move(s.path));
}

bool CFileSet::Contains(const fs::path& path) const
{
    if (m_paths.empty()) return false;
    const Signs s = SignsOf(path);
    return m_paths.count(s.path) || (s.exists && m_inodes.count(s.inode)) ||
           (s.folderExists && m_inFolders.count(s.inFolder));
}

}  // namespace mediaeng::job
