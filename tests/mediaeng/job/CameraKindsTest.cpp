// Camera and phone kinds through the conversion: what the source holds comes
// out whole, upright, in its shape and with its tags.
#include "JobTestUtil.h"
#include "mediaeng/job/routes/FileTranscoder.h"
#include "platform/TextConv.h"
#include <cmath>

namespace {

using namespace jobtest;
using mediaeng::job::CJobOutput;
using mediaeng::job::CJobSource;

int64_t Hns(double seconds) { return std::llround(seconds * 1e7); }

struct CameraCutCase {
    const char* name;
    const char* ext;
    fixtures::ClipDesc (*desc)();
    double start, end;  // the kept range, seconds
};

void PrintTo(const CameraCutCase& c, std::ostream* os) { *os << c.name; }

class CameraCut : public ::testing::TestWithParam<CameraCutCase> {};

// Every picture of the kept range comes out, in order, as the source shows it.
TEST_P(CameraCut, KeepsEveryPictureOfTheRange)
{
    const CameraCutCase& c = GetParam();
    if (!fixtures::HasEncoder("libx264")) GTEST_SKIP() << "needs libx264 for B-frames";
    const fs::path dir = TestFolder();
    std::string error;
    const fs::path src = fixtures::WriteClip(dir / (std::string("camera") + c.ext), c.desc(), &error);
    ASSERT_FALSE(src.empty()) << error;
    CJobSource s = SourceOf(src);
    s.ranges = {{Hns(c.start), Hns(c.end)}};
    CJobOutput out;
    out.video.resize = L"320 x 180";  // the 1080i camera's pictures too: the encoder's time is not what is tested
    const fs::path target = dir / "cut.mp4";
    const mediaeng::job::CTranscodeResult r = Convert(s, out, target);
    ASSERT_TRUE(r.ok) << r.error;

    const fixtures::MediaInfo info = fixtures::ReadMedia(target);
    ASSERT_TRUE(info.ok) << info.error;
    ASSERT_TRUE(info.hasVideo);
    ASSERT_TRUE(info.hasAudio);
    const int first = int(std::lround(c.start * 25)), frames = int(std::lround((c.end - c.start) * 25));
    ASSERT_EQ(info.frames, frames);
    for (int i = 0; i < frames; ++i) ASSERT_EQ(info.counters[size_t(i)], (first + i) % 256) << "frame " << i;
    EXPECT_NEAR(info.audioDuration, c.end - c.start, 0.05);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, CameraCut,
    ::testing::Values(CameraCutCase{"ts_trim_3_to_5", ".ts", fixtures::LongGopTsDesc, 3, 5},
                      CameraCutCase{"ts_split_part_0_to_4", ".ts", fixtures::LongGopTsDesc, 0, 4},
                      CameraCutCase{"ts_split_part_4_to_8", ".ts", fixtures::LongGopTsDesc, 4, 8},
                      CameraCutCase{"ts_split_part_8_to_10_4", ".ts", fixtures::LongGopTsDesc, 8, 10.4},
                      CameraCutCase{"ts_split_part_10_4_to_12", ".ts", fixtures::LongGopTsDesc, 10.4, 12},
                      CameraCutCase{"mts_1080i_trim", ".mts", fixtures::CameraMtsDesc, 0.52, 0.84}),
    [](const ::testing::TestParamInfo<CameraCutCase>& p) { return std::string(p.param.name); });


// A source whose video gives no picture makes no file: an output without the
// source's video is a failed file, never one saved as good.
TEST(CameraCutLoss, OutputWithoutTheSourcesVideoIsAFailedFile)
{
    const fs::path dir = TestFolder();
    fixtures::ClipDesc desc;
    desc.seconds = 1;
    const fs::path clip = fixtures::WriteClip(dir / "clip.mkv", desc);
    const fs::path src = fixtures::WriteCopyWithoutPictures(clip, dir / "no-pictures.mkv");
    ASSERT_FALSE(src.empty());
    const fs::path target = dir / "out.mp4";
    const mediaeng::job::CTranscodeResult r = Convert(SourceOf(src), CJobOutput{}, target);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("no picture"), std::string::npos) << r.error;
    EXPECT_FALSE(fs::exists(target));
    EXPECT_EQ(HiddenFiles(dir), 0);
}


