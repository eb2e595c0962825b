// Camera files in the preview: the picture at a time inside a long first
// keyframe interval, and an AVCHD-like 1080i file that previews and plays.
#include "fixtures/PlaybackTestSupport.h"
#include "fixtures/MediaFixtures.h"
#include "platform/Bitmap.h"
#include "platform/TextConv.h"
#include <gtest/gtest.h>
#include <cstring>

using mediaeng::playback::MEDIA_GRAPH_PLAYBACK;

// Named: these names must not meet those of the other playback tests when
// the sources are compiled as one.
namespace camerapreview {

using namespace pbtest;

fs::path CameraClip(const char* name, fixtures::ClipDesc (*desc)())
{
    const fs::path file = TestDir() / name;
    if (!fs::exists(file)) {
        std::string error;
        EXPECT_FALSE(fixtures::WriteClip(file, desc(), &error).empty()) << error;
    }
    return file;
}

// Times fall 30 ms into a picture: the preview's clock starts with the
// file's sound, a little before its picture.
struct StillCase {
    const char* clip;
    fixtures::ClipDesc (*desc)();
    int ms;
    int counter;
};

void PrintTo(const StillCase& c, std::ostream* os) { *os << c.clip << " at " << c.ms << " ms"; }

class CameraStill : public ::testing::TestWithParam<StillCase> {};

// The preview shows the picture at the time, decoded from the keyframe before it.
TEST_P(CameraStill, ShowsThePictureAtTheTime)
{
    const StillCase& c = GetParam();
    if (!fixtures::HasEncoder("libx264")) GTEST_SKIP() << "needs libx264 for B-frames";
    CStillPicture still;
    ReadStill(CameraClip(c.clip, c.desc), REFERENCE_TIME(c.ms) * 10000, still);
    ASSERT_EQ(still.hr, S_OK) << WideToUtf8(still.error);
    EXPECT_EQ(CounterOfDib(still.format, still.data), c.counter);
}

INSTANTIATE_TEST_SUITE_P(Kinds, CameraStill,
                         ::testing::Values(StillCase{"camera-preview.ts", fixtures::LongGopTsDesc, 0, 0},
                                           StillCase{"camera-preview.ts", fixtures::LongGopTsDesc, 3030, 75},
                                           StillCase{"camera-preview.ts", fixtures::LongGopTsDesc, 8030, 200},
                                           StillCase{"camera-preview.ts", fixtures::LongGopTsDesc, 10430, 260 % 256},
                                           StillCase{"camera-preview.mts", fixtures::CameraMtsDesc, 0, 0},
                                           StillCase{"camera-preview.mts", fixtures::CameraMtsDesc, 550, 13}),
                         [](const ::testing::TestParamInfo<StillCase>& p) {
                             return std::string(p.param.clip).substr(15) + "_" + std::to_string(p.param.ms) + "ms";
                         });

// Play shows the AVCHD-like file's pictures from the first on, in order.
TEST(CameraPlay, AvchdLikeFilePlaysFromItsFirstPicture)
{
    if (!fixtures::HasEncoder("libx264")) GTEST_SKIP() << "needs libx264 for B-frames";
    CRecordingSink sink;  // outlives the graph
    ComPtr<IGraphBuilder> graph = OpenGraph(CameraClip("camera-play.mts", fixtures::CameraMtsDesc), MEDIA_GRAPH_PLAYBACK);
    ASSERT_TRUE(graph);
    HookSink(graph.Get(), &sink);
    ASSERT_EQ(graph.As<IMediaControl>()->Run(), S_OK);
    ASSERT_EQ(WaitEvent(graph.Get(), kHangGuard), EC_COMPLETE);
    const std::vector<ShownFrame> frames = sink.Frames();
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.front().counter, 0);
    EXPECT_EQ(frames.back().counter, 24);
    for (size_t i = 1; i < frames.size(); ++i) EXPECT_GT(frames[i].counter, frames[i - 1].counter) << i;
    ClearGraphFull(graph.Get());
}

class PhotoPreview : public ::testing::TestWithParam<int> {};

// The preview shows a photo stored lying down upright, as its EXIF tag says.
TEST_P(PhotoPreview, ShowsThePhotoUpright)
{
    const int orientation = GetParam();
    const int turn = fixtures::OrientationTurn(orientation);
    const fs::path photo =
        fixtures::WriteOrientedJpeg(TestDir() / ("photo-" + std::to_string(orientation) + ".jpg"), orientation, 64, 48);
    ASSERT_FALSE(photo.empty());
    CStillPicture still;
    ReadStill(photo, 0, still);
    ASSERT_EQ(still.hr, S_OK) << WideToUtf8(still.error);
    BITMAPINFOHEADER h;
    std::memcpy(&h, still.format, sizeof(h));
    const bool across = turn == 90 || turn == 270;
    ASSERT_EQ(h.biWidth, across ? 48 : 64);
    ASSERT_EQ(h.biHeight, across ? 64 : 48);
    const int stride = (h.biWidth * 3 + 3) & ~3;
    const struct {
        double fx, fy;
        int channel;  // of RGB: 0 red, 2 blue
    } markers[] = {{0.25, 0.875, 0}, {0.75, 0.875, 2}};
    for (const auto& m : markers) {
        double x = 0, y = 0;
        fixtures::TurnedPoint(m.fx, m.fy, turn, x, y);
        // Bottom-up rows of blue, green, red.
        const BYTE* p = still.data + size_t(h.biHeight - 1 - int(y * h.biHeight)) * stride + size_t(x * h.biWidth) * 3;
        EXPECT_GT(p[2 - m.channel], 150) << "marker " << m.channel;
        EXPECT_LT(p[m.channel], 100) << "marker " << m.channel;
    }
}

INSTANTIATE_TEST_SUITE_P(Exif, PhotoPreview, ::testing::Values(1, 3, 6, 8),
                         [](const ::testing::TestParamInfo<int>& p) { return "orientation_" + std::to_string(p.param); });

}  // namespace camerapreview
