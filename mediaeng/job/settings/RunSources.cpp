/*
 * Gathers the paths a run reads into one CFileSet, so an output can be checked against them;
 * ComparablePath gives each path the form CFileId compares.
 */
#include "mediaeng/job/settings/RunSources.h"
#include "mediaeng/dvd/DvdDisc.h"
#include "platform/TextConv.h"

namespace mediaeng::job {
namespace fs = std::filesystem;

fs::path ComparablePath(const fs::path& path)
{
    std::error_code ec;
    // Links are resolved along the part that exists; on failure the path is made absolute, and
    // failing that it is kept as given.
    fs::path full = fs::weakly_canonical(path, ec);
    if (ec) full = fs::absolute(path, ec);
    if (ec) full = path;
    return full.lexically_normal();
}

CFileSet RunFiles(const CJobSettings& settings)
{
    CFileSet files;
    const auto addSource = [&](const std::wstring& source) {
        std::string path = WideToUtf8(source);
        std::string disc;
        // A DVD title counts as its disc image or folder.
        if (ParseDvdTitlePath(path, &disc, nullptr)) path = disc;
        if (!path.empty()) files.Add(fs::path(path));
    };
    for (const CJobSource& s : settings.sources) addSource(s.path);
    // A source the run left out is still the user's file.
    for (const std::wstring& file : settings.leftOutFiles) addSource(file);
    // So is a file the user left unticked.
    for (const std::wstring& file : settings.shownFiles) addSource(file);
    for (const std::wstring& file : settings.alsoReads)
        if (!file.empty()) files.Add(fs::path(WideToUtf8(file)));
    return files;
}

}  // namespace mediaeng::job