// The pattern's red and blue markers (bottom band, left and right) where an
// upright picture of width x height shows them.
void ExpectMarkersUpright(const std::vector<uint8_t>& rgb, int width, int height, int degrees)
{
    ASSERT_EQ(rgb.size(), size_t(width) * height * 3);
    const struct {
        double fx, fy;
        int channel;  // 0 red, 2 blue
    } markers[] = {{0.25, 0.875, 0}, {0.75, 0.875, 2}};
    for (const auto& m : markers) {
        double x = 0, y = 0;
        fixtures::TurnedPoint(m.fx, m.fy, degrees, x, y);
        const uint8_t* p = &rgb[(size_t(y * height) * width + size_t(x * width)) * 3];
        EXPECT_GT(p[m.channel], 150) << "marker " << m.channel << " at " << x << "," << y;
        EXPECT_LT(p[2 - m.channel], 100) << "marker " << m.channel << " at " << x << "," << y;
    }
}

class PhotoOrientation : public ::testing::TestWithParam<int> {};

// A photo stored lying down shows upright in a video and in a picture output,
// turned once: its tag does not travel on to turn it again.
TEST_P(PhotoOrientation, PhotoComesOutUpright)
{
    const int orientation = GetParam();
    const int turn = fixtures::OrientationTurn(orientation);
    const bool across = turn == 90 || turn == 270;
    const fs::path dir = TestFolder();
    const fs::path photo = fixtures::WriteOrientedJpeg(dir / "photo.jpg", orientation, 64, 48);
    ASSERT_FALSE(photo.empty());

    CJobSource still = SourceOf(photo);
    still.virtualVideo = true;
    still.virtualDuration = 0.2;
    const mediaeng::job::CTranscodeResult r = Convert(still, CJobOutput{}, dir / "video.mp4");
    ASSERT_TRUE(r.ok) << r.error;
    const fixtures::MediaInfo video = fixtures::ReadMedia(dir / "video.mp4");
    ASSERT_TRUE(video.ok) << video.error;
    EXPECT_EQ(video.width, across ? 48 : 64);
    EXPECT_EQ(video.height, across ? 64 : 48);
    EXPECT_EQ(video.frames, 5);
    ExpectMarkersUpright(video.firstFrameRgb, video.width, video.height, turn);

    for (const auto& [encoder, ext] : {std::pair{"png", L"png"}, std::pair{"mjpeg", L"jpg"}}) {
        SCOPED_TRACE(encoder);
        mediaeng::job::CJobSettings s;
        const fs::path out = dir / encoder;
        s.output.naming.destinationFolder = Utf8ToWide(out.string());
        SetPictureOutput(s, encoder, ext);
        s.sources = {SourceOf(photo)};
        ASSERT_EQ(RunBatch(s), S_OK);
        const std::vector<fs::path> files = FilesIn(out);
        ASSERT_EQ(files.size(), 1u);
        const fixtures::MediaInfo picture = fixtures::ReadMedia(files[0]);
        ASSERT_TRUE(picture.ok) << picture.error;
        EXPECT_EQ(picture.width, across ? 48 : 64);
        EXPECT_EQ(picture.height, across ? 64 : 48);
        ExpectMarkersUpright(picture.firstFrameRgb, picture.width, picture.height, turn);
        EXPECT_EQ(picture.shownTurn, 0);  // not tagged to be turned again
    }
}

INSTANTIATE_TEST_SUITE_P(Exif, PhotoOrientation, ::testing::Values(1, 3, 6, 8),
                         [](const ::testing::TestParamInfo<int>& p) { return "orientation_" + std::to_string(p.param); });


// The value of a file's tag, its key in any case ("TITLE" in Vorbis comments).
std::string TagOf(const fixtures::Tags& tags, const std::string& key)
{
    for (const auto& [k, v] : tags)
        if (strcasecmp(k.c_str(), key.c_str()) == 0) return v;
    return {};
}

const fixtures::Tags kAlbumTags = {{"title", "Night Song"}, {"artist", "The Testers"}, {"album", "Fixtures"},
                                   {"track", "3"},          {"date", "2021"},          {"genre", "Ambient"}};

struct TagCase {
    const char* name;
    const char* sourceExt;
    const char* muxer;
    const wchar_t* ext;
    const char* encoder;
};

