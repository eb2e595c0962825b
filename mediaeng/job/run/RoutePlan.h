#pragma once
// Which route makes what of a run's sources: the work items in the order the
// run goes through them.
#include "mediaeng/job/settings/JobSettings.h"
#include <vector>

namespace mediaeng::job {

enum class ERouteKind {
    kTranscode,   // one source re-encoded
    kStreamCopy,  // one source copied
    kSplit,       // one source cut into parts
    kJoin,        // sources into one file: all of them, or the disc titles marked to be joined
    kPictures,    // one source's pictures or contact sheets
};

struct CRouteItem {
    ERouteKind kind = ERouteKind::kTranscode;
    std::vector<size_t> members;  // places in settings.sources, the first names the output
};

// Whether every source is an item of its own that may convert beside the
// others (a plain transcode, pictures); else the items go one after another.
bool RunsSideBySide(const CJobSettings& settings);
std::vector<CRouteItem> PlanRoutes(const CJobSettings& settings);

}  // namespace mediaeng::job
