// A pixel shape is one fact of a source: the facts a user sees, the video a
// run writes and the pictures it takes all show the picture in the same
// shape. A header whose shape no real picture has (a damaged one) counts
// as square everywhere; real anamorphic shapes are honoured everywhere.
#include "JobTestUtil.h"
#include "mediaeng/av/AvHandles.h"
#include "mediaeng/probe/MediaProbe.h"
#include <gtest/gtest.h>

namespace damagedshapetest {

namespace fs = std::filesystem;
using namespace jobtest;

struct ShapeCase {
    const char* name;
    int sarNum, sarDen;  // as the source's header states it
    double shown;        // the width over height the picture is shown at
};

void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

class OnePixelShape : public ::testing::TestWithParam<ShapeCase> {};

double ProbedAspect(const fs::path& clip)
{
    AVFormatContext* raw = nullptr;
    if (avformat_open_input(&raw, clip.c_str(), nullptr, nullptr) < 0) return -1;
    mediaeng::av::InputPtr ctx(raw);
    mediaeng::ProbeResult facts;
    if (avformat_find_stream_info(ctx.get(), nullptr) < 0 || !mediaeng::ProbeStreams(ctx.get(), facts) ||
        facts.video.empty())
        return -1;
    return facts.video[0].displayAspect;
}

TEST_P(OnePixelShape, FactsVideoAndPicturesAgree)
{
    const ShapeCase& c = GetParam();
    const fs::path dir = TestFolder();
    fixtures::ClipDesc desc;
    desc.seconds = 0.4;
    desc.audio = false;
    desc.sarNum = c.sarNum;
    desc.sarDen = c.sarDen;
    std::string error;
    const fs::path clip = fixtures::WriteClip(dir / "clip.mp4", desc, &error);
    ASSERT_FALSE(clip.empty()) << error;
    const fixtures::MediaInfo source = fixtures::ReadMedia(clip, false);
    ASSERT_TRUE(source.ok) << source.error;
    ASSERT_EQ(source.sarNum * c.sarDen, source.sarDen * c.sarNum) << "the header keeps the shape asked";

    EXPECT_NEAR(ProbedAspect(clip), c.shown, 0.01) << "the facts";

    const mediaeng::job::CTranscodeResult r = Convert(SourceOf(clip), mediaeng::job::CJobOutput{}, dir / "video.mp4");
    ASSERT_TRUE(r.ok) << r.error;
    const fixtures::MediaInfo video = fixtures::ReadMedia(dir / "video.mp4", false);
    ASSERT_TRUE(video.ok) << video.error;
    EXPECT_NEAR(video.displayAspect, c.shown, 0.02) << "the video";

    mediaeng::job::CJobSettings s;
    s.output.naming.destinationFolder = Utf8ToWide((dir / "pictures").string());
    SetPictureOutput(s);
    s.sources = {SourceOf(clip)};
    ASSERT_EQ(RunBatch(s), S_OK);
    const std::vector<fs::path> files = FilesIn(dir / "pictures");
    ASSERT_FALSE(files.empty());
    const fixtures::MediaInfo picture = fixtures::ReadMedia(files[0], false);
    ASSERT_TRUE(picture.ok) << picture.error;
    EXPECT_NEAR(double(picture.width) / picture.height, c.shown, 0.02) << "the picture";
}

constexpr double kFrame = 160.0 / 120.0;

INSTANTIATE_TEST_SUITE_P(Headers, OnePixelShape,
                         ::testing::Values(ShapeCase{"Square", 1, 1, kFrame},
                                           ShapeCase{"WideAnamorphic", 4, 3, kFrame * 4 / 3},
                                           ShapeCase{"Tall", 1, 2, kFrame / 2},
                                           ShapeCase{"TooWideIsSquare", 5, 1, kFrame},
                                           ShapeCase{"FarTooWideIsSquare", 60, 1, kFrame},
                                           ShapeCase{"TooTallIsSquare", 1, 20, kFrame}),
                         [](const ::testing::TestParamInfo<ShapeCase>& info) { return std::string(info.param.name); });

}  // namespace damagedshapetest
