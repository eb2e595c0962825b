/*
 * CFileId::Of reads a path's three signs once, and SameFile compares two ids sign by sign.
 * CFileSet keeps each sign in a set of its own, so Contains asks the same question against many
 * files at once.
 */
#include "mediaeng/job/settings/SameFile.h"
#include "mediaeng/job/settings/RunSources.h"
#include "platform/CaseFold.h"
#include "platform/TextConv.h"
#include <sys/stat.h>

namespace mediaeng::job {
namespace fs = std::filesystem;

CFileId CFileId::Of(const fs::path& path)
{
    CFileId s;
    const fs::path full = ComparablePath(path);
    s.path = FoldCase(Utf8ToWide(full.string()));
    struct stat st {};
    if (::stat(full.c_str(), &st) == 0) {
        s.exists = true;
        s.inode = {st.st_dev, st.st_ino};
    }
    // The folder can be read while the file does not exist yet, so an output about to be written
    // still matches a source by folder and name.
    if (::stat(full.parent_path().c_str(), &st) == 0) {
        s.folderExists = true;
        s.inFolder = {st.st_dev, st.st_ino, FoldCase(Utf8ToWide(full.filename().string()))};
    }
    return s;
}

bool CFileId::SameFile(const CFileId& other) const
{
    return path == other.path || (exists && other.exists && inode == other.inode) ||
           (folderExists && other.folderExists && inFolder == other.inFolder);
}

void CFileSet::Add(const CFileId& id)
{
    if (id.exists) m_inodes.insert(id.inode);
    if (id.folderExists) m_inFolders.insert(id.inFolder);
    m_paths.insert(id.path);
}

bool CFileSet::Contains(const CFileId& id) const
{
    return m_paths.count(id.path) || (id.exists && m_inodes.count(id.inode)) ||
           (id.folderExists && m_inFolders.count(id.inFolder));
}

}  // namespace mediaeng::job
