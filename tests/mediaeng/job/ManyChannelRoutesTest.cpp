// Sound of any number of channels, named or not, is mixed down to what the
// output holds on every route: the run succeeds, nothing is refused and the
// tone of every channel is heard in the mix.
#include "JobTestUtil.h"
#include "RecordingHandler.h"
#include "fixtures/ChannelFixtures.h"
#include "fixtures/IrregularSourceFixtures.h"
#include <functional>

namespace manychannels {

using namespace jobtest;

enum class Route { ToMp4, ToMp3, ToWav, Join, SplitByTime };

struct ChannelCase {
    const char* name;
    std::function<fs::path(const fs::path& dir)> source;
    Route route;
    double length;   // the sound of the outputs in all, seconds
    int channels;    // the channels of each output
    double quietest = -30.0;  // the least peak level the mix may have, dBFS
};

std::ostream& operator<<(std::ostream& os, const ChannelCase& c) { return os << c.name; }

std::string Log(const std::vector<CRecordingHandler::Line>& lines)
{
    std::string all;
    for (const auto& l : lines) all += WideToUtf8(l.text) + "\n";
    return all;
}

mediaeng::job::CJobSettings SettingsFor(const ChannelCase& c, const fs::path& src, const fs::path& out)
{
    mediaeng::job::CJobSettings s;
    s.output.naming.destinationFolder = Utf8ToWide(out.string());
    s.sources = {SourceOf(src)};
    s.output.video.enabled = false;
    switch (c.route) {
    case Route::ToMp4: s.output.muxer = "mp4"; s.output.extension = L"m4a"; break;
    case Route::ToMp3: s.output.muxer = "mp3"; s.output.extension = L"mp3"; break;
    case Route::ToWav: s.output.muxer = "wav"; s.output.extension = L"wav"; break;
    case Route::Join:
        s.output.muxer = "mp3";
        s.output.extension = L"mp3";
        s.operations.join.use = true;
        s.sources.push_back(s.sources.front());
        break;
    case Route::SplitByTime:
        s.output.muxer = "mp3";
        s.output.extension = L"mp3";
        s.operations.split = {true, mediaeng::job::kSplitByTime, 1, 1, 700, 0, true};
        break;
    }
    return s;
}

class ManyChannelRoutes : public ::testing::TestWithParam<ChannelCase> {};

TEST_P(ManyChannelRoutes, SoundIsMixedToWhatTheOutputHolds)
{
    const ChannelCase& c = GetParam();
    const fs::path dir = TestFolder();
    const fs::path src = c.source(dir);
    ASSERT_FALSE(src.empty()) << "fixture not written";
    CRecordingHandler handler;
    EXPECT_EQ(RunBatch(SettingsFor(c, src, dir / "out"), handler), S_OK) << Log(handler.Lines());
    const std::vector<fs::path> files = FilesIn(dir / "out");
    ASSERT_FALSE(files.empty()) << Log(handler.Lines());
    EXPECT_EQ(HiddenFiles(dir / "out"), 0);
    double length = 0;
    for (const fs::path& f : files) {
        const fixtures::MediaInfo m = fixtures::ReadMedia(f);
        ASSERT_TRUE(m.ok) << f << ": " << m.error;
        EXPECT_EQ(m.channels, c.channels) << f;
        length += m.audioDuration;
        // The tone the source's channels carry comes through the mix.
        EXPECT_GT(fixtures::PeakLevelDb(f), c.quietest) << f;
    }
    EXPECT_NEAR(length, c.length, 0.1);
}

fs::path Opus(const fs::path& d, int channels, const char* ext)
{
    return fixtures::WriteManyChannelOpus(d / (std::to_string(channels) + ext), channels, 2.0);
}

// PCM whose channels have no named places, as a recorder of many
// microphones or a damaged stream gives them.
fs::path Pcm(const fs::path& d, int channels)
{
    return fixtures::WriteAudio(d / (std::to_string(channels) + ".wav"), 2.0, 48000, channels);
}

// The tone on the last of a source's channels alone: a mix that drops any
// channel leaves silence.
fs::path LastChannel(const fs::path& d, int channels)
{
    return fixtures::WriteLoneToneWav(d / ("last" + std::to_string(channels) + ".wav"), channels, channels - 1, 2.0);
}

INSTANTIATE_TEST_SUITE_P(
    Counts, ManyChannelRoutes,
    ::testing::Values(
        ChannelCase{"Opus24ToMp4", [](const fs::path& d) { return Opus(d, 24, ".mka"); }, Route::ToMp4, 2.0, 2},
        ChannelCase{"Opus24ToMp3", [](const fs::path& d) { return Opus(d, 24, ".ogg"); }, Route::ToMp3, 2.0, 2},
        ChannelCase{"Opus32ToMp3", [](const fs::path& d) { return Opus(d, 32, ".ogg"); }, Route::ToMp3, 2.0, 2},
        ChannelCase{"Opus32ToMp4", [](const fs::path& d) { return Opus(d, 32, ".mka"); }, Route::ToMp4, 2.0, 2},
        ChannelCase{"Opus40Joined", [](const fs::path& d) { return Opus(d, 40, ".mka"); }, Route::Join, 4.0, 2},
        ChannelCase{"Pcm40ToMp3", [](const fs::path& d) { return Pcm(d, 40); }, Route::ToMp3, 2.0, 2},
        ChannelCase{"Pcm40ToMp4", [](const fs::path& d) { return Pcm(d, 40); }, Route::ToMp4, 2.0, 2},
        ChannelCase{"Pcm40ToWav", [](const fs::path& d) { return Pcm(d, 40); }, Route::ToWav, 2.0, 2},
        ChannelCase{"Pcm40SplitByTime", [](const fs::path& d) { return Pcm(d, 40); }, Route::SplitByTime, 2.0, 2},
        ChannelCase{"Pcm64ToMp3", [](const fs::path& d) { return Pcm(d, 64); }, Route::ToMp3, 2.0, 2},
        ChannelCase{"Pcm12ToMp4", [](const fs::path& d) { return Pcm(d, 12); }, Route::ToMp4, 2.0, 2},
        // One channel of many, mixed into the rest's silence: heard, if quieter.
        ChannelCase{"LastOf24ToMp3", [](const fs::path& d) { return LastChannel(d, 24); }, Route::ToMp3, 2.0, 2, -60},
        ChannelCase{"LastOf16ToMp4", [](const fs::path& d) { return LastChannel(d, 16); }, Route::ToMp4, 2.0, 2, -60},
        ChannelCase{"LastOf40ToWav", [](const fs::path& d) { return LastChannel(d, 40); }, Route::ToWav, 2.0, 2, -60}),
    [](const ::testing::TestParamInfo<ChannelCase>& info) { return std::string(info.param.name); });

}  // namespace manychannels
