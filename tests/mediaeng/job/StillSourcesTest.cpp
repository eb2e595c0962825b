// Still pictures as cameras and programs write them (baseline and progressive
// JPEG at several sizes, EXIF, PNG with and without transparency, BMP, TIFF,
// GIF): each converts to every picture format, shows in the preview and
// becomes a video. Transparency stays where the output holds it and is
// flattened onto a plain background where it cannot. Damaged pictures show
// and convert the picture they hold.
#include "JobTestUtil.h"
#include "RecordingHandler.h"
#include "fixtures/PlaybackTestSupport.h"
#include "fixtures/StillFixtures.h"
#include "mediaeng/job/run/BatchRunner.h"
#include "mediaeng/job/encode/FrameChainEdit.h"
#include "platform/PathText.h"
#include "platform/TextConv.h"
#include <array>
#include <span>

namespace {

using namespace jobtest;

struct StillCase {
    const char* name;
    fixtures::StillDesc desc;
};

const StillCase kStills[] = {
    {"small.jpg", {.width = 64, .height = 48, .counter = 1}},  // small enough for the JPEG pipe demuxer
    {"baseline.jpg", {.width = 160, .height = 120, .counter = 2}},
    {"square.jpg", {.width = 100, .height = 100, .counter = 3}},
    {"large.jpg", {.width = 1280, .height = 960, .counter = 4}},
    {"progressive.jpg", {.width = 320, .height = 240, .counter = 5, .progressive = true}},
    {"exif.jpg", {.width = 160, .height = 120, .counter = 6, .exifOrientation = 1}},
    {"opaque-png.png", {.counter = 7}},
    {"alpha-png.png", {.counter = 8, .alpha = true}},
    {"bmp.bmp", {.counter = 9}},
    {"tiff.tif", {.counter = 10}},
    {"alpha-tiff.tif", {.counter = 11, .alpha = true}},
    {"gif.gif", {.counter = 12}},
};

struct PictureFormat {
    const char* encoder;
    const wchar_t* ext;
    bool keepsAlpha;
};
const PictureFormat kFormats[] = {
    {"mjpeg", L"jpg", false}, {"png", L"png", true}, {"bmp", L"bmp", false},
    {"tiff", L"tif", true},   {"gif", L"gif", false},
};

std::vector<fs::path> WriteStills(const fs::path& dir, std::span<const StillCase> cases = kStills)
{
    std::vector<fs::path> files;
    for (const StillCase& c : cases) {
        files.push_back(fixtures::WriteStill(dir / c.name, c.desc));
        EXPECT_FALSE(files.back().empty()) << c.name;
    }
    return files;
}

// The output of a source: its name with the output's extension (the stems
// differ, so no output is numbered).
fs::path OutputOf(const fs::path& dir, const char* source, const std::wstring& ext)
{
    return dir / PathFromWide(Utf8ToWide(fs::path(source).stem().string()) + L"." + ext);
}

// The mean colour of the transparent quarter of an alpha fixture (the
// bottom one, or the left one when the picture was turned a quarter clockwise).
std::array<int, 4> HiddenQuarterMean(const fixtures::RgbaPicture& p, bool turned = false)
{
    std::array<long, 4> sum{};
    long n = 0;
    const int across = turned ? p.height : p.width, down = turned ? p.width : p.height;
    for (int d = down * 13 / 16; d < down * 15 / 16; ++d)
        for (int a = across / 8; a < across * 7 / 8; ++a, ++n) {
            const uint8_t* px = turned ? p.At(down - 1 - d, a) : p.At(a, d);
            for (int c = 0; c < 4; ++c) sum[size_t(c)] += px[c];
        }
    return {int(sum[0] / n), int(sum[1] / n), int(sum[2] / n), int(sum[3] / n)};
}

}  // namespace

