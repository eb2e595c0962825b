#pragma once
// What the runner makes of a route's outcome: its warnings said, the file it
// made recorded by the sink, and the fate of each of its sources in the
// ledger, with a failure said in words on a line of each of its sources, and
// what was kept of them before it said kept. A source's "ended early"
// warning is said only with a file that is kept.
#include "mediaeng/job/story/RunLedger.h"
#include "mediaeng/job/routes/OutputSink.h"
#include "mediaeng/job/routes/Route.h"
#include <vector>

namespace mediaeng::job {

// true when a stop cut the item short.
bool AccountRoute(const CJobSettings& settings, CRunLedger& ledger, COutputSink& sink, const CRouteLines& lines,
                  const std::vector<size_t>& members, const CRouteOutcome& outcome);

}  // namespace mediaeng::job
