// The image output: pictures taken from clips, contact sheets, pictures joined
// into sheets, every image format, and the frame edits on pictures.
#include "JobTestUtil.h"
#include "mediaeng/av/AllocSeam.h"
#include "platform/PathText.h"
#include "RecordingHandler.h"
#include "fixtures/DvdFixture.h"
#include "mediaeng/dvd/DvdDisc.h"
#include "mediaeng/job/run/BatchRunner.h"
#include "mediaeng/job/encode/FrameChainEdit.h"
#include "mediaeng/job/routes/ImageOutput.h"
#include "platform/TextConv.h"

namespace {

using namespace jobtest;

// Builds the settings every test here starts from: pictures written into `out`, with the encoder
// name and file extension given as a pair (mjpeg goes with jpg), PNG when none are given.
mediaeng::job::CJobSettings ImageJob(const fs::path& out, const char* encoder = "png", const wchar_t* ext = L"png")
{
    mediaeng::job::CJobSettings s;
    s.output.naming.destinationFolder = Utf8ToWide(out.string());
    SetPictureOutput(s, encoder, ext);
    return s;
}

fs::path FiveSecondClip(const fs::path& dir)
{
    fixtures::ClipDesc c;
    c.seconds = 5;
    c.fpsNum = 10;
    c.gopSize = 10;
    c.audio = false;
    return fixtures::WriteClip(dir / "clip.mp4", c);
}

// Checks the times alone on a clip of 5 s (4 s for the sheet), without running a batch: one
// picture at the start by default, then one a second from the start time to the end for both kinds
// of split.
TEST(ImageOutput, PictureTimesOfEachMode)
{
    mediaeng::job::CJobOperations ops;
    EXPECT_EQ(mediaeng::job::CImageOutput::PictureTimes(ops, 5),
              std::vector<double>{0});  // one picture at the start time
    ops.image.startSeconds = 2;
    EXPECT_EQ(mediaeng::job::CImageOutput::PictureTimes(ops, 5), std::vector<double>{2});
    ops.split = {true, mediaeng::job::kSplitByTime, 2, 1, 700, 0, false};
    EXPECT_EQ(mediaeng::job::CImageOutput::PictureTimes(ops, 5), (std::vector<double>{2, 3, 4}));
    ops.split.type = mediaeng::job::kSplitByCount;
    ops.split.count = 3;
    EXPECT_EQ(mediaeng::job::CImageOutput::PictureTimes(ops, 5), (std::vector<double>{2, 3, 4}));
    ops.image.startSeconds = 9;
    // A start at 9 s lies past the 5 s length, so no picture time is left.
    EXPECT_TRUE(mediaeng::job::CImageOutput::PictureTimes(ops, 5).empty());
    // Reset so the earlier split and start time do not carry over into the sheet case.
    ops = {};
    ops.image.sheet = true;
    ops.image.rows = 1;
    ops.image.cols = 2;
    // Two cells over 4 s cut the clip into two 2 s stretches, and each cell takes the middle of
    // its stretch: 1 s and 3 s.
    EXPECT_EQ(mediaeng::job::CImageOutput::PictureTimes(ops, 4), (std::vector<double>{1, 3}));  // spread over the clip
}

// A 2 s split step over 5 s would give three pictures, yet five are expected, so the split here
// gives one picture a second: 0, 1, 2, 3 and 4 s.
TEST(ImageOutput, FramesEverySecondOfAFiveSecondClip)
{
    const fs::path dir = TestFolder();
    mediaeng::job::CJobSettings s = ImageJob(dir / "out", "mjpeg", L"jpg");
    s.sources = {SourceOf(FiveSecondClip(dir))};
    s.operations.split = {true, mediaeng::job::kSplitByTime, 2, 1, 700, 0, false};
    EXPECT_EQ(RunBatch(s), S_OK);
    const auto files = FilesIn(dir / "out");
    ASSERT_EQ(files.size(), 5u);
    EXPECT_EQ(files[0].filename(), "clip_00.jpg");
    for (size_t i = 0; i < files.size(); ++i) {
        const fixtures::MediaInfo info = fixtures::ReadMedia(files[i]);
        ASSERT_TRUE(info.ok) << info.error;
        EXPECT_EQ(info.width, 160);
        ASSERT_EQ(info.counters.size(), 1u);
        // Picture i is taken at i seconds, so at 10 fps it shows frame 10·i.
        EXPECT_EQ(info.counters[0], int(i) * 10) << files[i];
    }
    // No hidden temporary file is left behind once the pictures are saved.
    EXPECT_EQ(HiddenFiles(dir / "out"), 0);
}

TEST(ImageOutput, ContactSheetOfThreeRowsByTwoColumns)
{
    const fs::path dir = TestFolder();
    mediaeng::job::CJobSettings s = ImageJob(dir / "out");
    s.sources = {SourceOf(FiveSecondClip(dir))};
    s.operations.image.sheet = true;
    s.operations.image.rows = 3;
    s.operations.image.cols = 2;
    EXPECT_EQ(RunBatch(s), S_OK);
    const auto files = FilesIn(dir / "out");
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].filename(), "clip.png");
    const fixtures::MediaInfo info = fixtures::ReadMedia(files[0]);
    ASSERT_TRUE(info.ok) << info.error;
    // The sheet is cols × 160 wide and rows × 120 high, 320 × 360, each cell keeping the clip's
    // size.
    EXPECT_EQ(info.width, 2 * 160);
    EXPECT_EQ(info.height, 3 * 120);
    // The first cell is the picture at a twelfth of the clip (0.42 s: frame 4).
    std::vector<uint8_t> cell(160 * 120 * 3);
    // Copies the top-left cell row by row: a row of the sheet is info.width × 3 = 960 bytes, a row
    // of the cell 160 × 3 = 480.
    for (int y = 0; y < 120; ++y)
        std::copy_n(info.firstFrameRgb.begin() + y * info.width * 3, 160 * 3, cell.begin() + y * 160 * 3);
    EXPECT_EQ(fixtures::ReadCounterRgb24(cell.data(), 160 * 3, 160, 120), 4);
}

