/*
 * Adapts the run-wide CImageOutput to the route contract. CPictureRoutes builds one image output
 * for the whole run and gives it the sink's naming and writing as callbacks, plus two namers for
 * the run's extension, one unnumbered and one numbered. Each source gets its own CPicturesRoute.
 * That route makes its edit stage in Prepare, converts through the shared image output in Run, and
 * maps the picture end to a route outcome. Finish hands the last context to the image output so
 * that any sheet still open is settled.
 */
#include "mediaeng/job/routes/PicturesRoute.h"
#include "mediaeng/job/routes/ImageOutput.h"
#include "mediaeng/job/routes/OutputSink.h"

namespace mediaeng::job {
namespace fs = std::filesystem;

namespace {

CRouteOutcome OutcomeOf(const CPictureEnd& end)
{
    CRouteOutcome o;
    o.error = end.error;
    o.file = end.file;
    switch (end.end) {
    case EPictureEnd::kDone: o.end = ERouteEnd::kDone; break;
    case EPictureEnd::kFailed: o.end = ERouteEnd::kFailed; break;
    case EPictureEnd::kStopped: o.end = ERouteEnd::kStopped; break;
    case EPictureEnd::kLater: o.end = ERouteEnd::kLater; break;
    }
    return o;
}

// What the picture output tells of the context's source.
CPictureFile PictureFileOf(CRouteContext& ctx, COutputSink& sink)
{
    CPictureFile file;
    // Index 0 and an empty path stand in for a context with no members or paths, so First() and
    // front() are never called on an empty vector.
    file.index = ctx.members.empty() ? 0 : ctx.First();
    file.path = ctx.paths.empty() ? fs::path() : ctx.paths.front();
    file.progress = ctx.progress;
    // Both callbacks capture ctx and sink by reference, so the CPictureFile must not be used after
    // that context is gone.
    file.kept = [&ctx, &sink](const std::vector<size_t>& sources, const CPlacedFile& placed) {
        sink.Kept(ctx.lines, sources, placed);
    };
    file.settled = [&ctx](const std::vector<size_t>& sources, const CPictureEnd& end) {
        ctx.settle(sources, OutcomeOf(end));
    };
    return file;
}

class CPicturesRoute final : public IRoute {
public:
    CPicturesRoute(CImageOutput& images, COutputSink& sink) : m_images(images), m_sink(sink) {}

    void Prepare(CRouteContext& ctx) override { m_edit = ctx.makeEdit(); }
    CRouteOutcome Run(CRouteContext& ctx) override
    {
        // m_edit is dereferenced here, so Prepare must have run first on this route.
        return OutcomeOf(m_images.Convert(PictureFileOf(ctx, m_sink), *m_edit));
    }

private:
    CImageOutput& m_images;
    COutputSink& m_sink;
    std::unique_ptr<IFrameEditStage> m_edit;
};

}  // namespace

CPictureRoutes::CPictureRoutes(const CJobSettings& settings, CRunControl& control, COutputSink& sink) : m_sink(sink)
{
    CPictureSink files{[&sink](COutputNamer& namer, const fs::path& source, int index, std::wstring* warning) {
                           return sink.Name(namer, source, index, warning);
                       },
                       [&sink](const std::string& bytes, fs::path& target, COutputNamer& namer, std::string& error) {
                           return sink.WriteFile(bytes, target, namer, error);
                       }};
    // The namers are fetched once and shared by every source of the run, so names stay unique
    // across sources.
    m_images = std::make_unique<CImageOutput>(settings, control, std::move(files),
                                              sink.Namer(settings.output.extension, false),
                                              sink.Namer(settings.output.extension, true));
}

CPictureRoutes::~CPictureRoutes() = default;

std::unique_ptr<IRoute> CPictureRoutes::Route()
{
    return std::make_unique<CPicturesRoute>(*m_images, m_sink);
}

void CPictureRoutes::Finish(CRouteContext& ctx)
{
    m_images->Finish(PictureFileOf(ctx, m_sink));
}

}  // namespace mediaeng::job
