#pragma once
// A source re-encoded into one output of the run's format.
#include "mediaeng/job/routes/Route.h"
#include <filesystem>
#include <functional>
#include <memory>

namespace mediaeng::job {

class COutputNamer;

class CTranscodeRoute final : public IRoute {
public:
    // Converts the source to target; the default is CFileTranscoder.
    using Converter = std::function<CTranscodeResult(const CJobSource& source, const CJobOutput& output,
                                                     const std::filesystem::path& target, IFrameEditStage& edit,
                                                     CRunControl& control, const std::function<void(double)>& progress)>;
    explicit CTranscodeRoute(Converter converter = {}) : m_converter(std::move(converter)) {}

    void Prepare(CRouteContext& ctx) override;
    CRouteOutcome Run(CRouteContext& ctx) override;

private:
    Converter m_converter;
    COutputNamer* m_namer = nullptr;
    std::filesystem::path m_target;
    std::unique_ptr<IFrameEditStage> m_edit;
};

}  // namespace mediaeng::job
