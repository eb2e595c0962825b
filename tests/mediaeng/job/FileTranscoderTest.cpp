// One source to one file: containers and codecs, trims, resizing, stop.
#include "JobTestUtil.h"
#include "mediaeng/av/FfmpegLog.h"
#include "mediaeng/core/EngineTexts.h"
#include "mediaeng/job/routes/FileTranscoder.h"
#include "platform/TextConv.h"
#include <algorithm>
#include <thread>

namespace {

using namespace jobtest;
using mediaeng::job::CFileTranscoder;
using mediaeng::job::CJobOutput;
using mediaeng::job::CJobSource;

// One container and codec pairing: the encoder names go into the output settings, while wantVideo,
// wantAudio and demuxer are what the written file must report when read back. An empty encoder
// leaves the choice to the muxer.
struct FormatCase {
    const char* muxer;
    const char* ext;
    const char* videoEncoder;  // empty: the muxer's default
    const char* audioEncoder;
    const char* wantVideo;     // decoder name, null: audio only
    const char* wantAudio;
    const char* demuxer;
};

class ConvertFormat : public ::testing::TestWithParam<FormatCase> {};

// The source clip is expected to come back as 50 pictures of 160x120 at 25 fps with 2 s of stereo
// 44100 Hz sound. The checks below hold each container to that.
TEST_P(ConvertFormat, WritesPlayableFile)
{
    const FormatCase& c = GetParam();
    const fs::path dir = TestFolder();
    const fs::path src = fixtures::WriteClip(dir / "src.mkv");
    ASSERT_FALSE(src.empty());
    CJobOutput out;
    out.muxer = c.muxer;
    out.extension = Utf8ToWide(c.ext);
    out.video.encoder = c.videoEncoder;
    out.audio.encoder = c.audioEncoder;
    // A null wantVideo marks an audio-only container, so video is switched off rather than left
    // for the muxer to refuse.
    out.video.enabled = c.wantVideo != nullptr;
    out.video.bitrateKbps = 800;
    const fs::path target = dir / (std::string("out.") + c.ext);
    const mediaeng::job::CTranscodeResult r = Convert(SourceOf(src), out, target);
    ASSERT_TRUE(r.ok) << r.error;

    const fixtures::MediaInfo info = fixtures::ReadMedia(target);
    ASSERT_TRUE(info.ok) << info.error;
    // The demuxer is matched as a substring because a format read back can carry a comma-separated
    // list of names, such as "matroska,webm".
    EXPECT_NE(info.format.find(c.demuxer), std::string::npos) << info.format;
    if (c.wantVideo) {
        EXPECT_EQ(info.videoCodec, c.wantVideo);
        EXPECT_EQ(info.width, 160);
        EXPECT_EQ(info.height, 120);
        EXPECT_NEAR(info.fps, 25.0, 0.01);
        EXPECT_EQ(info.frames, 50);
        ASSERT_EQ(info.counters.size(), 50u);
        // Each picture carries its own counter, so 0..49 in order proves that no picture was
        // dropped, doubled or reordered.
        for (int i = 0; i < 50; ++i) ASSERT_EQ(info.counters[i], i) << "frame " << i;
    } else {
        EXPECT_FALSE(info.hasVideo);
    }
    EXPECT_EQ(info.audioCodec, c.wantAudio);
    EXPECT_EQ(info.channels, 2);
    EXPECT_EQ(info.sampleRate, 44100);
    EXPECT_NEAR(info.audioDuration, 2.0, 0.1);  // lossy codecs pad their last frame
    // No hidden working file may be left beside the output once the conversion has succeeded.
    EXPECT_EQ(HiddenFiles(dir), 0);
}

// Each case's extension is distinct, so it serves as the test name without clashes.
INSTANTIATE_TEST_SUITE_P(Formats, ConvertFormat,
    ::testing::Values(FormatCase{"avi", "avi", "mpeg4", "libmp3lame", "mpeg4", "mp3", "avi"},
                      FormatCase{"mp4", "mp4", "", "aac", "h264", "aac", "mp4"},
                      FormatCase{"matroska", "mkv", "libx264", "aac", "h264", "aac", "matroska"},
                      FormatCase{"asf", "wmv", "wmv2", "wmav2", "wmv2", "wmav2", "asf"},
                      FormatCase{"mpeg", "mpg", "mpeg2video", "mp2", "mpeg2video", "mp2", "mpeg"},
                      FormatCase{"flv", "flv", "flv", "libmp3lame", "flv1", "mp3", "flv"},
                      FormatCase{"mp3", "mp3", "", "libmp3lame", nullptr, "mp3", "mp3"},
                      FormatCase{"wav", "wav", "", "pcm_s16le", nullptr, "pcm_s16le", "wav"}),
    [](const ::testing::TestParamInfo<FormatCase>& p) { return std::string(p.param.ext); });

// The parameter is the source container's extension; the trim is checked the same way whatever the
// source container.
class ConvertTrim : public ::testing::TestWithParam<const char*> {};

TEST_P(ConvertTrim, OutputLastsTheRangesWithCounterContinuous)
{
    const fs::path dir = TestFolder();
    fixtures::ClipDesc desc;
    desc.seconds = 4.0;
    // A keyframe every 25 pictures, one a second, puts both range starts (0.4 s and 2.6 s) inside
    // keyframe intervals. The trim must therefore drop the decoded pictures that come before each
    // start.
    desc.gopSize = 25;
    const fs::path src = fixtures::WriteClip(dir / (std::string("src.") + GetParam()), desc);
    CJobSource s = SourceOf(src);
    // 0.4 s to 1.2 s and 2.6 s to 3.0 s: frames 10..29 and 65..74.
    s.ranges = {{4'000'000, 12'000'000}, {26'000'000, 30'000'000}};
    CJobOutput out;
    const fs::path target = dir / "cut.mp4";
    const mediaeng::job::CTranscodeResult r = Convert(s, out, target);
    ASSERT_TRUE(r.ok) << r.error;
    const fixtures::MediaInfo info = fixtures::ReadMedia(target);
    ASSERT_TRUE(info.ok);
    // 20 + 10 pictures make 30, and at 25 fps that is the 1.2 s that the duration checks expect.
    ASSERT_EQ(info.frames, 30);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(info.counters[i], 10 + i) << i;
    for (int i = 0; i < 10; ++i) EXPECT_EQ(info.counters[20 + i], 65 + i) << i;
    EXPECT_NEAR(info.videoDuration, 1.2, 0.001);
    EXPECT_NEAR(info.audioDuration, 1.2, 0.03);  // AAC pads to its frame
}

// The edit step learns the length its pictures' times run over: the kept
// ranges joined, so marks timed from the end of the file end with the output.
TEST(ConvertTrimEdit, EditStepLearnsTheTrimmedLengthBeforeThePictures)
{
    // CProbe records the duration it holds when its first picture arrives, which shows that
    // SetDuration came before any Process call. It also keeps the largest picture time it is
    // given.
    class CProbe final : public mediaeng::job::IFrameEditStage {
    public:
        HRESULT Process(mediaeng::av::FramePtr&, double time) override
        {
            if (pictures++ == 0) durationAtFirst = duration;
            latest = std::max(latest, time);
            return S_OK;
        }
        void OutputFormat(int&, int&, AVPixelFormat&) const override {}
        void SetDuration(double seconds) override { duration = seconds; }
        double duration = -1, durationAtFirst = -1, latest = 0;
        int pictures = 0;
    };
    const fs::path dir = TestFolder();
    fixtures::ClipDesc desc;
    desc.seconds = 4.0;
    const fs::path src = fixtures::WriteClip(dir / "src.mp4", desc);
    for (const bool trimmed : {false, true}) {
        SCOPED_TRACE(trimmed ? "trimmed" : "whole");
        CJobSource s = SourceOf(src);
        if (trimmed) s.ranges = {{4'000'000, 12'000'000}, {26'000'000, 30'000'000}};
        CProbe probe;
        mediaeng::job::CRunControl control;
        const CJobOutput out;
        // An empty progress callback is passed; only the probe's view of the times matters here.
        CFileTranscoder t(s, out, probe, control);
        ASSERT_TRUE(t.Run(dir / (trimmed ? "cut.mp4" : "whole.mp4"), {}).ok);
        const double length = trimmed ? 1.2 : 4.0;
        EXPECT_NEAR(probe.durationAtFirst, length, 0.05);
        // On the trimmed run, the last picture starts one frame (0.04 s) before the end, at 1.16
        // s. That lies between 1.1 and 1.2, which proves that times run over the joined ranges and
        // not the source's own clock.
        EXPECT_LT(probe.latest, length);
        EXPECT_GT(probe.latest, length - 0.1);
    }
}

// Sources whose seeks land on the keyframe after the cut (MPEG, WMV, FLV)
// as well as indexed ones.
INSTANTIATE_TEST_SUITE_P(Sources, ConvertTrim, ::testing::Values("mp4", "mkv", "mpg", "wmv", "flv"),
                         [](const ::testing::TestParamInfo<const char*>& p) { return std::string(p.param); });

// The source is a 2 s mono tone at 48 kHz. Range ends are in 100 ns units, so 1'234'567 is
// 0.1234567 s.
TEST(ConvertTrimAudio, AudioCutToTheSampleInWav)
{
    const fs::path dir = TestFolder();
    const fs::path src = fixtures::WriteAudio(dir / "tone.wav", 2.0, 48000, 1);
    CJobSource s = SourceOf(src);
    s.ranges = {{1'234'567, 5'000'000}, {10'000'000, 10'100'000}};
    CJobOutput out;
    out.muxer = "wav";
    out.extension = L"wav";
    out.video.enabled = false;
    out.audio.sampleRate = 48000;
    out.audio.channels = 1;
    const fs::path target = dir / "cut.wav";
    ASSERT_TRUE(Convert(s, out, target).ok);
    const fixtures::MediaInfo info = fixtures::ReadMedia(target);
    // The first range runs from 0.1234567 × 48000 = 5925.9, counted as sample 5926, up to 0.5 ×
    // 48000 = 24000. The second, 1.00 s to 1.01 s, adds 480 samples, for 18554 samples in all.
    EXPECT_EQ(info.audioSamples, (24000 - 5926) + 480);
}

// The resize field is the text as a user would pick it: a percentage, "W x H", or a name with its
// size in brackets. The width and height fields are what the output must measure.
struct SizeCase {
    const wchar_t* resize;
    int resizeType;
    bool letterbox;
    int width, height;
};

class ConvertSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(ConvertSize, OutputHasTheSize)
{
    const SizeCase& c = GetParam();
    const fs::path dir = TestFolder();
    fixtures::ClipDesc desc;
    desc.seconds = 0.4;
    const fs::path src = fixtures::WriteClip(dir / "src.avi", desc);
    CJobOutput out;
    out.video.resize = c.resize;
    out.video.resizeType = c.resizeType;
    out.video.letterbox = c.letterbox;
    const fs::path target = dir / "sized.mp4";
    ASSERT_TRUE(Convert(SourceOf(src), out, target).ok);
    const fixtures::MediaInfo info = fixtures::ReadMedia(target);
    EXPECT_EQ(info.width, c.width);
    EXPECT_EQ(info.height, c.height);
    ASSERT_FALSE(info.counters.empty());
    if (c.resizeType == mediaeng::job::kResizeStretch) {
        EXPECT_EQ(info.counters[0], 0);  // the whole picture is still there
    }
}

// The size "161x121" comes out as 162x122, since odd sizes are raised to even ones. The two type-2
// cases differ only in letterbox, and only the case with bars fills the asked 320x120.
INSTANTIATE_TEST_SUITE_P(Sizes, ConvertSize,
    ::testing::Values(SizeCase{L"100%", 0, false, 160, 120}, SizeCase{L"50%", 0, false, 80, 60},
                      SizeCase{L"320 x 240", 0, false, 320, 240}, SizeCase{L"VGA (640x480)", 0, false, 640, 480},
                      SizeCase{L"320x120", 2, false, 160, 120}, SizeCase{L"320x120", 2, true, 320, 120},
                      SizeCase{L"320x120", 1, false, 320, 120}, SizeCase{L"320x120", 3, false, 320, 120},
                      SizeCase{L"161x121", 0, false, 162, 122}));

// A zero-byte file, text posing as MP4 and a missing path must each fail with an error text, and
// none of them may leave the target behind.
TEST(ConvertSource, DamagedAndMissingSourcesFailWithAReason)
{
    const fs::path dir = TestFolder();
    const fixtures::FixtureSet set = fixtures::WriteFixtureSet(dir / "src");
    CJobOutput out;
    for (const fs::path& bad : {set.zeroByte, set.textAsMp4, dir / "missing.avi"}) {
        const mediaeng::job::CTranscodeResult r = Convert(SourceOf(bad), out, dir / "out" / "x.mp4");
        EXPECT_FALSE(r.ok) << bad;
        EXPECT_FALSE(r.error.empty());
    }
    EXPECT_FALSE(fs::exists(dir / "out" / "x.mp4"));
    // A cut-off file converts what it holds.
    const mediaeng::job::CTranscodeResult cut = Convert(SourceOf(set.truncated), out, dir / "out" / "cut.mp4");
    EXPECT_TRUE(cut.ok) << cut.error;
}

// "What could be read was converted" is said of a file that is kept, never of
// one that failed after its source broke off.
TEST(ConvertSource, ADamagedSourceIsSaidOfOnlyWhenItsFileIsKept)
{
    mediaeng::av::RouteFfmpegLog();  // as the engine does when it starts
    const fs::path dir = TestFolder();
    const fixtures::FixtureSet set = fixtures::WriteFixtureSet(dir / "src");
    // The damage warning is matched against the engine's own text, so the check follows any change
    // of wording.
    const std::wstring damaged = mediaeng::EngineText(mediaeng::text::kPartDamaged);
    const auto saysDamaged = [&](const mediaeng::job::CTranscodeResult& r) {
        return std::find(r.warnings.begin(), r.warnings.end(), damaged) != r.warnings.end();
    };
    CJobOutput out;
    const mediaeng::job::CTranscodeResult kept = Convert(SourceOf(set.truncated), out, dir / "out" / "kept.mp4");
    ASSERT_TRUE(kept.ok) << kept.error;
    ASSERT_TRUE(saysDamaged(kept)) << "the cut-off source is not seen as damaged";
    // A folder holds the output's name: the file cannot be placed.
    fs::create_directories(dir / "out" / "lost.mp4" / "in the way");
    const mediaeng::job::CTranscodeResult lost = Convert(SourceOf(set.truncated), out, dir / "out" / "lost.mp4");
    ASSERT_FALSE(lost.ok);
    EXPECT_FALSE(lost.error.empty());
    // The same truncated source as above fails here because the file cannot be placed. A failed
    // run must not also report the damage warning.
    EXPECT_FALSE(saysDamaged(lost));
}

TEST(ConvertSource, StillPictureBecomesClip)
{
    const fs::path dir = TestFolder();
    CJobSource s = SourceOf(fixtures::WritePicture(dir / "p.png", 160, 120, 7));
    // A single picture is shown as video for virtualDuration seconds.
    s.virtualVideo = true;
    s.virtualDuration = 1.5;
    CJobOutput out;
    const fs::path target = dir / "p.mp4";
    ASSERT_TRUE(Convert(s, out, target).ok);
    const fixtures::MediaInfo info = fixtures::ReadMedia(target);
    // 1.5 × 25 = 37.5 pictures, which comes out as 38 in the output.
    EXPECT_EQ(info.frames, 38);  // 1.5 s at 25 fps
    // The picture was drawn with counter 7, so the first output picture must show 7.
    EXPECT_EQ(info.counters.at(0), 7);
}

TEST(ConvertStop, StopLeavesNoFile)
{
    const fs::path dir = TestFolder();
    fixtures::ClipDesc desc;
    desc.seconds = 6;
    const fs::path src = fixtures::WriteClip(dir / "src.mkv", desc);
    CJobOutput out;
    mediaeng::job::CPassThroughEdit edit;
    mediaeng::job::CRunControl control;
    CJobSource s = SourceOf(src);
    CFileTranscoder t(s, out, edit, control);
    // The stopped flag makes the callback ask for a stop only once, the first time progress passes
    // a fifth of the run.
    bool stopped = false;
    const mediaeng::job::CTranscodeResult r = t.Run(dir / "out.mp4", [&](double share) {
        if (share > 0.2 && !stopped) {
            stopped = true;
            control.RequestStop();
        }
    });
    // A stopped run reports itself as stopped and not as successful. It leaves neither the target
    // nor a hidden partial file.
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.stopped);
    EXPECT_FALSE(fs::exists(dir / "out.mp4"));
    EXPECT_EQ(HiddenFiles(dir), 0);
}

}  // namespace

