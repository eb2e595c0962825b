/*
 * Names a source's single output and builds its edit stage in Prepare, then converts in Run,
 * either through the injected converter or through a CFileTranscoder that gets the same namer.
 * Prepare must come first, since Run dereferences m_edit and writes to m_target.
 */
#include "mediaeng/job/routes/TranscodeRoute.h"
#include "mediaeng/job/routes/OutputSink.h"
#include "mediaeng/job/source/JobInput.h"

namespace mediaeng::job {

void CTranscodeRoute::Prepare(CRouteContext& ctx)
{
    std::wstring warning;
    m_namer = &ctx.sink.NamerFor(ctx.Source(), false);
    // The name comes from the first member's path and index; a naming warning goes to the context
    // instead of stopping the route.
    m_target = ctx.sink.Name(*m_namer, NamingPathOf(ctx.paths.front()), int(ctx.First()), &warning);
    if (!warning.empty()) ctx.Warn(warning);
    m_edit = ctx.makeEdit();
}

CRouteOutcome CTranscodeRoute::Run(CRouteContext& ctx)
{
    const CJobSource& source = ctx.Source();
    if (m_converter)
        return CRouteOutcome::Of(m_converter(source, ctx.settings.output, m_target, *m_edit, ctx.control, ctx.progress));
    CFileTranscoder transcoder(source, ctx.settings.output, *m_edit, ctx.control);
    transcoder.SetNamer(m_namer);
    return CRouteOutcome::Of(transcoder.Run(m_target, ctx.progress));
}

}  // namespace mediaeng::job
