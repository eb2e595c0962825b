// What a photo, a disc, a song or a damaged picture means, on the routes that
// make pictures, sheets, facts and songs of it: photos come out upright (the
// mirrored selfie orientations too) and keep their camera tags, wide pixels
// come out square, tags kept on the stream reach the file, and a picture that
// cannot be shown is refused when it is added.
#include "JobTestUtil.h"
#include "../probe/ProbeFacts.h"
#include "engine/MediaSourceGraph.h"
#include "fixtures/PlaybackTestSupport.h"
#include "fixtures/SourceMeaningFixtures.h"
#include "mediaeng/job/routes/FileTranscoder.h"
#include "platform/ClassRegistry.h"
#include "platform/PathText.h"
#include "platform/TextConv.h"
#include <cmath>
#include <cstring>
#include <strings.h>

namespace {

using namespace jobtest;
using mediaeng::job::CJobOutput;
using mediaeng::job::CJobSettings;

std::string ValueOfTag(const fixtures::Tags& tags, const std::string& key)
{
    for (const auto& [k, v] : tags)
        if (strcasecmp(k.c_str(), key.c_str()) == 0) return v;
    return {};
}

probetest::Opened OpenPhotoSource(const fs::path& path)
{
    probetest::Opened o;
    EXPECT_EQ(CoCreate(CLSID_MediaSource, o.source), S_OK);
    o.source->SetValue(L"FileName", CVariant(WideFromPath(path)));
    o.source->SetValue(L"Type", CVariant(int32_t{0}));
    ComPtr<IMediaSourceGraph> graph = ComPtr<IEngineNode>(o.source).As<IMediaSourceGraph>();
    o.hr = graph ? graph->Open(nullptr) : E_FAIL;
    CErrorMng reader;
    reader.IsLastError(&o.error);
    return o;
}

// The one file a batch of pictures (or one sheet of side x side cells) wrote for source.
fixtures::MediaInfo PictureOf(const fs::path& source, const fs::path& folder, int sheetSide = 0,
                              const char* encoder = "png", const wchar_t* ext = L"png")
{
    CJobSettings s;
    s.output.naming.destinationFolder = Utf8ToWide(folder.string());
    SetPictureOutput(s, encoder, ext);
    s.operations.image.sheet = sheetSide > 0;
    s.operations.image.rows = s.operations.image.cols = sheetSide;
    s.sources = {SourceOf(source)};
    EXPECT_EQ(RunBatch(s), S_OK);
    const std::vector<fs::path> files = FilesIn(folder);
    EXPECT_EQ(files.size(), 1u);
    return files.empty() ? fixtures::MediaInfo{} : fixtures::ReadMedia(files[0]);
}

std::string SceneOf(const fixtures::MediaInfo& m) { return fixtures::SceneOf(m.firstFrameRgb.data(), m.width, m.height); }

// The preview's still picture (bottom-up rows of blue, green, red) as packed RGB, top down.
fixtures::MediaInfo PreviewOf(const fs::path& file)
{
    fixtures::MediaInfo m;
    pbtest::CStillPicture still;
    pbtest::ReadStill(file, 0, still);
    if (FAILED(still.hr)) return m.error = WideToUtf8(still.error), m;
    BITMAPINFOHEADER h;
    std::memcpy(&h, still.format, sizeof h);
    m.ok = true;
    m.width = h.biWidth;
    m.height = std::abs(h.biHeight);
    const size_t stride = (size_t(m.width) * 3 + 3) & ~size_t(3);
    for (int y = 0; y < m.height; ++y) {
        const BYTE* row = still.data + stride * size_t(h.biHeight > 0 ? m.height - 1 - y : y);
        for (int x = 0; x < m.width; ++x)
            for (int c = 2; c >= 0; --c) m.firstFrameRgb.push_back(row[x * 3 + c]);
    }
    return m;
}

class ExifPhoto : public ::testing::TestWithParam<int> {};

// Every orientation shows the upright scene at its upright size: in the
// facts, in a picture, on a sheet, in the preview and in a video. A JPEG made of a JPEG keeps
// the camera's tags, standing upright, and so does a JPEG sheet of it.
TEST_P(ExifPhoto, ComesOutUprightOnEveryRoute)
{
    const int orientation = GetParam();
    const fs::path dir = TestFolder();
    const fs::path photo = fixtures::WriteExifPhoto(dir / "photo.jpg", orientation, 64, 48);
    ASSERT_FALSE(photo.empty());

    const probetest::Opened o = OpenPhotoSource(photo);
    ASSERT_EQ(o.hr, S_OK) << WideToUtf8(o.error);
    EXPECT_EQ(probetest::Fact(o.source.Get(), L"Width").AsInt(), 64);
    EXPECT_EQ(probetest::Fact(o.source.Get(), L"Height").AsInt(), 48);
    EXPECT_NEAR(probetest::Fact(o.source.Get(), L"AspectRatio").AsDouble(), 64.0 / 48, 0.01);

    for (const int sheetSide : {0, 1}) {
        SCOPED_TRACE(sheetSide ? "sheet" : "picture");
        const fixtures::MediaInfo m = PictureOf(photo, dir / (sheetSide ? "sheet" : "png"), sheetSide);
        ASSERT_TRUE(m.ok) << m.error;
        EXPECT_EQ(m.width, 64);
        EXPECT_EQ(m.height, 48);
        EXPECT_EQ(SceneOf(m), fixtures::kUprightScene);
    }

    for (const int sheetSide : {0, 1}) {
        SCOPED_TRACE(sheetSide ? "JPEG sheet" : "JPEG");
        const fs::path folder = dir / (sheetSide ? "jpgsheet" : "jpg");
        const fixtures::MediaInfo jpeg = PictureOf(photo, folder, sheetSide, "mjpeg", L"jpg");
        ASSERT_TRUE(jpeg.ok) << jpeg.error;
        EXPECT_EQ(SceneOf(jpeg), fixtures::kUprightScene);
        EXPECT_EQ(jpeg.shownTurn, 0);
        const fixtures::Tags exif = fixtures::ExifTagsOf(FilesIn(folder).front());
        EXPECT_EQ(ValueOfTag(exif, "Make"), fixtures::kCameraMake);
        EXPECT_EQ(ValueOfTag(exif, "DateTime"), fixtures::kCameraDate);
        const std::string turned = ValueOfTag(exif, "Orientation");  // the decoder pads it with blanks
        EXPECT_TRUE(turned.find_first_not_of(" 1") == std::string::npos) << turned;
    }

    const fixtures::MediaInfo preview = PreviewOf(photo);
    ASSERT_TRUE(preview.ok) << preview.error;
    EXPECT_EQ(preview.width, 64);
    EXPECT_EQ(preview.height, 48);
    EXPECT_EQ(SceneOf(preview), fixtures::kUprightScene);

    mediaeng::job::CJobSource still = SourceOf(photo);
    still.virtualVideo = true;
    still.virtualDuration = 0.2;
    const mediaeng::job::CTranscodeResult r = Convert(still, CJobOutput{}, dir / "video.mp4");
    ASSERT_TRUE(r.ok) << r.error;
    const fixtures::MediaInfo video = fixtures::ReadMedia(dir / "video.mp4");
    ASSERT_TRUE(video.ok) << video.error;
    EXPECT_EQ(video.width, 64);
    EXPECT_EQ(video.height, 48);
    EXPECT_EQ(SceneOf(video), fixtures::kUprightScene);
}

INSTANTIATE_TEST_SUITE_P(Orientations, ExifPhoto, ::testing::Range(1, 9),
                         [](const ::testing::TestParamInfo<int>& p) { return "exif_" + std::to_string(p.param); });

struct WideCase {
    const char* name;
    int width, height, sarNum, sarDen;
    int squareWidth, squareHeight;  // the picture in square pixels
};

void PrintTo(const WideCase& c, std::ostream* os) { *os << c.name; }

class WidePixels : public ::testing::TestWithParam<WideCase> {};

// A picture file has no pixel shape viewers honour: pictures and sheet cells
// of a source with wide pixels come out in square pixels of its shape.
TEST_P(WidePixels, PicturesAndSheetsHaveSquarePixels)
{
    const WideCase& c = GetParam();
    const fs::path dir = TestFolder();
    fixtures::ClipDesc desc;
    desc.width = c.width;
    desc.height = c.height;
    desc.sarNum = c.sarNum;
    desc.sarDen = c.sarDen;
    desc.seconds = 0.4;
    desc.audio = false;
    desc.videoCodec = "mpeg2video";
    std::string error;
    const fs::path clip = fixtures::WriteClip(dir / "disc.mkv", desc, &error);
    ASSERT_FALSE(clip.empty()) << error;
    const fixtures::MediaInfo source = fixtures::ReadMedia(clip, false);
    ASSERT_EQ(source.sarNum * c.sarDen, source.sarDen * c.sarNum);  // the fixture itself

    const fixtures::MediaInfo picture = PictureOf(clip, dir / "picture");
    ASSERT_TRUE(picture.ok) << picture.error;
    EXPECT_EQ(picture.width, c.squareWidth);
    EXPECT_EQ(picture.height, c.squareHeight);

    const fixtures::MediaInfo sheet = PictureOf(clip, dir / "sheet", 2);
    ASSERT_TRUE(sheet.ok) << sheet.error;
    EXPECT_EQ(sheet.width, 2 * c.squareWidth);
    EXPECT_EQ(sheet.height, 2 * c.squareHeight);
}

INSTANTIATE_TEST_SUITE_P(Discs, WidePixels,
                         ::testing::Values(WideCase{"dvd_16_9", 720, 576, 64, 45, 1024, 576},
                                           WideCase{"hdv_4_3", 1440, 1080, 4, 3, 1920, 1080}),
                         [](const ::testing::TestParamInfo<WideCase>& p) { return std::string(p.param.name); });

struct SongCase {
    const char* name;
    const char* sourceExt;
    const char* muxer;
    const wchar_t* ext;
    const char* encoder;
};

void PrintTo(const SongCase& c, std::ostream* os) { *os << c.name; }

class SongTags : public ::testing::TestWithParam<SongCase> {};

const fixtures::Tags kSongTags = {{"title", "Night Song"}, {"artist", "The Testers"}, {"album", "Fixtures"},
                                  {"date", "2021"},        {"genre", "Ambient"}};

// A song keeps its tags and its sound's language in another format, wherever
// its own format keeps them.
TEST_P(SongTags, TagsAndLanguageReachTheOutput)
{
    const SongCase& c = GetParam();
    if (!fixtures::HasEncoder("libmp3lame")) GTEST_SKIP() << "needs libmp3lame";
    const fs::path dir = TestFolder();
    const fs::path song = fixtures::WriteTaggedSong(dir / (std::string("song") + c.sourceExt), kSongTags, "fra");
    ASSERT_FALSE(song.empty());
    const fixtures::Tags shown = fixtures::TagsAsShown(song);
    ASSERT_EQ(ValueOfTag(shown, "title"), "Night Song");  // the fixture itself
    const bool hasLanguage = ValueOfTag(shown, "language") == "fra";

    CJobOutput out;
    out.muxer = c.muxer;
    out.extension = c.ext;
    out.video.enabled = false;
    out.audio.encoder = c.encoder;
    const fs::path target = dir / (std::string("out.") + WideToUtf8(c.ext));
    const mediaeng::job::CTranscodeResult r = Convert(SourceOf(song), out, target);
    ASSERT_TRUE(r.ok) << r.error;
    const fixtures::Tags tags = fixtures::TagsAsShown(target);
    for (const auto& [key, value] : kSongTags) EXPECT_EQ(ValueOfTag(tags, key), value) << key;
    if (hasLanguage) {
        EXPECT_EQ(ValueOfTag(tags, "language"), "fra");
    }
}

INSTANTIATE_TEST_SUITE_P(Songs, SongTags,
                         ::testing::Values(SongCase{"ogg_to_mp3", ".ogg", "mp3", L"mp3", "libmp3lame"},
                                           SongCase{"ogg_to_m4a", ".ogg", "ipod", L"m4a", "aac"},
                                           SongCase{"ogg_to_flac", ".ogg", "flac", L"flac", "flac"},
                                           SongCase{"flac_to_mp3", ".flac", "mp3", L"mp3", "libmp3lame"},
                                           SongCase{"mp3_to_m4a", ".mp3", "ipod", L"m4a", "aac"},
                                           SongCase{"m4a_to_mp3", ".m4a", "mp3", L"mp3", "libmp3lame"},
                                           SongCase{"m4a_to_flac", ".m4a", "flac", L"flac", "flac"}),
                         [](const ::testing::TestParamInfo<SongCase>& p) { return std::string(p.param.name); });

class DamagedPicture : public ::testing::TestWithParam<const char*> {};

// A picture no decoder can show is refused as damaged when it is added, not
// first when it is converted.
TEST_P(DamagedPicture, IsRefusedWhenAdded)
{
    const fs::path dir = TestFolder();
    const fs::path picture = fixtures::WriteDamagedPicture(dir / GetParam());
    ASSERT_FALSE(picture.empty());
    CJobSettings s;
    s.output.naming.destinationFolder = Utf8ToWide((dir / "out").string());
    SetPictureOutput(s);
    s.sources = {SourceOf(picture)};
    CRecordingHandler handler;
    ASSERT_NE(RunBatch(s, handler), S_OK);  // the conversion cannot show it either
    const probetest::Opened o = OpenPhotoSource(picture);
    EXPECT_TRUE(FAILED(o.hr));
    EXPECT_NE(WideToUtf8(o.error).find("damaged"), std::string::npos) << WideToUtf8(o.error);
}

INSTANTIATE_TEST_SUITE_P(Pictures, DamagedPicture, ::testing::Values("broken.png", "broken.jpg"),
                         [](const ::testing::TestParamInfo<const char*>& p) {
                             return std::string(p.param).replace(std::string(p.param).find('.'), 1, "_");
                         });

}  // namespace

