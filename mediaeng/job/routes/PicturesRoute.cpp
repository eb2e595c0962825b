#include "mediaeng/job/routes/PicturesRoute.h"
#include "mediaeng/job/operations/ImageOutput.h"

namespace mediaeng::job {

void CPicturesRoute::Prepare(CRouteContext& ctx)
{
    m_edit = ctx.makeEdit();
}

CRouteOutcome CPicturesRoute::Run(CRouteContext& ctx)
{
    return m_images.Convert(ctx, *m_edit);
}

void CPicturesRoute::Finish(CImageOutput& images, CRouteContext& ctx)
{
    images.Finish(ctx);
}

}  // namespace mediaeng::job
