#pragma once
// The folders a run writes into, each held open from the first file that
// goes there to the end of the run, so every file of it is made and placed
// in that very folder: one that is removed, moved, or hidden under another
// file system mounted at its path fails the files still to come, in words,
// and nothing is written anywhere else in its stead. A folder that does not
// exist yet is made through the nearest folder of its path held since the
// run's start, never again by its path, so an unmounted card's folder is not
// made afresh on the machine's own disk.
//
// Threads: any route's; the list is under its own lock.
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace mediaeng::job {

class COutputFolder {
public:
    COutputFolder(int fd, std::filesystem::path path);
    ~COutputFolder();
    COutputFolder(const COutputFolder&) = delete;
    COutputFolder& operator=(const COutputFolder&) = delete;

    // A handle for the *at calls (O_PATH).
    int Fd() const { return m_fd; }
    // The path it was opened by.
    const std::filesystem::path& Path() const { return m_path; }
    // Whether its path still leads to it (not removed, moved, nor under
    // another file system mounted there).
    bool AtItsPath() const;
    // Whether it still exists wherever it is (a removed folder has no links).
    bool Exists() const;
    // Where it is now, as the system names it (after a rename: the new path).
    std::filesystem::path WhereNow() const;

private:
    int m_fd;
    std::filesystem::path m_path;
};

class COutputFolders {
public:
    // At the run's start: folder, or the nearest folder of its path that
    // exists now, is held from here on.
    void HoldFromStart(const std::filesystem::path& folder);
    // The folder of the run's files at `folder`, opened (and made, through a
    // folder held from the start) by the first file that goes there; null
    // with error in words when it is no longer there or cannot be made.
    std::shared_ptr<COutputFolder> Open(const std::filesystem::path& folder, std::string& error);

private:
    std::shared_ptr<COutputFolder> OpenNew(const std::filesystem::path& folder, std::string& error);

    std::mutex m_mutex;
    std::map<std::filesystem::path, std::shared_ptr<COutputFolder>> m_open;
};

}  // namespace mediaeng::job