TEST(ImageOutput, PicturesJoinedIntoSheets)
{
    const fs::path dir = TestFolder();
    mediaeng::job::CJobSettings s = ImageJob(dir / "out");
    for (int i = 0; i < 5; ++i)
        s.sources.push_back(SourceOf(fixtures::WritePicture(dir / (std::string("p") + std::to_string(i) + ".png"), 160, 120, i)));
    s.operations.image.sheet = true;
    s.operations.image.rows = 2;
    s.operations.image.cols = 2;
    EXPECT_EQ(RunBatch(s), S_OK);
    const auto files = FilesIn(dir / "out");
    // Sheets are filled in source order, four cells each.
    ASSERT_EQ(files.size(), 2u);  // four on the first sheet, one on the second
    // Each sheet takes the name of its first picture.
    EXPECT_EQ(files[0].filename(), "p0.png");
    EXPECT_EQ(files[1].filename(), "p4.png");
    for (const fs::path& f : files) {
        const fixtures::MediaInfo info = fixtures::ReadMedia(f);
        // The second sheet, though it holds one picture, keeps the full 2 × 2 grid of 160 × 120
        // cells.
        EXPECT_EQ(info.width, 320);
        EXPECT_EQ(info.height, 240);
    }
}

TEST(ImageOutput, NumberedAndSingleNamesNeverMeet)
{
    const fs::path dir = TestFolder();
    mediaeng::job::CJobSettings s = ImageJob(dir / "out");
    s.sources = {SourceOf(fixtures::WritePicture(dir / "a" / "clip.png")), SourceOf(fixtures::WritePicture(dir / "b" / "clip.png")),
                 SourceOf(FiveSecondClip(dir))};
    s.operations.split = {true, mediaeng::job::kSplitByTime, 2, 2, 700, 0, false};  // pictures at 0, 2, 4 s of the clip
    EXPECT_EQ(RunBatch(s), S_OK);
    // clip.png and clip_01.png from the pictures; the clip's clip_00, (not clip_01 again) clip_02, clip_03.
    EXPECT_EQ(FilesIn(dir / "out").size(), 5u);
}

