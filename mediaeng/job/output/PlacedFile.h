#pragma once
// A finished file the run put under its final name. Only PlaceFinished, the
// one way a checked hidden file reaches its name, can make one, so a route
// cannot have a file said "Saved" or recorded as kept that was not placed:
// the sink takes nothing else, and the compiler holds every route to it.
#include "mediaeng/job/settings/JobSettings.h"
#include <filesystem>
#include <string>

class CHiddenFile;

namespace mediaeng::job {

class COutputFolder;
class COutputNamer;
struct CWrittenFile;
class CPlacedFile;

// See OutputChecks.h.
CPlacedFile PlaceFinished(CHiddenFile& temp, const CWrittenFile& written, std::filesystem::path& finalPath,
                          const CNamingSettings& naming, COutputNamer* namer, std::string& error,
                          const COutputFolder* folder = nullptr);

class CPlacedFile {
public:
    // No file placed.
    CPlacedFile() = default;
    explicit operator bool() const { return !m_path.empty(); }
    // Where the file is: its name, in its folder where that folder is now.
    const std::filesystem::path& Path() const { return m_path; }

private:
    explicit CPlacedFile(std::filesystem::path path) : m_path(std::move(path)) {}
    friend CPlacedFile PlaceFinished(CHiddenFile&, const CWrittenFile&, std::filesystem::path&,
                                     const CNamingSettings&, COutputNamer*, std::string&, const COutputFolder*);

    std::filesystem::path m_path;
};

}  // namespace mediaeng::job
