// Sources whose clocks run as phones, cameras and cutters write them, on
// every route: each output shows every picture of its source once and in
// order (burnt-in counters), its sound stays with its pictures, it lasts as
// long as the content it holds, and the log says what became of the rest.
#include "JobTestUtil.h"
#include "RecordingHandler.h"
#include "fixtures/ClockDamageFixtures.h"
#include "fixtures/CutSourceFixtures.h"
#include "fixtures/DvdFixture.h"
#include "mediaeng/dvd/DvdDisc.h"
#include "fixtures/IrregularSourceFixtures.h"
#include "fixtures/SeamSyncFixtures.h"
#include "mediaeng/av/AvHandles.h"
#include "mediaeng/job/settings/JobOperations.h"
extern "C" {
#include <libavformat/avformat.h>
}
#include <cmath>
#include <functional>
#include <limits>
#include <numeric>

namespace irregular {

using namespace jobtest;

enum class Route { Transcode, ToMp3, SplitByTime, SplitByCount, Join, Copy };

constexpr double kUnchecked = std::numeric_limits<double>::quiet_NaN();

struct IrregularCase {
    const char* name;
    std::function<fs::path(const fs::path& dir)> source;
    Route route;
    double trimStart = 0, trimEnd = 0;  // seconds; an end of 0 keeps the whole source
    int firstPicture = 0;  // the counter of the first picture kept
    int pictures = 0;      // the source pictures the outputs show in all, in order from it (0: none checked)
    double length = 0;     // the outputs' length in all, seconds
    double soundLength = 0;  // the outputs' sound in all, seconds (0: as long as the pictures)
    int pulseFps = 0;      // the source's rate when its tone pulses line up with its pictures (0: not checked)
    const wchar_t* said = nullptr;  // words of the warning the log holds
    double pictureLead = kUnchecked;  // seconds each output's pictures start after its sound
    const wchar_t* refused = nullptr;  // words of the refusal: no output is kept
    // A cutter's copy shows its first picture up to half a frame off its
    // sound: each burst keeps the source's own offset from its picture.
    bool offsetAsInSource = false;
};

std::ostream& operator<<(std::ostream& os, const IrregularCase& c) { return os << c.name; }

bool Said(const std::vector<CRecordingHandler::Line>& lines, const wchar_t* words)
{
    for (const auto& l : lines)
        if (l.text.find(words) != std::wstring::npos) return true;
    return false;
}

std::string Log(const std::vector<CRecordingHandler::Line>& lines)
{
    std::string all;
    for (const auto& l : lines) all += WideToUtf8(l.text) + "\n";
    return all;
}

mediaeng::job::CJobSettings SettingsFor(const IrregularCase& c, const fs::path& src, const fs::path& out)
{
    mediaeng::job::CJobSettings s;
    s.output.naming.destinationFolder = Utf8ToWide(out.string());
    mediaeng::job::CJobSource source = SourceOf(src);
    if (c.trimEnd > 0) source.ranges = {{std::llround(c.trimStart * 1e7), std::llround(c.trimEnd * 1e7)}};
    s.sources = {source};
    switch (c.route) {
    case Route::Transcode: break;
    case Route::ToMp3:
        s.output.muxer = "mp3";
        s.output.extension = L"mp3";
        s.output.video.enabled = false;
        break;
    case Route::SplitByTime: s.operations.split = {true, mediaeng::job::kSplitByTime, 2, 1, 700, 0, true}; break;
    case Route::SplitByCount: s.operations.split = {true, mediaeng::job::kSplitByCount, 2, 10, 700, 0, false}; break;
    case Route::Copy: s.operations.streamCopy = true; break;
    case Route::Join:
        s.operations.join.use = true;
        s.sources.push_back(source);  // the source twice: the seam lies where it ends
        break;
    }
    return s;
}

// The counters shown, the first picture's repeats before it (a late first
// picture covers the start) taken as one.
std::vector<int> Distinct(std::vector<int> counters)
{
    while (counters.size() > 1 && counters[0] == counters[1]) counters.erase(counters.begin());
    return counters;
}

// How many seconds after a file's sound its pictures start, by the times of
// their first packets; NaN when it lacks either.
double PictureLead(const fs::path& file)
{
    AVFormatContext* raw = nullptr;
    if (avformat_open_input(&raw, file.c_str(), nullptr, nullptr) < 0) return kUnchecked;
    mediaeng::av::InputPtr in(raw);
    if (avformat_find_stream_info(in.get(), nullptr) < 0) return kUnchecked;
    double pictures = kUnchecked, sound = kUnchecked;
    for (unsigned i = 0; i < in->nb_streams; ++i) {
        const AVStream* st = in->streams[i];
        if (st->start_time == AV_NOPTS_VALUE) continue;
        const double start = double(st->start_time) * av_q2d(st->time_base);
        if (st->codecpar->codec_type == AVMEDIA_TYPE_VIDEO) pictures = start;
        if (st->codecpar->codec_type == AVMEDIA_TYPE_AUDIO) sound = start;
    }
    return pictures - sound;
}

class IrregularSourceRoutes : public ::testing::TestWithParam<IrregularCase> {};

TEST_P(IrregularSourceRoutes, OutputsHoldTheContentAsItRuns)
{
    const IrregularCase& c = GetParam();
    const fs::path dir = TestFolder();
    const fs::path src = c.source(dir);
    ASSERT_FALSE(src.empty()) << "fixture not written";
    CRecordingHandler handler;
    if (c.refused) {
        EXPECT_NE(RunBatch(SettingsFor(c, src, dir / "out"), handler), S_OK);
        EXPECT_TRUE(Said(handler.Lines(), c.refused)) << Log(handler.Lines());
        EXPECT_TRUE(FilesIn(dir / "out").empty());
        EXPECT_EQ(HiddenFiles(dir / "out"), 0);
        return;
    }
    // A warning about the source leaves the run not wholly successful.
    EXPECT_EQ(RunBatch(SettingsFor(c, src, dir / "out"), handler), c.said ? S_FALSE : S_OK) << Log(handler.Lines());
    const std::vector<fs::path> files = FilesIn(dir / "out");
    ASSERT_FALSE(files.empty()) << Log(handler.Lines());
    EXPECT_EQ(HiddenFiles(dir / "out"), 0);

    double sourceOffset = 0;
    if (c.offsetAsInSource) {
        const std::vector<fixtures::PulseOffset> own = fixtures::PulseOffsets(src, c.pulseFps);
        ASSERT_FALSE(own.empty());
        sourceOffset = std::abs(own.front().offset);
    }
    std::vector<int> shown;
    bool heldPart = false;
    double length = 0, sound = 0;
    double peak = -std::numeric_limits<double>::infinity();  // dB of the loudest output
    for (const fs::path& f : files) {
        const fixtures::MediaInfo m = fixtures::ReadMedia(f);
        ASSERT_TRUE(m.ok) << f << ": " << m.error;
        std::vector<int> part = c.route == Route::Join ? m.counters : Distinct(m.counters);
        // A part of the sound before the first picture holds that picture,
        // as the whole output does there: it is shown once.
        const bool held = c.route != Route::Join && part.size() == 1;
        if (heldPart && !part.empty() && !shown.empty() && part.front() == shown.back()) part.erase(part.begin());
        heldPart = held;
        shown.insert(shown.end(), part.begin(), part.end());
        length += m.hasVideo ? m.videoDuration : m.audioDuration;
        sound += m.audioDuration;
        peak = std::fmax(peak, fixtures::PeakLevelDb(f));
        if (!std::isnan(c.pictureLead)) {
            EXPECT_NEAR(PictureLead(f), c.pictureLead, 0.05) << f;
        }
        if (c.pulseFps > 0) {
            for (const fixtures::PulseOffset& p : fixtures::PulseOffsets(f, c.pulseFps))
                EXPECT_LE(std::abs(p.offset), sourceOffset + 0.010) << f << " burst at " << p.pulse;
        }
    }
    // The tone of every channel comes through the mix, whatever the channels
    // (a part may hold only the silence after the sound ended).
    EXPECT_GT(peak, -30.0);
    if (c.pictures > 0) {
        // Every picture once, in order; a join shows its source twice.
        std::vector<int> want;
        for (int copy = 0; copy < (c.route == Route::Join ? 2 : 1); ++copy)
            for (int i = 0; i < c.pictures; ++i) want.push_back(c.firstPicture + i);
        EXPECT_EQ(c.route == Route::Join ? Distinct(shown) : shown, want);
    }
    EXPECT_NEAR(length, c.length, 0.1);
    // Each part's sound ends on a whole frame of its encoder.
    EXPECT_NEAR(sound, c.soundLength > 0 ? c.soundLength : c.length, std::max(0.1, 0.04 * double(files.size())));
    if (c.said) {
        EXPECT_TRUE(Said(handler.Lines(), c.said)) << Log(handler.Lines());
    }
    EXPECT_FALSE(Said(handler.Lines(), L"ends early")) << Log(handler.Lines());
}

fs::path Jitter(const fs::path& d) { return fixtures::WriteJitterClip(d); }
fs::path LatePicture(const fs::path& d) { return fixtures::WriteLatePictureClip(d, 2.0); }
fs::path Jump300(const fs::path& d) { return fixtures::WriteClockJumpTs(d, 300.0); }
fs::path Jump13h(const fs::path& d) { return fixtures::WriteClockJumpTs(d, 13 * 3600.0); }
fs::path Sixteen(const fs::path& d) { return fixtures::WriteManyChannelClip(d); }
fs::path SixteenOgg(const fs::path& d) { return fixtures::WriteManyChannelOpus(d / "sixteen.ogg", 16, 3.0); }
fs::path SixteenMka(const fs::path& d) { return fixtures::WriteManyChannelOpus(d / "sixteen.mka", 16, 3.0); }
fs::path Inflated(const fs::path& d) { return fixtures::WriteInflatedLengthTs(d); }
fs::path Unlengthed(const fs::path& d) { return fixtures::WriteUnlengthedAvi(d); }
fs::path Wrapping(const fs::path& d) { return fixtures::WriteWrappingTs(d); }
fs::path SoundFirst(const fs::path& d) { return fixtures::WriteSoundFirstClip(d); }
fs::path EditList(const fs::path& d) { return fixtures::WriteEditListInsideGop(d); }
fs::path PhoneCut(const fs::path& d) { return fixtures::WritePhoneCut(d); }
fs::path DiscTitle(const fs::path& d) { return fixtures::WriteDvdTitleOfCounterClip(d); }

INSTANTIATE_TEST_SUITE_P(
    Sources, IrregularSourceRoutes,
    ::testing::Values(
        // Pictures up to 2.4 ms off a 30 fps grid each keep their own frame.
        IrregularCase{"JitterTranscoded", Jitter, Route::Transcode, 0, 0, 0, fixtures::kJitterFrames, 2.0, 0, 30},
        IrregularCase{"JitterSplitByTime", Jitter, Route::SplitByTime, 0, 0, 0, fixtures::kJitterFrames, 2.0, 0, 30},
        IrregularCase{"JitterSplitByCount", Jitter, Route::SplitByCount, 0, 0, 0, fixtures::kJitterFrames, 2.0, 0, 30},
        IrregularCase{"JitterTrimmed", Jitter, Route::Transcode, 0.5, 1.5, 15, 30, 1.0, 0, 0},
        // Sound that plays before the first picture is content: the first picture covers it.
        // A range the content does not reach is refused in words, on every route that converts.
        IrregularCase{"JitterTrimmedPastTheEnd", Jitter, Route::Transcode, 3.0, 4.0, 0, 0, 0, 0, 0, nullptr, kUnchecked,
                      L"would hold nothing of 3.00 s to 4.00 s"},
        IrregularCase{"JitterJoinedPastTheEnd", Jitter, Route::Join, 3.0, 4.0, 0, 0, 0, 0, 0, nullptr, kUnchecked,
                      L"would hold nothing of 3.00 s to 4.00 s"},
        IrregularCase{"InflatedLengthTrimmedPastTheContent", Inflated, Route::Transcode, 10.0, 20.0, 0, 0, 0, 0, 0, nullptr,
                      kUnchecked, L"would hold nothing of 10.00 s to 20.00 s"},
        IrregularCase{"PictureTwoSecondsAfterSound", LatePicture, Route::Transcode, 0, 0, 0, 50, 4.0},
        // Copied, the sound keeps its place before the pictures, all of it.
        IrregularCase{"PictureTwoSecondsAfterSoundCopied", LatePicture, Route::Copy, 0, 0, 0, 50, 2.0, 2.0, 0, nullptr, 2.0},
        // A clock that jumps forward and stays: the gap is cut, not filled, and said.
        IrregularCase{"ClockJump300sTranscoded", Jump300, Route::Transcode, 0, 0, 0, 50, 2.0, 0, 25, L"gap was cut"},
        IrregularCase{"ClockJump300sToMp3", Jump300, Route::ToMp3, 0, 0, 0, 0, 2.0, 0, 0, L"gap was cut"},
        IrregularCase{"ClockJump300sJoined", Jump300, Route::Join, 0, 0, 0, 50, 4.0, 0, 25, L"gap was cut"},
        IrregularCase{"ClockJump300sSplitByCount", Jump300, Route::SplitByCount, 0, 0, 0, 50, 2.0, 0, 25, L"gap was cut"},
        IrregularCase{"ClockJump300sTrimmedPastTheGap", Jump300, Route::Transcode, 1.2, 1.8, 30, 15, 0.6, 0, 25, L"gap was cut"},
        IrregularCase{"ClockJump300sTrimmedAcrossTheGap", Jump300, Route::Transcode, 0.6, 1.6, 15, 25, 1.0, 0, 25, L"gap was cut"},
        IrregularCase{"ClockJump13hTrimmedPastTheGap", Jump13h, Route::Transcode, 1.2, 1.8, 30, 15, 0.6, 0, 25, L"gap was cut"},
        IrregularCase{"ClockJump300sTrimmedPastTheGapJoined", Jump300, Route::Join, 1.2, 1.8, 30, 15, 1.2, 0, 25, L"gap was cut"},
        // A trim of a cut copy is on its content's clock: zero is the first
        // picture its edit list shows (38 of the clip, 2 of the phone's).
        IrregularCase{"EditListTrimmed", EditList, Route::Transcode, 1.0, 3.0, 63, 50, 2.0, 0, 25, nullptr, kUnchecked, nullptr, true},
        IrregularCase{"EditListTrimmedJoined", EditList, Route::Join, 1.0, 3.0, 63, 50, 4.0, 0, 25, nullptr, kUnchecked, nullptr, true},
        IrregularCase{"PhoneCutTrimmed", PhoneCut, Route::Transcode, 1.0, 2.0, 32, 30, 1.0, 0, 30, nullptr, kUnchecked, nullptr, true},
        // A disc title's clock is made continuous as it is read; its trims are on it.
        IrregularCase{"DiscTitleTranscoded", DiscTitle, Route::Transcode, 0, 0, 0, 75, 3.0, 0, 25},
        IrregularCase{"DiscTitleTrimmed", DiscTitle, Route::Transcode, 1.0, 2.0, 25, 25, 1.0, 0, 25},
        IrregularCase{"DiscTitleSplitByTime", DiscTitle, Route::SplitByTime, 0, 0, 0, 75, 3.0, 0, 25},
        IrregularCase{"PhoneCutTrimmedFromZero", PhoneCut, Route::Transcode, 0.0, 2.0, 2, 60, 2.0, 0, 30, nullptr, kUnchecked, nullptr, true},
        // Parts of the sound before the first picture keep it, each burst with its picture at every seam.
        IrregularCase{"PictureOneSecondAfterSoundTranscoded", SoundFirst, Route::Transcode, 0, 0, 0, 75, 4.0, 0, 25},
        IrregularCase{"PictureOneSecondAfterSoundSplitByTime", SoundFirst, Route::SplitByTime, 0, 0, 0, 75, 4.0, 0, 25},
        IrregularCase{"PictureOneSecondAfterSoundSplitByCount", SoundFirst, Route::SplitByCount, 0, 0, 0, 75, 4.0, 0, 25},
        IrregularCase{"PictureTwoSecondsAfterSoundSplitByTime", LatePicture, Route::SplitByTime, 0, 0, 0, 50, 4.0},
        IrregularCase{"PictureTwoSecondsAfterSoundSplitByCount", LatePicture, Route::SplitByCount, 0, 0, 0, 50, 4.0},
        IrregularCase{"ClockJump13hTranscoded", Jump13h, Route::Transcode, 0, 0, 0, 50, 2.0, 0, 25, L"gap was cut"},
        // Sound of more channels than MP4's AAC or MP3 holds is mixed down.
        IrregularCase{"SixteenChannelsMkvTranscoded", Sixteen, Route::Transcode, 0, 0, 0, 50, 2.0},
        IrregularCase{"SixteenChannelsMkvToMp3", Sixteen, Route::ToMp3, 0, 0, 0, 0, 2.0},
        IrregularCase{"SixteenChannelsOggToMp3", SixteenOgg, Route::ToMp3, 0, 0, 0, 0, 3.0},
        IrregularCase{"SixteenChannelsOggTrimmed", SixteenOgg, Route::ToMp3, 0.5, 2.0, 0, 0, 1.5},
        IrregularCase{"SixteenChannelsMkaToMp3", SixteenMka, Route::ToMp3, 0, 0, 0, 0, 3.0},
        // A damaged stamp that makes the file claim 605 s: the picture it
        // marks is left out, nothing is padded past the content's 5 s, and
        // the parts are planned on the content's length.
        IrregularCase{"InflatedLengthTranscoded", Inflated, Route::Transcode, 0, 0, 0, 0, 5.0, 0, 25, L"clock jumps far past its end"},
        IrregularCase{"InflatedLengthSplitByTime", Inflated, Route::SplitByTime, 0, 0, 0, 0, 5.0, 0, 25, L"clock jumps far past its end"},
        IrregularCase{"InflatedLengthSplitByCount", Inflated, Route::SplitByCount, 0, 0, 0, 0, 5.0, 0, 25, L"clock jumps far past its end"},
        // No length in the headers: the content read is the length.
        IrregularCase{"UnlengthedAviTranscoded", Unlengthed, Route::Transcode, 0, 0, 0, 125, 5.0, 0, 25},
        IrregularCase{"UnlengthedAviSplitByTime", Unlengthed, Route::SplitByTime, 0, 0, 0, 125, 5.0, 0, 25},
        IrregularCase{"UnlengthedAviSplitByCount", Unlengthed, Route::SplitByCount, 0, 0, 0, 125, 5.0, 0, 25},
        // A clock that wraps past 2^33 ticks runs on: no gap, no padding.
        IrregularCase{"WrappingTsTranscoded", Wrapping, Route::Transcode, 0, 0, 0, 100, 4.0, 0, 25},
        IrregularCase{"WrappingTsCopied", Wrapping, Route::Copy, 0, 0, 0, 100, 4.0, 0, 25},
        IrregularCase{"WrappingTsSplitByTime", Wrapping, Route::SplitByTime, 0, 0, 0, 100, 4.0, 0, 25}),
    [](const ::testing::TestParamInfo<IrregularCase>& info) { return std::string(info.param.name); });

}  // namespace irregular
