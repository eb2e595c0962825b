#pragma once
// Moves a finished output from its hidden temporary file to its final name.
// With "overwrite" on, an older file of that name is replaced (the namer has
// already kept the name off every file of the run). With it off, a file that
// appeared under that name while the output was written is kept, and the
// output takes the first free name numbered as the naming settings say.
#include "mediaeng/job/settings/JobSettings.h"
#include <filesystem>

namespace mediaeng::job {

// 0 or an errno; finalPath receives the name the output now has.
int PlaceOutput(const std::filesystem::path& temp, std::filesystem::path& finalPath, const CNamingSettings& naming);

}  // namespace mediaeng::job
