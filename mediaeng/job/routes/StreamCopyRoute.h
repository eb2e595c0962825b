#pragma once
// "Same as source": a source's streams copied, without decoding, into one
// output of its own container.
#include "mediaeng/job/routes/Route.h"
#include <filesystem>

namespace mediaeng::job {

class COutputNamer;

class CStreamCopyRoute final : public IRoute {
public:
    void Prepare(CRouteContext& ctx) override;
    CRouteOutcome Run(CRouteContext& ctx) override;

private:
    COutputNamer* m_namer = nullptr;
    std::filesystem::path m_target;
};

}  // namespace mediaeng::job
