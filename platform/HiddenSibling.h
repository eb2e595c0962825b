#pragma once
// Hidden files written beside a target and then put in its place. The file
// is created exclusively (O_CREAT|O_EXCL), so no two writers ever share one,
// even when they reach the folder by different paths; it is written through
// the descriptor that created it and moved through its folder's descriptor,
// so a folder whose path is near the system's limit works. Its name keeps
// the start of the target's name but always fits the file system's limit.
#include <filesystem>
#include <string>
#include <string_view>

// ".<name>.<pid><suffix>" beside `target`: a hidden file this process writes
// (or keeps beside the output) and renames over or removes when done. The
// name is cut (on a whole UTF-8 character) to fit NAME_MAX.
std::filesystem::path HiddenSibling(const std::filesystem::path& target, std::string_view suffix);

// Whether the system can reach a file by this path at all (PATH_MAX).
bool PathFitsSystem(const std::filesystem::path& path);

class CHiddenFile {
public:
    CHiddenFile() = default;
    ~CHiddenFile();
    CHiddenFile(const CHiddenFile&) = delete;
    CHiddenFile& operator=(const CHiddenFile&) = delete;

    // Creates the hidden file for `target`, with a count added to its name
    // when that name is already there: 0 or an errno (ENAMETOOLONG when the
    // target's path is beyond the system's limit).
    int Create(const std::filesystem::path& target, std::string_view suffix);
    // The same in a folder already open (dirFd, kept open here by a copy of
    // its own): the file is made there whatever its path now leads to.
    int CreateIn(int dirFd, const std::filesystem::path& target, std::string_view suffix);
    bool IsOpen() const { return m_fd >= 0; }
    // The descriptor the file was created with; -1 once closed or released.
    int Fd() const { return m_fd; }
    // Hands the descriptor to a caller that closes it (a FILE*).
    int ReleaseFd();
    // 0 or an errno.
    int Close();
    // Where the file is: folder / hidden name.
    std::filesystem::path Path() const { return m_folder / m_name; }
    // A path that reaches the file whatever the length of its folder's, for a
    // library that opens files by name.
    std::string ReachablePath() const;

    // Removes the file unless it was placed; a file another program put at
    // the hidden name is left alone.
    void Remove();
    // Whether the hidden name still refers to the file created, the name
    // itself looked at (a link put there is not followed).
    bool StillOurs() const;

    // The placing's answer when the hidden name holds another file.
    static constexpr int kNotOurs = -1;

private:
    // Placing is CHiddenPlace's (HiddenPlace.h), which only the code that
    // decides a file is finished includes.
    friend class CHiddenPlace;
    int PlaceAs(const std::string& name, bool replace);

    int m_dir = -1;
    int m_fd = -1;
    std::filesystem::path m_folder;
    std::string m_name;
    bool m_present = false;
    // The created file's identity, taken from its descriptor.
    unsigned long long m_dev = 0, m_ino = 0;
};
