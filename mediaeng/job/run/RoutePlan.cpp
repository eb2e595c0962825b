/*
 * Turns a run's settings into its work items, each naming places in settings.sources. A pictures
 * format gives one item per source, and a join of all gives a single item holding every source.
 * Otherwise each source is its own split, copy or transcode item, while the sources marked to be
 * joined share one join item.
 */
#include "mediaeng/job/run/RoutePlan.h"
#include <algorithm>

namespace mediaeng::job {

bool RunsSideBySide(const CJobSettings& settings)
{
    if (settings.operations.image.enabled) return true;
    return settings.operations.IsPlain() &&
           std::none_of(settings.sources.begin(), settings.sources.end(), [](const CJobSource& s) { return s.addToJoin; });
}

std::vector<CRouteItem> PlanRoutes(const CJobSettings& settings)
{
    const std::vector<CJobSource>& sources = settings.sources;
    const CJobOperations& ops = settings.operations;
    std::vector<CRouteItem> items;
    if (ops.image.enabled) {
        for (size_t i = 0; i < sources.size(); ++i) items.push_back({ERouteKind::kPictures, {i}});
        return items;
    }
    if (ops.join.use) {
        CRouteItem all{ERouteKind::kJoin, {}};
        for (size_t i = 0; i < sources.size(); ++i) all.members.push_back(i);
        // With no sources there are no items, rather than a join with nothing in it.
        if (!all.members.empty()) items.push_back(std::move(all));
        return items;
    }
    CRouteItem titles{ERouteKind::kJoin, {}};
    for (size_t i = 0; i < sources.size(); ++i)
        if (sources[i].addToJoin) titles.members.push_back(i);
    for (size_t i = 0; i < sources.size(); ++i) {
        const CJobSource& s = sources[i];
        if (s.addToJoin) {
            // Joined with the first marked title, in its place.
            if (i == titles.members.front()) items.push_back(titles);
            continue;
        }
        // A still picture shown as a clip is not cut: it has nothing to divide.
        if (ops.split.use && !s.virtualVideo)
            items.push_back({ERouteKind::kSplit, {i}});
        else
            items.push_back({ops.streamCopy ? ERouteKind::kStreamCopy : ERouteKind::kTranscode, {i}});
    }
    return items;
}

}  // namespace mediaeng::job
