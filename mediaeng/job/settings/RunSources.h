#pragma once
// The files a run reads, so that no output of the run replaces one of them.
#include "mediaeng/job/settings/JobSettings.h"
#include <filesystem>
#include <set>
#include <vector>

namespace mediaeng::job {

// A path in the form two spellings of one file share ("./x.mp4", "dir/../x.mp4",
// a link to it): absolute, with links resolved as far as the path exists.
std::filesystem::path ComparablePath(const std::filesystem::path& path);

// The real file of each source, in comparable form: the file itself, or for a
// disc title the disc image or folder it is read from.
std::set<std::filesystem::path> RunSourceFiles(const std::vector<CJobSource>& sources);

}  // namespace mediaeng::job