namespace {

// Fitting the 160x120 picture into 320x120 keeps its height, and the centred picture leaves a bar
// about 80 pixels wide on each side.
TEST(ConvertSizeBars, BarsTakeTheLitterboxColour)
{
    const fs::path dir = TestFolder();
    fixtures::ClipDesc desc;
    desc.seconds = 0.2;
    const fs::path src = fixtures::WriteClip(dir / "src.mkv", desc);
    CJobOutput out;
    out.video.resize = L"320x120";
    out.video.resizeType = mediaeng::job::kResizeFit;
    out.video.letterbox = true;
    out.video.letterboxColor = 0x0000FF;  // COLORREF red
    const fs::path target = dir / "bars.mp4";
    ASSERT_TRUE(Convert(SourceOf(src), out, target).ok);
    const fixtures::MediaInfo info = fixtures::ReadMedia(target);
    ASSERT_EQ(info.width, 320);
    // firstFrameRgb is row-major with three bytes a pixel, so (row × 320 + column) × 3 addresses a
    // pixel. Row 60, column 20 falls inside the left bar.
    const uint8_t* left = &info.firstFrameRgb[(60 * 320 + 20) * 3];    // in the left bar
    const uint8_t* middle = &info.firstFrameRgb[(10 * 320 + 90) * 3];  // the picture's first column: white or black
    // The limits of 200 and 60 leave room for lossy coding while still requiring a clear red.
    EXPECT_GT(left[0], 200);
    EXPECT_LT(left[1], 60);
    EXPECT_LT(left[2], 60);
    // The red and blue channels agree within 30, so the picture is white, black or grey and the
    // bar colour has not spilled into it.
    EXPECT_NEAR(middle[0], middle[2], 30);  // grey, not red
}

}  // namespace