// A song copied as it is (no range, and a range) keeps its tags and its
// sound's language, whether its format keeps them on the file or the stream.
TEST(SongTags, SameAsSourceCopyKeepsThem)
{
    const fs::path dir = TestFolder();
    for (const char* ext : {".ogg", ".flac", ".mp3", ".m4a"}) {
        if (!std::strcmp(ext, ".mp3") && !fixtures::HasEncoder("libmp3lame")) continue;
        const fs::path song = fixtures::WriteTaggedSong(dir / (std::string("song") + ext), kSongTags, "fra");
        ASSERT_FALSE(song.empty()) << ext;
        const bool hasLanguage = ValueOfTag(fixtures::TagsAsShown(song), "language") == "fra";
        for (const bool trimmed : {false, true}) {
            CJobSettings s;
            const fs::path folder = dir / (std::string(ext + 1) + (trimmed ? "_cut" : "_whole"));
            s.output.naming.destinationFolder = Utf8ToWide(folder.string());
            s.operations.streamCopy = true;
            mediaeng::job::CJobSource src = SourceOf(song);
            if (trimmed) src.ranges = {{1'000'000, 4'000'000}};  // of its half second
            s.sources = {src};
            ASSERT_EQ(RunBatch(s), S_OK) << ext;
            const std::vector<fs::path> files = FilesIn(folder);
            ASSERT_EQ(files.size(), 1u) << ext;
            const fixtures::Tags tags = fixtures::TagsAsShown(files[0]);
            for (const auto& [key, value] : kSongTags) EXPECT_EQ(ValueOfTag(tags, key), value) << ext << " " << key;
            if (hasLanguage) {
                EXPECT_EQ(ValueOfTag(tags, "language"), "fra") << ext;
            }
        }
    }
}
