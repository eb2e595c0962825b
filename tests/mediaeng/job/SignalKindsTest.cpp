// Sources whose signal changes or lies part-way through, converted: what
// comes out holds what the source means, and the conversion ends.
#include "JobTestUtil.h"
#include "fixtures/SignalFixtures.h"
#include "mediaeng/core/EngineTexts.h"
#include <cmath>
#include <functional>

namespace {

using namespace jobtest;
using mediaeng::job::CJobOutput;
using mediaeng::job::CTranscodeResult;

struct SignalCase {
    const char* name;
    std::function<fs::path(const fs::path& dir)> write;  // the source
    double seconds;          // what the output is to last
    bool clockJumpWarning;   // the file is kept as damaged, saying so
};

std::ostream& operator<<(std::ostream& os, const SignalCase& c) { return os << c.name; }

fs::path LateStampTs(const fs::path& dir, double late)
{
    fixtures::ClipDesc d;
    d.videoCodec = "mpeg2video";  // no reordering: the late picture is the one whose stamp moved
    const fs::path clip = fixtures::WriteClip(dir / "clip.ts", d);
    return clip.empty() ? clip : fixtures::WriteLateStampCopy(clip, dir / "late.ts", 1.0, late);
}

class SignalKinds : public ::testing::TestWithParam<SignalCase> {};

TEST_P(SignalKinds, ConvertsToWhatTheSourceMeans)
{
    const SignalCase& c = GetParam();
    const fs::path dir = TestFolder();
    const fs::path src = c.write(dir);
    ASSERT_FALSE(src.empty());
    CJobOutput out;  // MP4, stereo sound
    const fs::path target = dir / "out.mp4";
    const CTranscodeResult r = Convert(SourceOf(src), out, target);
    ASSERT_TRUE(r.ok) << r.error;

    const fixtures::MediaInfo info = fixtures::ReadMedia(target);
    ASSERT_TRUE(info.ok) << info.error;
    EXPECT_NEAR(info.audioDuration, c.seconds, 0.15);
    if (info.hasVideo) {
        EXPECT_NEAR(info.videoDuration, c.seconds, 0.15);
    }
    // Sound all the way: no stretch lost to a channel read wrongly.
    EXPECT_GT(fixtures::QuietestWindowDb(target, 0.1), -30.0);
    bool warned = false;
    for (const auto& w : r.sourceWarnings)
        warned = warned || w.text.find(L"clock jumps") != std::wstring::npos;
    EXPECT_EQ(warned, c.clockJumpWarning);
}

INSTANTIATE_TEST_SUITE_P(
    Sources, SignalKinds,
    ::testing::Values(
        SignalCase{"SurroundToStereoAndBack",
                   [](const fs::path& d) { return fixtures::WriteLayoutChangeTs(d / "a.ts", {6, 2, 6}, 1.0); }, 3.0, false},
        SignalCase{"MonoToSurround",
                   [](const fs::path& d) { return fixtures::WriteLayoutChangeTs(d / "a.ts", {1, 6}, 1.0); }, 2.0, false},
        SignalCase{"TimestampAnHourLate", [](const fs::path& d) { return LateStampTs(d, 3600.0); }, 2.0, true}),
    [](const ::testing::TestParamInfo<SignalCase>& i) { return std::string(i.param.name); });

}  // namespace
