#pragma once
// The files a run reads, so that no output of the run replaces one of them.
#include "mediaeng/job/settings/JobSettings.h"
#include "mediaeng/job/settings/SameFile.h"
#include <filesystem>

namespace mediaeng::job {

// A path in the form two spellings of one file share ("./x.mp4", "dir/../x.mp4",
// a link to it): absolute, with links resolved as far as the path exists.
std::filesystem::path ComparablePath(const std::filesystem::path& path);

// Every file the run reads: the real file of each source (the file itself, or
// for a disc title the disc image or folder it is read from), those of the
// sources left out before it, the files the program shows as sources but
// the run does not read (unticked), and the other files it reads (watermark
// pictures and videos).
CFileSet RunFiles(const CJobSettings& settings);

}  // namespace mediaeng::job
