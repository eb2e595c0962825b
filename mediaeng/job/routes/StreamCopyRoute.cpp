/*
 * Prepare names the single output and keeps its namer and target path; Run then copies the one
 * source into that target, so Prepare must run before Run.
 */
#include "mediaeng/job/routes/StreamCopyRoute.h"
#include "mediaeng/job/routes/StreamCopy.h"
#include "mediaeng/job/routes/OutputSink.h"
#include "mediaeng/job/source/JobInput.h"

namespace mediaeng::job {

void CStreamCopyRoute::Prepare(CRouteContext& ctx)
{
    std::wstring warning;
    m_namer = &ctx.sink.NamerFor(ctx.Source(), false);
    m_target = ctx.sink.Name(*m_namer, NamingPathOf(ctx.paths.front()), int(ctx.First()), &warning);
    if (!warning.empty()) ctx.Warn(warning);
}

CRouteOutcome CStreamCopyRoute::Run(CRouteContext& ctx)
{
    // The namer that gave the name goes to the copy, which numbers the output on from it.
    CStreamCopy copy(ctx.control, ctx.settings.output.naming, m_namer);
    return CRouteOutcome::Of(copy.Run({ctx.Source()}, m_target, ctx.progress));
}

}  // namespace mediaeng::job
