/*
 * Runs a join as a route. Prepare takes the output's name once, through the run's sink, from the
 * unnumbered namer for the first source and the first path. Run then passes the member sources and
 * that name either to a stream copy or to a re-encoding join runner.
 */
#include "mediaeng/job/routes/JoinRoute.h"
#include "mediaeng/job/routes/JoinRunner.h"
#include "mediaeng/job/routes/StreamCopy.h"
#include "mediaeng/job/routes/OutputSink.h"
#include "mediaeng/job/source/JobInput.h"

namespace mediaeng::job {

void CJoinRoute::Prepare(CRouteContext& ctx)
{
    std::wstring warning;
    m_namer = &ctx.sink.NamerFor(ctx.Source(), false);
    m_target = ctx.sink.Name(*m_namer, NamingPathOf(ctx.paths.front()), int(ctx.First()), &warning);
    if (!warning.empty()) ctx.Warn(warning);
}

CRouteOutcome CJoinRoute::Run(CRouteContext& ctx)
{
    std::vector<CJobSource> sources;
    for (size_t i : ctx.members) sources.push_back(ctx.settings.sources[i]);
    // Stream copy is tried first whenever the run's operations ask for it, and the join settings
    // are then not used.
    if (ctx.settings.operations.streamCopy) {
        CStreamCopy copy(ctx.control, ctx.settings.output.naming, m_namer);
        return CRouteOutcome::Of(copy.Run(sources, m_target, ctx.progress));
    }
    CJoinRunner join(ctx.settings.output, ctx.settings.operations.join, ctx.control, ctx.makeEdit);
    join.SetNamer(m_namer);
    return CRouteOutcome::Of(join.Run(sources, m_target, ctx.progress));
}

}  // namespace mediaeng::job
