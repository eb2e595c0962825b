// Pictures taken from sources whose clocks run as phones, cameras and
// cutters write them: each is the picture shown at its content time, and a
// contact sheet's cells are spread over the content, not over the clock.
#include "JobTestUtil.h"
#include "RecordingHandler.h"
#include "fixtures/ClockDamageFixtures.h"
#include "fixtures/CutSourceFixtures.h"
#include "fixtures/DvdFixture.h"
#include "mediaeng/dvd/DvdDisc.h"
#include "fixtures/IrregularSourceFixtures.h"
#include <functional>

namespace irregularpictures {

using namespace jobtest;

struct PicturesCase {
    const char* name;
    std::function<fs::path(const fs::path& dir)> source;
    std::vector<int> counters;  // of the pictures taken one a second from the start, or of a sheet's cells
    int cells = 2;              // of the sheet, in one row
};

std::ostream& operator<<(std::ostream& os, const PicturesCase& c) { return os << c.name; }

std::string Log(const std::vector<CRecordingHandler::Line>& lines)
{
    std::string all;
    for (const auto& l : lines) all += WideToUtf8(l.text) + "\n";
    return all;
}

// Pictures of src written to dir/out.
mediaeng::job::CJobSettings PicturesJob(const fs::path& dir, const fs::path& src)
{
    mediaeng::job::CJobSettings s;
    s.output.naming.destinationFolder = Utf8ToWide((dir / "out").string());
    SetPictureOutput(s);
    s.sources = {SourceOf(src)};
    return s;
}

class IrregularSourcePictures : public ::testing::TestWithParam<PicturesCase> {};

TEST_P(IrregularSourcePictures, EachIsThePictureShownAtItsTime)
{
    const PicturesCase& c = GetParam();
    const fs::path dir = TestFolder();
    const fs::path src = c.source(dir);
    ASSERT_FALSE(src.empty()) << "fixture not written";
    mediaeng::job::CJobSettings s = PicturesJob(dir, src);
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
fs::path Inflated(const fs::path& d) { return fixtures::WriteInflatedLengthTs(d); }
fs::path Unlengthed(const fs::path& d) { return fixtures::WriteUnlengthedAvi(d); }
fs::path EditList(const fs::path& d) { return fixtures::WriteEditListInsideGop(d); }
fs::path PhoneCut(const fs::path& d) { return fixtures::WritePhoneCut(d); }
fs::path DiscTitle(const fs::path& d) { return fixtures::WriteDvdTitleOfCounterClip(d); }

INSTANTIATE_TEST_SUITE_P(
    Sources, IrregularSourcePictures,
    ::testing::Values(
        // The 31st picture comes 1.2 ms late: it is still the one at 1 s.
        PicturesCase{"Jitter", Jitter, {0, 30}},
        // Sound plays 2 s before the first picture, which covers it.
        PicturesCase{"PictureTwoSecondsAfterSound", LatePicture, {0, 0, 0, 25}},
        // The 300 s the clock jumped are cut: the second picture is the one after them.
        PicturesCase{"ClockJump300s", Jump300, {0, 25}},
        // Zero is the first picture the edit list shows, 1.52 s into the
        // clip (its sound's 20 ms lead is an encoder's delay); the pictures
        // before it, down to the keyframe, are not content.
        PicturesCase{"EditListInsideAKeyframeInterval", EditList, {38, 63, 88, 113, 138, 163, 188}},
        // The keyframe and the picture after it lie before zero: the first
        // picture shown is the third.
        PicturesCase{"PhoneClipCutJustAfterItsKeyframe", PhoneCut, {2, 32, 62, 92}},
        // The file claims 605 s: five pictures of its 5 s, none for the
        // picture whose stamp jumped.
        PicturesCase{"InflatedDeclaredLength", Inflated, {0, 25, 50, 75, 100}},
        // No length in the headers: the 5 s its packets hold, not one picture.
        PicturesCase{"AviWithNoDeclaredLength", Unlengthed, {0, 25, 50, 75, 100}},
        // A disc title's clock is made continuous as it is read.
        PicturesCase{"DiscTitle", DiscTitle, {0, 25, 50}}),
    [](const ::testing::TestParamInfo<PicturesCase>& info) { return std::string(info.param.name); });

class IrregularSourceSheet : public ::testing::TestWithParam<PicturesCase> {};

// A sheet of one row: its cells are the pictures at the middles of equal
// stretches of the content.
TEST_P(IrregularSourceSheet, CellsAreSpreadOverTheContent)
{
    const PicturesCase& c = GetParam();
    const fs::path dir = TestFolder();
    const fs::path src = c.source(dir);
    ASSERT_FALSE(src.empty()) << "fixture not written";
    mediaeng::job::CJobSettings s = PicturesJob(dir, src);
    s.operations.image.sheet = true;
    s.operations.image.rows = 1;
    s.operations.image.cols = c.cells;
    CRecordingHandler handler;
    RunBatch(s, handler);
    const auto files = FilesIn(dir / "out");
    ASSERT_EQ(files.size(), 1u) << Log(handler.Lines());
    const fixtures::MediaInfo info = fixtures::ReadMedia(files[0]);
    ASSERT_TRUE(info.ok) << info.error;
    const int cw = info.width / c.cells, ch = info.height;
    std::vector<uint8_t> cell(size_t(cw) * size_t(ch) * 3);
    std::vector<int> shown;
    for (int i = 0; i < c.cells; ++i) {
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
        PicturesCase{"ClockJump300s", Jump300, {13, 38}},
        // 2.02 s of content from its first picture: cells at 0.505 s and
        // 1.515 s, whose pictures come 1.2 ms early and 2.4 ms late.
        PicturesCase{"Jitter", Jitter, {15, 45}},
        // 6.5 s of content from picture 38 on: cells at 1.08, 3.25 and 5.42 s.
        PicturesCase{"EditListInsideAKeyframeInterval", EditList, {65, 119, 173}, 3},
        // 3.95 s of 30 fps content from picture 2 on: cells at 0.66, 1.98 and 3.29 s.
        PicturesCase{"PhoneClipCutJustAfterItsKeyframe", PhoneCut, {22, 61, 101}, 3},
        // 5 s of content, not the 605 s the file claims: cells at 1.25 s and 3.75 s.
        PicturesCase{"InflatedDeclaredLength", Inflated, {31, 94}},
        // 5 s of content read from its packets, not a single picture.
        PicturesCase{"AviWithNoDeclaredLength", Unlengthed, {31, 94}}),
    [](const ::testing::TestParamInfo<PicturesCase>& info) { return std::string(info.param.name); });

}  // namespace irregularpictures