TEST(StillSources, EachConvertsToEveryPictureFormat)
{
    const fs::path dir = TestFolder();
    const std::vector<fs::path> stills = WriteStills(dir / "in");
    for (const PictureFormat& f : kFormats) {
        SCOPED_TRACE(f.encoder);
        mediaeng::job::CJobSettings s;
        s.output.naming.destinationFolder = Utf8ToWide((dir / f.encoder).string());
        SetPictureOutput(s, f.encoder, f.ext);
        for (const fs::path& still : stills) s.sources.push_back(SourceOf(still));
        EXPECT_EQ(RunBatch(s), S_OK);
        for (const StillCase& c : kStills) {
            const fs::path out = OutputOf(dir / f.encoder, c.name, f.ext);
            const fixtures::MediaInfo info = fixtures::ReadMedia(out);
            ASSERT_TRUE(info.ok) << c.name << ": " << info.error;
            EXPECT_EQ(info.width, c.desc.width) << c.name;
            EXPECT_EQ(info.height, c.desc.height) << c.name;
            ASSERT_EQ(info.counters.size(), 1u) << c.name;
            EXPECT_EQ(info.counters[0], c.desc.counter) << c.name;
        }
    }
}

TEST(StillSources, APhotoOfTwelveMegapixelsConverts)
{
    const fs::path dir = TestFolder();
    const fs::path photo = fixtures::WriteStill(dir / "camera.jpg", {.width = 4000, .height = 3000, .counter = 77});
    ASSERT_FALSE(photo.empty());
    mediaeng::job::CJobSettings s;
    s.output.naming.destinationFolder = Utf8ToWide((dir / "out").string());
    SetPictureOutput(s, "mjpeg", L"jpg");
    s.sources = {SourceOf(photo)};
    EXPECT_EQ(RunBatch(s), S_OK);
    const fixtures::MediaInfo info = fixtures::ReadMedia(dir / "out" / "camera.jpg");
    ASSERT_TRUE(info.ok) << info.error;
    EXPECT_EQ(info.width, 4000);
    EXPECT_EQ(info.height, 3000);
    ASSERT_EQ(info.counters.size(), 1u);
    EXPECT_EQ(info.counters[0], 77);
}

TEST(StillSources, EachShowsInThePreview)
{
    const fs::path dir = TestFolder();
    const std::vector<fs::path> stills = WriteStills(dir);
    for (size_t i = 0; i < stills.size(); ++i) {
        SCOPED_TRACE(kStills[i].name);
        pbtest::CStillPicture still;
        pbtest::ReadStill(stills[i], 0, still);
        ASSERT_EQ(still.hr, S_OK) << WideToUtf8(still.error);
        EXPECT_EQ(pbtest::CounterOfDib(still.format, still.data), kStills[i].desc.counter);  // a picture, not black
    }
}

TEST(StillSources, EachBecomesAVideo)
{
    const fs::path dir = TestFolder();
    const std::vector<fs::path> stills = WriteStills(dir / "in");
    mediaeng::job::CJobSettings s;
    s.output.naming.destinationFolder = Utf8ToWide((dir / "out").string());
    for (const fs::path& still : stills) s.sources.push_back(SourceOf(still));
    EXPECT_EQ(RunBatch(s), S_OK);
    for (const StillCase& c : kStills) {
        SCOPED_TRACE(c.name);
        const fixtures::MediaInfo info = fixtures::ReadMedia(OutputOf(dir / "out", c.name, L"mp4"));
        ASSERT_TRUE(info.ok) << info.error;
        ASSERT_GT(info.frames, 0);
        EXPECT_EQ(info.counters.front(), c.desc.counter);
    }
}