// A picture whose scale (nth 1) or conversion for its encoder (nth 2) fails
// ends with that reason: no file is written, none is called saved.
TEST(ImageOutput, AFailedScaleEndsTheFileWithAReasonAndKeepsNothing)
{
    // nth picks which failure at the Scale allocation site ends the picture, following the note
    // above the test.
    const struct {
        int nth;
        const wchar_t* reason;
    } cases[] = {{1, L"the picture cannot be scaled"}, {2, L"the picture cannot be converted"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nth);
        const fs::path dir = TestFolder() / std::to_string(c.nth);
        mediaeng::job::CJobSettings s = ImageJob(dir / "out");
        s.sources = {SourceOf(fixtures::WritePicture(dir / "p.png", 160, 120, 1))};
        jobtest::CRecordingHandler handler;
        EXPECT_TRUE(RunBatchFailing(s, mediaeng::av::AllocSite::Scale, c.nth, handler));
        EXPECT_EQ(handler.Count(MSGF_FILE_DONE), 0);
        int errors = 0;
        for (const auto& l : handler.Lines())
            if (l.flags & MSGF_ERROR) {
                ++errors;
                EXPECT_NE(l.text.find(c.reason), std::wstring::npos) << WideToUtf8(l.text);
            }
        // Exactly one error line, which carries the reason; the failure is not reported twice.
        EXPECT_EQ(errors, 1);
        // The folder listing also counts hidden files, so a leftover temporary file would fail
        // this check.
        EXPECT_TRUE(FilesIn(dir / "out").empty());  // hidden temporary files included
    }
}

TEST(ImageOutput, PicturesOfADvdTitle)
{
    // The disc fixture is written with the dvdauthor tool, so the test is skipped where it is
    // missing.
    if (!fixtures::HasDvdAuthor()) GTEST_SKIP() << "dvdauthor is not installed";
    const fs::path dir = TestFolder();
    std::string error;
    const fs::path disc = fixtures::WriteDvd(dir / "disc", &error);
    ASSERT_FALSE(disc.empty()) << error;
    mediaeng::job::CJobSettings s = ImageJob(dir / "out", "mjpeg", L"jpg");
    // Title 2 of the written disc is the source.
    s.sources = {SourceOf(mediaeng::MakeDvdTitlePath(disc.string(), 2))};  // 2 s, the clip twice
    s.operations.split = {true, mediaeng::job::kSplitByCount, 4, 1, 700, 0, false};
    EXPECT_EQ(RunBatch(s), S_OK);
    const auto files = FilesIn(dir / "out");
    ASSERT_EQ(files.size(), 4u);
    // Names come from the disc folder and the title number, with the pictures numbered from 00.
    EXPECT_EQ(files[0].filename(), "disc_title2_00.jpg");
    for (const fs::path& f : files) {
        const fixtures::MediaInfo info = fixtures::ReadMedia(f);
        // The disc's 720x576 pictures show 4:3: in square pixels, 768x576.
        EXPECT_EQ(info.width, 768) << f;
        EXPECT_EQ(info.height, 576) << f;
    }
}

TEST(ImageOutput, EveryImageFormatWithTheFrameEdits)
{
    const fs::path dir = TestFolder();
    const fs::path picture = fixtures::WritePicture(dir / "pic.png", 160, 120, 7);
    struct Format {
        const char* encoder;
        const wchar_t* ext;
    } formats[] = {{"mjpeg", L"jpg"}, {"png", L"png"}, {"bmp", L"bmp"}, {"gif", L"gif"}, {"tiff", L"tif"}};
    // A quarter turn, applied by an edit stage the runner gets from the factory passed to each
    // batch.
    EditChain rotate;
    rotate.rotateDegrees = 90;
    for (const Format& f : formats) {
        mediaeng::job::CJobSettings s = ImageJob(dir / "out", f.encoder, f.ext);
        s.sources = {SourceOf(picture)};
        EXPECT_EQ(RunBatch(s, [&] { return mediaeng::job::MakeEditStage(rotate); }), S_OK) << f.encoder;
        // The extension is wide text, so the expected path is built through PathFromWide, not by
        // narrowing it.
        const fs::path out = dir / "out" / PathFromWide(L"pic." + std::wstring(f.ext));
        const fixtures::MediaInfo info = fixtures::ReadMedia(out);
        ASSERT_TRUE(info.ok) << f.encoder << ": " << info.error;
        EXPECT_EQ(info.width, 120) << f.encoder;  // turned a quarter
        EXPECT_EQ(info.height, 160) << f.encoder;
    }
    // Not a turn: the resize of the output applies to pictures too.
    mediaeng::job::CJobSettings s = ImageJob(dir / "half");
    s.sources = {SourceOf(picture)};
    s.output.video.resize = L"50%";
    EXPECT_EQ(RunBatch(s), S_OK);
    const fixtures::MediaInfo half = fixtures::ReadMedia(dir / "half" / "pic.png");
    // 50% of the 160-pixel width is 80.
    EXPECT_EQ(half.width, 80);
    // The counter 7 that the picture was written with can still be read after halving.
    EXPECT_EQ(half.counters.front(), 7);
}

}  // namespace
