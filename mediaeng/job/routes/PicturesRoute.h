#pragma once
// Pictures in place of video: a still converted as it is, a clip's pictures
// by time or count, or contact sheets of them (CImageOutput makes them; the
// stills of a run may share a sheet, which Finish writes once every source
// has ended).
#include "mediaeng/job/routes/Route.h"
#include <memory>

namespace mediaeng::job {

class CImageOutput;

class CPicturesRoute final : public IRoute {
public:
    explicit CPicturesRoute(CImageOutput& images) : m_images(images) {}

    void Prepare(CRouteContext& ctx) override;
    CRouteOutcome Run(CRouteContext& ctx) override;
    // After every source of the run: the sheet of stills still open.
    static void Finish(CImageOutput& images, CRouteContext& ctx);

private:
    CImageOutput& m_images;
    std::unique_ptr<IFrameEditStage> m_edit;
};

}  // namespace mediaeng::job