// Transparent pixels stay transparent in PNG and TIFF; JPEG, BMP and GIF show
// them on white, a video on black, never in the colour stored under them.
TEST(StillSources, TransparencyIsKeptOrFlattenedOntoAPlainBackground)
{
    const fs::path dir = TestFolder();
    const fs::path png = fixtures::WriteStill(dir / "in" / "logo.png", {.counter = 21, .alpha = true});
    ASSERT_FALSE(png.empty());
    for (const PictureFormat& f : kFormats) {
        SCOPED_TRACE(f.encoder);
        mediaeng::job::CJobSettings s;
        s.output.naming.destinationFolder = Utf8ToWide((dir / f.encoder).string());
        SetPictureOutput(s, f.encoder, f.ext);
        s.sources = {SourceOf(png)};
        EXPECT_EQ(RunBatch(s), S_OK);
        const fixtures::RgbaPicture out = fixtures::ReadRgba(OutputOf(dir / f.encoder, "logo.png", f.ext));
        ASSERT_TRUE(out.ok);
        const std::array<int, 4> hidden = HiddenQuarterMean(out);
        if (f.keepsAlpha) {
            EXPECT_TRUE(out.hasAlpha);
            EXPECT_EQ(hidden[3], 0);
            EXPECT_EQ(out.At(out.width / 2, out.height / 4)[3], 255);  // the opaque part stays opaque
        } else {
            for (int c = 0; c < 3; ++c) EXPECT_GE(hidden[size_t(c)], 240) << "channel " << c;  // white
        }
    }
    mediaeng::job::CJobSettings s;
    s.output.naming.destinationFolder = Utf8ToWide((dir / "video").string());
    s.sources = {SourceOf(png)};
    EXPECT_EQ(RunBatch(s), S_OK);
    const fixtures::MediaInfo video = fixtures::ReadMedia(dir / "video" / "logo.mp4");
    ASSERT_TRUE(video.ok) << video.error;
    fixtures::RgbaPicture first;
    first.width = video.width;
    first.height = video.height;
    for (size_t i = 0; i < video.firstFrameRgb.size(); i += 3) {
        const auto pixel = video.firstFrameRgb.begin() + long(i);
        first.rgba.insert(first.rgba.end(), pixel, pixel + 3);
        first.rgba.push_back(255);
    }
    const std::array<int, 4> hidden = HiddenQuarterMean(first);
    for (int c = 0; c < 3; ++c) EXPECT_LE(hidden[size_t(c)], 24) << "channel " << c;  // black

    // An edit that works on opaque pictures (a quarter turn): on white, even in PNG.
    EditChain turn;
    turn.rotateDegrees = 90;
    SetPictureOutput(s, "png", L"png");
    s.output.naming.destinationFolder = Utf8ToWide((dir / "turned").string());
    EXPECT_EQ(RunBatch(s, [&] { return mediaeng::job::MakeEditStage(turn); }), S_OK);
    const fixtures::RgbaPicture turned = fixtures::ReadRgba(dir / "turned" / "logo.png");
    ASSERT_TRUE(turned.ok);
    EXPECT_EQ(turned.width, 120);
    const std::array<int, 4> shown = HiddenQuarterMean(turned, true);
    EXPECT_GE(shown[0], 240);
    EXPECT_GE(shown[2], 240);
    EXPECT_GE(shown[3], 240);  // opaque
}

namespace {

using mediaeng::playback::MEDIA_GRAPH_PLAYBACK;

// Damaged pictures (bytes after the picture's end, a second frame header of
// another size): each shows or converts the picture it holds, and none ends
// the program.

const StillCase kDamaged[] = {
    {"webp-trailing.webp", {.counter = 31, .trailingBytes = 9}},
    {"png-trailing.png", {.counter = 32, .trailingBytes = 9}},
    {"jpeg-trailing.jpg", {.counter = 33, .trailingBytes = 9}},
    {"two-headers.jpg", {.counter = 34, .secondFrameHeader = true}},
};

// The counter of the first picture a paused playback graph shows.
int FirstShownCounter(const fs::path& file)
{
    pbtest::CRecordingSink sink;  // outlives the graph
    ComPtr<IGraphBuilder> graph = pbtest::OpenGraph(file, MEDIA_GRAPH_PLAYBACK);
    if (!graph) return -1;
    pbtest::HookSink(graph.Get(), &sink);
    graph.As<IMediaControl>()->Pause();
    const bool shown = sink.WaitFrames(1, pbtest::kHangGuard);
    graph.As<IMediaControl>()->Stop();
    return shown ? sink.Frames().front().counter : -1;
}

// Runs the batch; the counter of each source's output, -1 for a source
// refused with an error line that names it.
std::vector<int> ConvertedCounters(mediaeng::job::CJobSettings& s, const std::vector<fs::path>& sources,
                                   const fs::path& out, const std::wstring& ext)
{
    s.output.naming.destinationFolder = Utf8ToWide(out.string());
    for (const fs::path& f : sources) s.sources.push_back(SourceOf(f));
    CRecordingHandler handler;
    RunBatch(s, handler);
    std::vector<int> counters;
    for (const fs::path& f : sources) {
        const fixtures::MediaInfo info = fixtures::ReadMedia(out / PathFromWide(Utf8ToWide(f.stem().string()) + L"." + ext));
        bool refused = false;
        for (const auto& l : handler.Lines())
            refused |= (l.flags & MSGF_ERROR) && WideToUtf8(l.text).find(f.filename().string()) != std::string::npos;
        counters.push_back(info.ok && !info.counters.empty() ? info.counters.front() : refused ? -1 : -2);
    }
    EXPECT_EQ(HiddenFiles(out), 0);
    return counters;
}

}  // namespace

