/*
 * Turns a writer's result into a route outcome. A stop outranks success, success outranks failure,
 * and the saved file is carried only when the outcome is done.
 */
#include "mediaeng/job/routes/Route.h"

namespace mediaeng::job {

CRouteOutcome CRouteOutcome::Of(CTranscodeResult r)
{
    CRouteOutcome o;
    o.end = r.stopped ? ERouteEnd::kStopped : r.ok ? ERouteEnd::kDone : ERouteEnd::kFailed;
    o.error = std::move(r.error);
    o.warnings = std::move(r.warnings);
    o.sourceWarnings = std::move(r.sourceWarnings);
    if (o.end == ERouteEnd::kDone) o.file = std::move(r.saved);
    return o;
}

}  // namespace mediaeng::job
