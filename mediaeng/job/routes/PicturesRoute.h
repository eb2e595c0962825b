#pragma once
// Pictures in place of video: a still converted as it is, a clip's pictures
// by time or count, or contact sheets of them. CImageOutput makes them for
// the whole run (the stills of a run may share a sheet, written once every
// source has ended); each source is a route of its own on it.
#include "mediaeng/job/routes/Route.h"
#include <memory>

namespace mediaeng::job {

class CImageOutput;

class CPictureRoutes {
public:
    CPictureRoutes(const CJobSettings& settings, CRunControl& control, COutputSink& sink);
    ~CPictureRoutes();
    CPictureRoutes(const CPictureRoutes&) = delete;
    CPictureRoutes& operator=(const CPictureRoutes&) = delete;

    // The route of one source.
    std::unique_ptr<IRoute> Route();
    // After every source of the run: the sheet of stills still open, its
    // lines and its members' fate through ctx.
    void Finish(CRouteContext& ctx);

private:
    COutputSink& m_sink;
    std::unique_ptr<CImageOutput> m_images;
};

}  // namespace mediaeng::job
