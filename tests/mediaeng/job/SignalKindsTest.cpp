// Sources whose signal changes or lies part-way through, converted: what
// comes out holds what the source means, and the conversion ends.
#include "JobTestUtil.h"
#include "fixtures/SignalFixtures.h"
#include "mediaeng/core/EngineTexts.h"
#include <cmath>
#include <functional>
#include <tuple>
extern "C" {
#include <libavutil/pixfmt.h>
}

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

// The join route reads each source's sound frame by frame too.
TEST(SignalJoin, SoundThatChangesItsChannelsJoinsWhole)
{
    const fs::path dir = TestFolder();
    mediaeng::job::CJobSettings s;
    s.output.naming.destinationFolder = Utf8ToWide((dir / "out").string());
    s.sources = {SourceOf(fixtures::WriteLayoutChangeTs(dir / "a.ts", {6, 2, 6}, 1.0)),
                 SourceOf(fixtures::WriteLayoutChangeTs(dir / "b.ts", {2, 6}, 1.0))};
    s.operations.join.use = true;
    EXPECT_EQ(RunBatch(s), S_OK);
    const auto files = FilesIn(dir / "out");
    ASSERT_EQ(files.size(), 1u);
    const fixtures::MediaInfo info = fixtures::ReadMedia(files[0]);
    ASSERT_TRUE(info.ok) << info.error;
    EXPECT_NEAR(info.audioDuration, 5.0, 0.15);
    EXPECT_GT(fixtures::QuietestWindowDb(files[0], 0.1), -30.0);
}

// A colour card through the transcoding route, at its own size and scaled
// (the picture routes use the same scaler): the output says its matrix and
// range, and decoded with them shows the card's colours.
struct ColourCase {
    const char* name;
    fixtures::ColourCardDesc card;
    int matrix;  // what the output is to say: the source's, or the guess for an untagged one
};

std::ostream& operator<<(std::ostream& os, const ColourCase& c) { return os << c.name; }

fixtures::ColourCardDesc Card(int w, int h, int format, int matrix, bool full, bool tagged)
{
    fixtures::ColourCardDesc d;
    d.width = w;
    d.height = h;
    d.pixelFormat = format;
    d.matrix = matrix;
    d.fullRange = full;
    d.tagged = tagged;
    return d;
}

class ColourKinds : public ::testing::TestWithParam<std::tuple<ColourCase, const char*>> {};

TEST_P(ColourKinds, KeepTheirColoursAndSayWhichMatrix)
{
    const ColourCase& c = std::get<0>(GetParam());
    const fs::path dir = TestFolder();
    const fs::path src = fixtures::WriteColourCard(dir / "card.mkv", c.card);
    ASSERT_FALSE(src.empty());
    CJobOutput out;
    out.audio.enabled = false;
    out.video.bitrateKbps = 4000;
    out.video.resize = Utf8ToWide(std::get<1>(GetParam()));
    const fs::path target = dir / "out.mp4";
    const CTranscodeResult r = Convert(SourceOf(src), out, target);
    ASSERT_TRUE(r.ok) << r.error;

    const fixtures::CardColours got = fixtures::ReadCardColours(target);
    ASSERT_TRUE(got.ok);
    EXPECT_TRUE(got.tagged);
    EXPECT_EQ(got.matrix, c.matrix);
    EXPECT_EQ(got.range, int(AVCOL_RANGE_MPEG));
    EXPECT_NE(got.primaries, int(AVCOL_PRI_UNSPECIFIED));
    EXPECT_NE(got.transfer, int(AVCOL_TRC_UNSPECIFIED));
    const struct {
        const char* name;
        const uint8_t* got;
        uint8_t want[3];
    } patches[] = {{"red", got.red, {200, 40, 40}},
                   {"green", got.green, {40, 200, 40}},
                   {"blue", got.blue, {40, 40, 200}},
                   {"white", got.white, {255, 255, 255}}};
    for (const auto& p : patches)
        for (int ch = 0; ch < 3; ++ch) EXPECT_NEAR(p.got[ch], p.want[ch], 6) << p.name << " channel " << ch;
    for (int ch = 0; ch < 3; ++ch) EXPECT_EQ(got.white[ch], 255) << "white, channel " << ch;
}

// An interlaced source goes to a progressive output deinterlaced, at its
// own size and scaled: flagged progressive, no combs on a moving edge.
class InterlacedSource : public ::testing::TestWithParam<const char*> {};

TEST_P(InterlacedSource, ComesOutProgressiveWithoutCombs)
{
    const fs::path dir = TestFolder();
    const fs::path src = fixtures::WriteInterlacedBar(dir / "576i.mkv", 720, 576, 9);
    ASSERT_FALSE(src.empty());
    ASSERT_GT(fixtures::MeanRowDifference(src), 4.0);  // the woven fields comb
    CJobOutput out;
    out.audio.enabled = false;
    out.video.bitrateKbps = 4000;
    out.video.resize = Utf8ToWide(GetParam());
    const fs::path target = dir / "out.mp4";
    const CTranscodeResult r = Convert(SourceOf(src), out, target);
    ASSERT_TRUE(r.ok) << r.error;
    const fixtures::MediaInfo info = fixtures::ReadMedia(target);
    EXPECT_EQ(info.frames, 9);
    EXPECT_EQ(fixtures::ReadCardColours(target).fieldOrder, int(AV_FIELD_PROGRESSIVE));
    EXPECT_LT(fixtures::MeanRowDifference(target), 1.0);
}

INSTANTIATE_TEST_SUITE_P(Routes, InterlacedSource, ::testing::Values("100%", "50%"),
                         [](const ::testing::TestParamInfo<const char*>& i) {
                             return std::string(i.param) == "100%" ? "Unscaled" : "Scaled";
                         });

constexpr int kSd = AVCOL_SPC_SMPTE170M;
constexpr int kHd = AVCOL_SPC_BT709;

INSTANTIATE_TEST_SUITE_P(
    Cards, ColourKinds,
    ::testing::Combine(
        ::testing::Values(ColourCase{"Bt601Sd", Card(320, 240, AV_PIX_FMT_YUV420P, kSd, false, true), kSd},
                          ColourCase{"Bt709Hd", Card(1280, 720, AV_PIX_FMT_YUV420P, kHd, false, true), kHd},
                          ColourCase{"UntaggedHd", Card(1280, 720, AV_PIX_FMT_YUV420P, kHd, false, false), kHd},
                          ColourCase{"UntaggedSd", Card(320, 240, AV_PIX_FMT_YUV420P, kSd, false, false), kSd},
                          ColourCase{"TenBitHd", Card(1280, 720, AV_PIX_FMT_YUV420P10LE, kHd, false, true), kHd},
                          ColourCase{"FullRangeSd", Card(320, 240, AV_PIX_FMT_YUV420P, kSd, true, true), kSd}),
        ::testing::Values("100%", "50%")),
    [](const ::testing::TestParamInfo<std::tuple<ColourCase, const char*>>& i) {
        return std::string(std::get<0>(i.param).name) + (std::string(std::get<1>(i.param)) == "100%" ? "Unscaled" : "Scaled");
    });

}  // namespace