TEST(DamagedStills, EachShowsItsPictureInThePreview)
{
    const std::vector<fs::path> files = WriteStills(TestFolder(), kDamaged);
    for (size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(kDamaged[i].name);
        pbtest::CStillPicture still;
        pbtest::ReadStill(files[i], 0, still);
        ASSERT_EQ(still.hr, S_OK) << WideToUtf8(still.error);
        EXPECT_EQ(pbtest::CounterOfDib(still.format, still.data), kDamaged[i].desc.counter);  // not black
        EXPECT_EQ(FirstShownCounter(files[i]), kDamaged[i].desc.counter);
    }
}

TEST(DamagedStills, EachConvertsToAPictureAndToAVideo)
{
    const fs::path dir = TestFolder();
    const std::vector<fs::path> files = WriteStills(dir / "in", kDamaged);
    mediaeng::job::CJobSettings pictures;
    SetPictureOutput(pictures, "png", L"png");
    const std::vector<int> png = ConvertedCounters(pictures, files, dir / "pictures", L"png");
    mediaeng::job::CJobSettings videos;
    const std::vector<int> mp4 = ConvertedCounters(videos, files, dir / "videos", L"mp4");
    for (size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(kDamaged[i].name);
        EXPECT_EQ(png[i], kDamaged[i].desc.counter);
        EXPECT_EQ(mp4[i], kDamaged[i].desc.counter);
    }
}

// A GIF of one frame is a picture on every route, as the probe says: it joins
// the sheet of the batch's pictures, shows as long as a picture in a join,
// and previews as a picture.
TEST(StillSources, AOneFrameGifIsAPictureOnEveryRoute)
{
    const fs::path dir = TestFolder();
    std::vector<fs::path> stills;
    for (const char* name : {"a.png", "b.jpg", "c.gif", "d.bmp"})
        stills.push_back(fixtures::WriteStill(dir / "in" / name, {.counter = int(stills.size()) + 51}));
    const fs::path& gif = stills[2];

    mediaeng::job::CJobSettings sheet;
    sheet.output.naming.destinationFolder = Utf8ToWide((dir / "sheet").string());
    SetPictureOutput(sheet, "png", L"png");
    sheet.operations.image.sheet = true;
    for (const fs::path& f : stills) sheet.sources.push_back(SourceOf(f));
    EXPECT_EQ(RunBatch(sheet), S_OK);
    EXPECT_EQ(FilesIn(dir / "sheet").size(), 1u);  // one sheet of four pictures

    mediaeng::job::CJobSettings join;
    join.output.naming.destinationFolder = Utf8ToWide((dir / "join").string());
    join.operations.join.use = true;
    join.operations.join.imageSeconds = 1;
    join.sources = {SourceOf(stills[0]), SourceOf(gif)};
    EXPECT_EQ(RunBatch(join), S_OK);
    const std::vector<fs::path> joined = FilesIn(dir / "join");
    ASSERT_EQ(joined.size(), 1u);
    const fixtures::MediaInfo info = fixtures::ReadMedia(joined[0]);
    ASSERT_TRUE(info.ok) << info.error;
    EXPECT_NEAR(info.videoDuration, 2.0, 0.2);  // a second each
    EXPECT_EQ(info.counters.back(), 53);

    pbtest::CStillPicture shown;
    pbtest::ReadStill(gif, 0, shown);
    ASSERT_EQ(shown.hr, S_OK) << WideToUtf8(shown.error);
    EXPECT_EQ(pbtest::CounterOfDib(shown.format, shown.data), 53);
}
