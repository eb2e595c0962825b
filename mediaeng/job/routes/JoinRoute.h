#pragma once
// Sources joined, in order, into one output named for the first of them:
// all the run's sources (a join, or a slideshow of stills), or the disc
// titles marked to be joined ("AddToJoin"); re-encoded to one format, or
// copied when their streams are alike.
#include "mediaeng/job/routes/Route.h"
#include <filesystem>

namespace mediaeng::job {

class COutputNamer;

class CJoinRoute final : public IRoute {
public:
    void Prepare(CRouteContext& ctx) override;
    CRouteOutcome Run(CRouteContext& ctx) override;

private:
    COutputNamer* m_namer = nullptr;
    std::filesystem::path m_target;
};

}  // namespace mediaeng::job
