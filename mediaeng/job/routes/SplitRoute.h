#pragma once
// A source cut into numbered parts by time, count or size, each part
// re-encoded or copied as the run says. Each part is recorded as soon as it
// is placed, so a stop later in the source still tells what of it was kept.
#include "mediaeng/job/routes/Route.h"

namespace mediaeng::job {

class CSplitRoute final : public IRoute {
public:
    CRouteOutcome Run(CRouteContext& ctx) override;
};

}  // namespace mediaeng::job
