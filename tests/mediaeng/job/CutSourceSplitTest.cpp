// Where a split by size cuts a converted source: on its frame grid, as the
// splits by time and count cut, so a seam shows no picture twice and puts no
// sound ahead of its picture. The parts are written by a stand-in that makes
// files weighing what their length would.
#include "JobTestUtil.h"
#include "mediaeng/job/routes/SplitRunner.h"
#include <cmath>
#include <fstream>

namespace cutsourcesplit {

using namespace jobtest;

TEST(CutSourceSplit, SizePartsEndOnTheFrameGrid)
{
    struct Case {
        const char* name;
        double grid;           // one picture, seconds
        double bytesPerSecond; // what a part weighs a second
        double duration;
    } cases[] = {
        {"25 pictures a second", 0.04, 450000, 9.5},
        {"NTSC's 29.97", 1001.0 / 30000, 610000, 8},
        {"a part that came out too big is cut again", 0.04, 1300000, 5},
    };
    const fs::path dir = TestFolder();
    for (const Case& c : cases) {
        std::vector<mediaeng::job::CPart> written;
        const mediaeng::job::PartWriter write = [&](const mediaeng::job::CJobSource& part, const fs::path& target,
                                                    int64_t largestBytes) {
            const double start = double(part.ranges.front().start) / 1e7, end = double(part.ranges.front().end) / 1e7;
            written.push_back({start, end});
            const std::string bytes(size_t((end - start) * c.bytesPerSecond), 'x');
            mediaeng::job::CTranscodeResult r;
            r.bytes = int64_t(bytes.size());
            if (largestBytes > 0 && r.bytes > largestBytes) {
                r.overLimit = true;  // weighed hidden, never placed
                return r;
            }
            r.saved = PlaceStandIn(target, bytes);
            r.ok = bool(r.saved);
            return r;
        };
        mediaeng::job::CSplitSettings settings{true, mediaeng::job::kSplitBySize, 2, 10, 1, 0, true};
        // Told a lower rate than the parts grow by, the runner measures and cuts again.
        mediaeng::job::CSplitRunner runner(settings, write, c.bytesPerSecond * 0.6);
        runner.SetFrameGrid(c.grid);
        int n = 0;
        const mediaeng::job::CSplitOutcome out =
            runner.Run(SourceOf(dir / "clip.mp4"), c.duration, [&] { return dir / NumberedName("part", n++, ".mp4"); });
        EXPECT_TRUE(out.error.empty()) << c.name << ": " << out.error;
        ASSERT_GE(out.written.size(), 2u) << c.name;
        for (const mediaeng::job::CPart& p : written) {
            const double onGrid = p.end / c.grid;
            if (p.end < c.duration) {
                EXPECT_NEAR(onGrid, std::round(onGrid), 1e-6) << c.name << ": a part ends at " << p.end << " s";
            }
            EXPECT_GT(p.end, p.start) << c.name;
        }
        EXPECT_DOUBLE_EQ(written.back().end, c.duration) << c.name;
    }
}

}  // namespace cutsourcesplit
