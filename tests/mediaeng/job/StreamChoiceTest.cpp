// Which sound track a file converts with, and what the log says of the
// streams an output leaves out: the track the file marks as default is the
// one players pick, so it is the one converted, copied, joined and previewed
// unless the user picks another; subtitles, the other tracks and a cover the
// output cannot hold are named once, with why.
#include "JobTestUtil.h"
#include "fixtures/StreamChoiceFixtures.h"
#include "mediaeng/av/AvHandles.h"
#include "mediaeng/job/routes/JoinRunner.h"
#include "mediaeng/job/routes/StreamCopy.h"
#include "mediaeng/playback/PlaybackDemuxer.h"
#include "mediaeng/probe/MediaProbe.h"
#include <gtest/gtest.h>

namespace streamchoicetest {

namespace fs = std::filesystem;
using namespace mediaeng::job;
using fixtures::StreamLayout;

enum class ERoute { Transcode, Copy, Join };

struct Case {
    const char* name;
    const char* source;  // extension of the source
    StreamLayout layout;
    ERoute route;
    const char* muxer;   // of a transcode or join: "mp4" or "matroska"
    bool sound;          // the profile keeps sound
    int keptRate;        // the sound the output holds (0: none)
    std::vector<const char*> said;     // each in the output's warnings
    std::vector<const char*> notSaid;  // none of these in them
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

std::string Joined(const std::vector<std::wstring>& lines)
{
    std::string all;
    for (const std::wstring& l : lines) all += WideToUtf8(l) + "\n";
    return all;
}

int Count(const std::string& text, const std::string& part)
{
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

class StreamChoice : public ::testing::TestWithParam<Case> {};

TEST_P(StreamChoice, KeepsTheFilesTrackAndNamesWhatItLeavesOut)
{
    const Case& c = GetParam();
    const fs::path dir = jobtest::TestFolder();
    std::string error;
    const fs::path clip = fixtures::WriteStreamChoiceClip(dir / (std::string("clip.") + c.source), c.layout, &error);
    ASSERT_FALSE(clip.empty()) << error;

    CJobSource src;
    src.path = Utf8ToWide(clip.string());
    src.audioStream = 0;  // as a file is added: the first of its numbered tracks
    CJobOutput out;
    out.muxer = c.muxer;
    out.audio.enabled = c.sound;
    out.audio.encoder = "aac";  // FFmpeg's own Vorbis encoder takes stereo only
    out.audio.channels = 0;  // the source's, so the track shows
    out.audio.sampleRate = 0;
    CRunControl control;
    const std::string ext = c.route == ERoute::Copy ? std::string(".") + c.source
                            : std::string(c.muxer) == "mp4" ? ".mp4" : ".mkv";
    const fs::path target = dir / ("out" + ext);
    CTranscodeResult r;
    switch (c.route) {
    case ERoute::Transcode: {
        CPassThroughEdit edit;
        r = CFileTranscoder(src, out, edit, control).Run(target, {});
        break;
    }
    case ERoute::Copy: r = CStreamCopy(control).Run({src}, target); break;
    case ERoute::Join: {
        CJoinRunner join(out, CJoinSettings{}, control, [] { return std::make_unique<CPassThroughEdit>(); });
        r = join.Run({src, src}, target);
        break;
    }
    }
    ASSERT_TRUE(r.ok) << r.error;
    const fixtures::MediaInfo info = fixtures::ReadMedia(target);
    ASSERT_TRUE(info.ok) << info.error;
    EXPECT_EQ(info.hasAudio ? info.sampleRate : 0, c.keptRate);
    ASSERT_FALSE(info.counters.empty());
    EXPECT_EQ(info.counters.front(), 0);

    const std::string log = Joined(r.warnings);
    EXPECT_LE(Count(log, "The output leaves out"), 1) << log;  // once a file
    for (const char* part : c.said) EXPECT_NE(log.find(part), std::string::npos) << part << " not in:\n" << log;
    for (const char* part : c.notSaid) EXPECT_EQ(log.find(part), std::string::npos) << part << " in:\n" << log;
}

constexpr StreamLayout kDefaultSecond{true, false, false};
constexpr StreamLayout kDefaultFirst{false, false, false};
constexpr StreamLayout kSubtitles{false, true, false};
constexpr StreamLayout kCover{false, false, true};

const char* const kDefaultKept = "sound track 2 (AAC, fre): an output keeps one sound track, track 1, the one the file "
                                 "marks as its default";

INSTANTIATE_TEST_SUITE_P(
    Layouts, StreamChoice,
    ::testing::Values(
        Case{"DefaultOnSecondTranscoded", "mkv", kDefaultSecond, ERoute::Transcode, "mp4", true,
             fixtures::kDefaultTrackRate, {kDefaultKept}, {"subtitles", "cover"}},
        Case{"DefaultOnSecondCopied", "mp4", kDefaultSecond, ERoute::Copy, "", true, fixtures::kDefaultTrackRate,
             {kDefaultKept}, {}},
        Case{"DefaultOnSecondJoined", "mp4", kDefaultSecond, ERoute::Join, "mp4", true, fixtures::kDefaultTrackRate,
             {kDefaultKept}, {}},
        Case{"DefaultOnFirstKeepsTheFirst", "mkv", kDefaultFirst, ERoute::Transcode, "mp4", true,
             fixtures::kPlainTrackRate, {"sound track 2 (AAC, eng)", "track 1, the file's first"}, {"default"}},
        Case{"SoundTurnedOffIsNotNamed", "mkv", kDefaultSecond, ERoute::Transcode, "mp4", false, 0, {},
             {"sound", "The output leaves out"}},
        Case{"SubtitlesCopied", "mkv", kSubtitles, ERoute::Copy, "", true, fixtures::kPlainTrackRate,
             {"the subtitles (", "eng): subtitles are not converted", "sound track 2"}, {}},
        Case{"SubtitlesTranscoded", "mp4", kSubtitles, ERoute::Transcode, "mp4", true, fixtures::kPlainTrackRate,
             {"subtitles are not converted"}, {}},
        Case{"CoverTheFormatCannotHold", "mkv", kCover, ERoute::Transcode, "matroska", true,
             fixtures::kPlainTrackRate, {"the cover picture: the output's format holds none"}, {}},
        Case{"CoverCarriedIsNotNamed", "mkv", kCover, ERoute::Transcode, "mp4", true, fixtures::kPlainTrackRate, {},
             {"cover"}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// A song with a cover sent to a video profile: the output holds its sound and
// the cover as the file's cover, and the log says so rather than "Saved" alone.
TEST(StreamChoiceSong, VideoProfileSaysWhatItMakesOfASongWithACover)
{
    const fs::path dir = jobtest::TestFolder();
    std::string error;
    const fs::path song = fixtures::WriteSongWithCover(dir / "song.mp3", &error);
    ASSERT_FALSE(song.empty()) << error;
    for (const char* muxer : {"mp4", "matroska"}) {
        SCOPED_TRACE(muxer);
        CJobSource src;
        src.path = Utf8ToWide(song.string());
        CJobOutput out;  // a video profile
        out.muxer = muxer;
        out.audio.encoder = "aac";
        CPassThroughEdit edit;
        CRunControl control;
        const fs::path target = dir / (std::string("video.") + muxer);
        const CTranscodeResult r = CFileTranscoder(src, out, edit, control).Run(target, {});
        ASSERT_TRUE(r.ok) << r.error;
        const fixtures::MediaInfo info = fixtures::ReadMedia(target);
        ASSERT_TRUE(info.ok) << info.error;
        EXPECT_TRUE(info.hasAudio);
        const bool kept = std::string(muxer) == "mp4";
        EXPECT_EQ(info.hasCover, kept);
        const std::string log = Joined(r.warnings);
        EXPECT_EQ(Count(log, "holds no video, only sound and a cover picture"), 1) << log;
        EXPECT_NE(log.find(kept ? "with the picture as its cover" : "the sound only"), std::string::npos) << log;
    }
}

// The facts a user sees and the preview list the tracks in the same order:
// the file's default first.
TEST(StreamChoiceProbe, ListsAndPlaysTheDefaultTrackFirst)
{
    const fs::path dir = jobtest::TestFolder();
    for (const char* ext : {"mkv", "mp4"}) {
        std::string error;
        const fs::path clip = fixtures::WriteStreamChoiceClip(dir / (std::string("clip.") + ext), kDefaultSecond, &error);
        ASSERT_FALSE(clip.empty()) << error;
        AVFormatContext* raw = nullptr;
        ASSERT_GE(avformat_open_input(&raw, clip.c_str(), nullptr, nullptr), 0);
        mediaeng::av::InputPtr ctx(raw);
        ASSERT_GE(avformat_find_stream_info(ctx.get(), nullptr), 0);
        mediaeng::ProbeResult facts;
        ASSERT_TRUE(mediaeng::ProbeStreams(ctx.get(), facts));
        ASSERT_EQ(facts.audio.size(), 2u) << ext;
        EXPECT_EQ(facts.audio[0].sampleRate, fixtures::kDefaultTrackRate) << ext;
        EXPECT_EQ(facts.audio[1].sampleRate, fixtures::kPlainTrackRate) << ext;

        mediaeng::playback::CPlaybackInput input;
        input.url = clip.string();
        input.audioStream = 0;
        mediaeng::playback::CPlaybackDemuxer demuxer;
        std::wstring why;
        ASSERT_EQ(demuxer.Open(input, true, &why), S_OK) << WideToUtf8(why);
        ASSERT_TRUE(demuxer.HasAudio());
        EXPECT_EQ(demuxer.AudioCodec()->sample_rate, fixtures::kDefaultTrackRate) << ext;
    }
}

}  // namespace streamchoicetest
