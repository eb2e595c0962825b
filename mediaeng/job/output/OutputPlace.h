#pragma once
// Moves a finished output from its hidden file to its final name, once it
// has passed its checks (PlaceFinished alone calls it). With "overwrite" on, an older file of
// that name is replaced (the namer has already kept the name off every file
// of the run). With it off, a file that appeared under that name while the
// output was written is kept, and the output takes the next name the namer
// gives by its own numbering, never one the run reserved.
#include "mediaeng/job/settings/JobSettings.h"
#include "platform/HiddenSibling.h"
#include <filesystem>

namespace mediaeng::job {

class COutputNamer;

// 0 or an errno; finalPath receives the name the output now has. namer: the
// one that gave finalPath (none: numbered by the naming settings alone).
int PlaceOutput(CHiddenFile& temp, std::filesystem::path& finalPath, const CNamingSettings& naming,
                COutputNamer* namer = nullptr);

}  // namespace mediaeng::job
