// Pictures taken from sources whose clocks run as phones, cameras and
// cutters write them: each is the picture shown at its content time, and a
// contact sheet's cells are spread over the content, not over the clock.
#include "JobTestUtil.h"
#include "RecordingHandler.h"
#include "fixtures/IrregularSourceFixtures.h"
#include <functional>

namespace irregularpictures {

using namespace jobtest;

struct PicturesCase {
    const char* name;
    std::function<fs::path(const fs::path& dir)> source;
    std::vector<int> counters;  // of the pictures taken one a second from the start
};

std::ostream& operator<<(std::ostream& os, const PicturesCase& c) { return os << c.name; }

std::string Log(const std::vector<CRecordingHandler::Line>& lines)
{
    std::string all;
    for (const auto& l : lines) all += WideToUtf8(l.text) + "\n";
    return all;
}

class IrregularSourcePictures : public ::testing::TestWithParam<PicturesCase> {};

TEST_P(IrregularSourcePictures, EachIsThePictureShownAtItsTime)
{
    const PicturesCase& c = GetParam();
    const fs::path dir = TestFolder();
    const fs::path src = c.source(dir);
    ASSERT_FALSE(src.empty()) << "fixture not written";
    mediaeng::job::CJobSettings s;
    s.output.naming.destinationFolder = Utf8ToWide((dir / "out").string());
    SetPictureOutput(s);
    s.sources = {SourceOf(src)};
    s.operations.split = {true, mediaeng::job::kSplitByTime, 2, 1, 700, 0, false};
    CRecordingHandler handler;
    RunBatch(s, handler);
    std::vector<int> taken;
    for (const fs::path& f : FilesIn(dir / "out")) {
        const fixtures::MediaInfo m = fixtures::ReadMedia(f);
        ASSERT_TRUE(m.ok) << f << ": " << m.error;
        ASSERT_EQ(m.counters.size(), 1u) << f;
        taken.push_back(m.counters.front());
    }
    EXPECT_EQ(taken, c.counters) << Log(handler.Lines());
    EXPECT_EQ(HiddenFiles(dir / "out"), 0);
}

fs::path Jitter(const fs::path& d) { return fixtures::WriteJitterClip(d); }
fs::path LatePicture(const fs::path& d) { return fixtures::WriteLatePictureClip(d, 2.0); }
fs::path Jump300(const fs::path& d) { return fixtures::WriteClockJumpTs(d, 300.0); }

INSTANTIATE_TEST_SUITE_P(
    Sources, IrregularSourcePictures,
    ::testing::Values(
        // The 31st picture comes 1.2 ms late: it is still the one at 1 s.
        PicturesCase{"Jitter", Jitter, {0, 30}},
        // Sound plays 2 s before the first picture, which covers it.
        PicturesCase{"PictureTwoSecondsAfterSound", LatePicture, {0, 0, 0, 25}},
        // The 300 s the clock jumped are cut: the second picture is the one after them.
        PicturesCase{"ClockJump300s", Jump300, {0, 25}}),
    [](const ::testing::TestParamInfo<PicturesCase>& info) { return std::string(info.param.name); });

class IrregularSourceSheet : public ::testing::TestWithParam<PicturesCase> {};

// A sheet of one row of two: its cells are the pictures a quarter and three
// quarters into the content.
TEST_P(IrregularSourceSheet, CellsAreSpreadOverTheContent)
{
    const PicturesCase& c = GetParam();
    const fs::path dir = TestFolder();
    const fs::path src = c.source(dir);
    ASSERT_FALSE(src.empty()) << "fixture not written";
    mediaeng::job::CJobSettings s;
    s.output.naming.destinationFolder = Utf8ToWide((dir / "out").string());
    SetPictureOutput(s);
    s.sources = {SourceOf(src)};
    s.operations.image.sheet = true;
    s.operations.image.rows = 1;
    s.operations.image.cols = 2;
    CRecordingHandler handler;
    RunBatch(s, handler);
    const auto files = FilesIn(dir / "out");
    ASSERT_EQ(files.size(), 1u) << Log(handler.Lines());
    const fixtures::MediaInfo info = fixtures::ReadMedia(files[0]);
    ASSERT_TRUE(info.ok) << info.error;
    const int cw = info.width / 2, ch = info.height;
    std::vector<uint8_t> cell(size_t(cw) * size_t(ch) * 3);
    std::vector<int> shown;
    for (int i = 0; i < 2; ++i) {
        for (int y = 0; y < ch; ++y)
            std::copy_n(info.firstFrameRgb.begin() + (size_t(y) * size_t(info.width) + size_t(i * cw)) * 3, size_t(cw) * 3,
                        cell.begin() + size_t(y) * size_t(cw) * 3);
        shown.push_back(fixtures::ReadCounterRgb24(cell.data(), cw * 3, cw, ch));
    }
    EXPECT_EQ(shown, c.counters) << Log(handler.Lines());
}

INSTANTIATE_TEST_SUITE_P(
    Sources, IrregularSourceSheet,
    ::testing::Values(
        // 4 s of content, the pictures in its last 2 s: at 1 s the first covers.
        PicturesCase{"PictureTwoSecondsAfterSound", LatePicture, {0, 25}},
        // About 2.03 s of content (its sound lasts to there), not the 302 s
        // of the clock: cells at 0.51 s and 1.52 s, the pictures 10 ms after
        // the first and 8 ms before the second.
        PicturesCase{"ClockJump300s", Jump300, {13, 38}}),
    [](const ::testing::TestParamInfo<PicturesCase>& info) { return std::string(info.param.name); });

}  // namespace irregularpictures