void PrintTo(const TagCase& c, std::ostream* os) { *os << c.name; }

class AlbumTags : public ::testing::TestWithParam<TagCase> {};

// A tagged song keeps its title, artist, album, track, date, genre and cover
// in another format.
TEST_P(AlbumTags, SongKeepsItsTagsAndCover)
{
    const TagCase& c = GetParam();
    if (!fixtures::HasEncoder("libmp3lame")) GTEST_SKIP() << "needs libmp3lame";
    const fs::path dir = TestFolder();
    const fs::path plain = fixtures::WriteAudio(dir / (std::string("plain") + c.sourceExt), 0.5);
    ASSERT_FALSE(plain.empty());
    const fs::path song = fixtures::WriteTaggedCopy(plain, dir / (std::string("song") + c.sourceExt), kAlbumTags, "", true);
    ASSERT_FALSE(song.empty());
    const fixtures::MediaInfo source = fixtures::ReadMedia(song, false);
    ASSERT_TRUE(source.hasCover);  // the fixture itself

    CJobOutput out;
    out.muxer = c.muxer;
    out.extension = c.ext;
    out.video.enabled = false;
    out.audio.encoder = c.encoder;
    const fs::path target = dir / (std::string("out.") + WideToUtf8(c.ext));
    const mediaeng::job::CTranscodeResult r = Convert(SourceOf(song), out, target);
    ASSERT_TRUE(r.ok) << r.error;
    const fixtures::MediaInfo info = fixtures::ReadMedia(target);
    ASSERT_TRUE(info.ok) << info.error;
    for (const auto& [key, value] : kAlbumTags) EXPECT_EQ(TagOf(info.tags, key).substr(0, value.size()), value) << key;
    EXPECT_TRUE(info.hasCover);
    EXPECT_NEAR(info.audioDuration, 0.5, 0.06);
}

INSTANTIATE_TEST_SUITE_P(Songs, AlbumTags,
                         ::testing::Values(TagCase{"flac_to_mp3", ".flac", "mp3", L"mp3", "libmp3lame"},
                                           TagCase{"mp3_to_m4a", ".mp3", "ipod", L"m4a", "aac"},
                                           TagCase{"m4a_to_flac", ".m4a", "flac", L"flac", "flac"}),
                         [](const ::testing::TestParamInfo<TagCase>& p) { return std::string(p.param.name); });

// A camera clip keeps its recording date and the language of its sound, on
// its own and as the first part of a join.
TEST(ClipTags, ClipKeepsItsRecordingDateAndSoundLanguage)
{
    const fs::path dir = TestFolder();
    fixtures::ClipDesc desc;
    desc.seconds = 0.4;
    const fs::path plain = fixtures::WriteClip(dir / "plain.mkv", desc);
    const fixtures::Tags tags = {{"creation_time", "2024-05-06T07:08:09.000000Z"}, {"title", "Harbour"}};
    const fs::path clip = fixtures::WriteTaggedCopy(plain, dir / "clip.mkv", tags, "fra", false);
    const fs::path other = fixtures::WriteTaggedCopy(plain, dir / "other.mkv", {{"title", "Other"}}, "deu", false);
    ASSERT_FALSE(clip.empty() || other.empty());

    const fs::path single = dir / "single.mp4";
    ASSERT_TRUE(Convert(SourceOf(clip), CJobOutput{}, single).ok);

    mediaeng::job::CJobSettings s;
    s.output.naming.destinationFolder = Utf8ToWide((dir / "joined").string());
    s.operations.join.use = true;
    s.sources = {SourceOf(clip), SourceOf(other)};
    ASSERT_EQ(RunBatch(s), S_OK);
    const std::vector<fs::path> joined = FilesIn(dir / "joined");
    ASSERT_EQ(joined.size(), 1u);

    for (const fs::path& file : {single, joined[0]}) {
        SCOPED_TRACE(file.filename().string());
        const fixtures::MediaInfo info = fixtures::ReadMedia(file, false);
        ASSERT_TRUE(info.ok) << info.error;
        EXPECT_EQ(TagOf(info.tags, "creation_time").substr(0, 19), "2024-05-06T07:08:09");
        EXPECT_EQ(TagOf(info.tags, "title"), "Harbour");
        EXPECT_EQ(info.audioLanguage, "fra");
    }
}

}  // namespace
