/*
 * Moves a hidden file to its final name. When that name has appeared meanwhile and overwrite is
 * off, it takes further names from the namer within the same folder until one is free, updating
 * finalPath.
 */
#include "mediaeng/job/output/OutputPlace.h"
#include "mediaeng/job/output/OutputNamer.h"
#include "platform/HiddenPlace.h"
#include <cerrno>

namespace mediaeng::job {
namespace fs = std::filesystem;

int PlaceOutput(CHiddenFile& temp, fs::path& finalPath, const CNamingSettings& naming, COutputNamer* namer)
{
    const int err = CHiddenPlace::As(temp, finalPath.filename().string(), naming.overwrite);
    if (err != EEXIST || naming.overwrite) return err;
    // Without a namer, one built from the settings alone numbers the name.
    COutputNamer alone(naming, {}, 0);
    COutputNamer& rule = namer ? *namer : alone;
    for (int tries = 0; tries < 10000; ++tries) {
        const fs::path next = rule.Renumber(finalPath);
        if (next.parent_path() != finalPath.parent_path()) return EXDEV;
        const int again = CHiddenPlace::As(temp, next.filename().string(), false);
        if (again == 0) finalPath = next;
        if (again != EEXIST) return again;
    }
    return EEXIST;
}

}  // namespace mediaeng::job
