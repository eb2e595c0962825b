// Media as users bring it, beyond the project's small clips: keyframes far
// apart, cut-off files, and headers whose facts are absurd.
#include "../job/RecordingHandler.h"
#include "ProbeFacts.h"
#include "fixtures/PlaybackTestSupport.h"
#include "engine/MediaSourceGraph.h"
#include "fixtures/MediaFixtures.h"
#include "fixtures/TestEnvironment.h"
#include "mediaeng/job/run/BatchRunner.h"
#include "platform/ClassRegistry.h"
#include "platform/PathText.h"
#include "platform/TextConv.h"
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <numeric>
#include <unistd.h>
extern "C" {
#include <libavformat/avformat.h>

using mediaeng::playback::CPlaybackInput;
using mediaeng::playback::ReadPictureAt;
}

namespace fs = std::filesystem;

namespace {

fs::path RealWorldDir()
{
    const char* dir = std::getenv("KM_TEST_DIR");
    const fs::path d = fs::path(dir ? dir : "/tmp") / "realworld";
    fs::create_directories(d);
    return d;
}

using probetest::Opened;

Opened Open(const fs::path& path)
{
    Opened o;
    EXPECT_EQ(CoCreate(CLSID_MediaSource, o.source), S_OK);
    o.source->SetValue(L"FileName", CVariant(WideFromPath(path)));
    auto graph = o.source.As<IMediaSourceGraph>();
    o.hr = graph->Open(nullptr);
    BSTR text = nullptr;
    graph->GetLastError(&text);
    o.error = BstrToWString(text);
    SysFreeString(text);
    return o;
}

using probetest::Fact;

// A time limit no machine reaches while it works.
constexpr DWORD kNoTimeLimitMs = 3'600'000;

// Seconds between the video keyframes of a file (its own check that the
// fixture is what it claims).
std::vector<double> KeyframeTimes(const fs::path& file)
{
    std::vector<double> times;
    AVFormatContext* ctx = nullptr;
    if (avformat_open_input(&ctx, file.c_str(), nullptr, nullptr) < 0) return times;
    AVPacket* pkt = av_packet_alloc();
    const int video = av_find_best_stream(ctx, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    while (av_read_frame(ctx, pkt) >= 0) {
        if (pkt->stream_index == video && (pkt->flags & AV_PKT_FLAG_KEY))
            times.push_back(pkt->pts * av_q2d(ctx->streams[video]->time_base));
        av_packet_unref(pkt);
    }
    av_packet_free(&pkt);
    avformat_close_input(&ctx);
    return times;
}

struct SparseCase {
    const char* name;
    int keyframeSeconds;
    bool audio;
};
constexpr SparseCase kSparse[] = {
    {"k20a.mp4", 20, true},   // the case the old end check refused
    {"k20v.mp4", 20, false},
    {"k10a.mkv", 10, true},
    {"k10v.mkv", 10, false},
};

// 1080p is slow to encode: fixtures::WriteClip makes each clip once for the
// whole run (each test runs in a process of its own) and copies it here.
fs::path SparseClip(const SparseCase& c)
{
    return fixtures::WriteSparseKeyframeClip(RealWorldDir() / c.name, c.keyframeSeconds, c.audio);
}

const std::map<std::string, fs::path>& SparseClips()
{
    static const std::map<std::string, fs::path> clips = [] {
        std::map<std::string, fs::path> m;
        for (const SparseCase& c : kSparse) m[c.name] = SparseClip(c);
        return m;
    }();
    return clips;
}

}  // namespace

TEST(SparseKeyframes, ClipsOpenWithTheirFullDurationAndPreviewNearTheEnd)
{
    for (const SparseCase& c : kSparse) {
        SCOPED_TRACE(c.name);
        const fs::path clip = SparseClips().at(c.name);
        ASSERT_FALSE(clip.empty());
        const std::vector<double> keys = KeyframeTimes(clip);
        ASSERT_GE(keys.size(), 2u);
        EXPECT_LE(keys.size(), size_t(fixtures::kSparseClipSeconds / c.keyframeSeconds) + 1);  // really that sparse
        EXPECT_NEAR(keys[1] - keys[0], c.keyframeSeconds, 0.01);

        Opened o = Open(clip);
        ASSERT_EQ(o.hr, S_OK) << WideToUtf8(o.error);
        EXPECT_NEAR(Fact(o.source.Get(), L"DurationByS").AsDouble(), fixtures::kSparseClipSeconds, 1.1);
        EXPECT_EQ(Fact(o.source.Get(), L"Width").AsInt(), 1920);
        EXPECT_EQ(Fact(o.source.Get(), L"Height").AsInt(), 1080);

        // The preview's still picture 3.5 s before the end: far from any
        // keyframe. Decoding up to it takes what the machine takes; the
        // picture is judged, not the time.
        pbtest::CStillPicture still;
        pbtest::ReadStill(clip, REFERENCE_TIME((fixtures::kSparseClipSeconds - 3.5) * pbtest::kSecond), still,
                          kNoTimeLimitMs);
        ASSERT_EQ(still.hr, S_OK) << WideToUtf8(still.error);
        EXPECT_EQ(pbtest::CounterOfDib(still.format, still.data), int(fixtures::kSparseClipSeconds - 3.5));
    }
}

TEST(SparseKeyframes, ClipConvertsWhole)
{
    const fs::path clip = SparseClips().at("k20a.mp4");
    ASSERT_FALSE(clip.empty());
    mediaeng::job::CJobSettings settings;
    mediaeng::job::CJobSource source;
    source.path = Utf8ToWide(clip.string());
    source.duration = fixtures::kSparseClipSeconds;
    settings.sources = {source};
    settings.output.naming.destinationFolder = Utf8ToWide((RealWorldDir() / "out").string());
    settings.output.video.resize = L"320 x 180";
    jobtest::CRecordingHandler handler;
    mediaeng::job::CBatchRunner runner;
    ASSERT_EQ(runner.Start(settings, &handler), S_OK);
    ASSERT_EQ(runner.Wait(240000), S_OK);
    EXPECT_EQ(runner.Result(), S_OK);
    const fixtures::MediaInfo out = fixtures::ReadMedia(RealWorldDir() / "out" / "k20a.mp4");
    ASSERT_TRUE(out.ok) << out.error;
    EXPECT_EQ(out.frames, int(fixtures::kSparseClipSeconds));
    ASSERT_FALSE(out.counters.empty());
    EXPECT_EQ(out.counters.back(), int(fixtures::kSparseClipSeconds) - 1);
    EXPECT_NEAR(out.audioDuration, fixtures::kSparseClipSeconds, 0.2);
}

// The same clips cut off: an MKV's start decodes, so it opens, whatever its
// keyframes; an MP4 whose index came last lost it with its end.
TEST(SparseKeyframes, CutOffCopiesOpenWhenTheyKeepTheirIndex)
{
    for (const SparseCase& c : kSparse) {
        const bool opens = fs::path(c.name).extension() == ".mkv";
        SCOPED_TRACE(c.name);
        const fs::path clip = SparseClips().at(c.name);
        ASSERT_FALSE(clip.empty());
        const fs::path cut = RealWorldDir() / (std::string("cut-") + c.name);
        for (double keep : {0.5, 0.7}) {
            fs::copy_file(clip, cut, fs::copy_options::overwrite_existing);
            fs::resize_file(cut, uintmax_t(double(fs::file_size(clip)) * keep));
            Opened o = Open(cut);
            EXPECT_EQ(o.hr == S_OK, opens) << keep << ": " << WideToUtf8(o.error);
            EXPECT_EQ(o.error.empty(), opens);
        }
    }
}

// A clip cut off in every container opens when its start decodes; an MP4
// whose index came last has lost it with its end and stays refused.
TEST(CutOffFiles, OpenInEveryContainerThatKeepsItsStart)
{
    struct Case {
        const char* ext;
        bool opens;
        std::vector<double> kept;  // fractions of the bytes kept
    } cases[] = {
        {"mp4", false, {0.3, 0.5, 0.7, 0.9, 0.99}}, {"mov", false, {0.3, 0.5, 0.7, 0.9, 0.99}},
        {"avi", true, {0.3, 0.5, 0.7, 0.9, 0.99}},  {"mkv", true, {0.3, 0.5, 0.7}},
        {"flv", true, {0.3, 0.5, 0.7}},
    };
    for (const Case& c : cases) {
        fixtures::ClipDesc desc;
        desc.seconds = 4;
        const fs::path whole = fixtures::WriteClip(RealWorldDir() / (std::string("whole.") + c.ext), desc);
        ASSERT_FALSE(whole.empty());
        EXPECT_EQ(Open(whole).hr, S_OK) << c.ext;
        const fs::path cut = RealWorldDir() / (std::string("cut.") + c.ext);
        for (double keep : c.kept) {
            fs::copy_file(whole, cut, fs::copy_options::overwrite_existing);
            fs::resize_file(cut, uintmax_t(double(fs::file_size(whole)) * keep));
            const Opened o = Open(cut);
            EXPECT_EQ(o.hr == S_OK, c.opens) << c.ext << " " << keep << ": " << WideToUtf8(o.error);
        }
    }
    const fs::path wav = fixtures::WriteAudio(RealWorldDir() / "whole.wav", 4);
    EXPECT_EQ(Open(wav).hr, S_OK);
    fs::resize_file(wav, fs::file_size(wav) * 9 / 10);
    EXPECT_EQ(Open(wav).hr, S_OK);
}

namespace {

// A 5 s recording cut off after half its bytes, as a camera whose battery
// died leaves it.
fs::path CutRecording(const fs::path& file, bool faststart)
{
    fixtures::ClipDesc desc;
    desc.seconds = 5;
    desc.faststart = faststart;
    if (fixtures::WriteClip(file, desc).empty()) return {};
    fs::resize_file(file, fs::file_size(file) / 2);
    return file;
}

double EarlySeconds(const std::wstring& text)
{
    const size_t at = text.find(L"source ends early at ");
    return at == std::wstring::npos ? -1 : std::stod(text.substr(at + 21));
}

}  // namespace

// An MKV and an MP4 with its index at the front, cut in half: both open, and
// a run converts what they hold, says where each ends and counts both as
// shorter than their source, with no error.
TEST(CutOffRecordings, ConvertWhatTheyHoldAndCountAsShorter)
{
    const fs::path dir = RealWorldDir() / "recordings";
    fs::remove_all(dir);
    const std::vector<fs::path> cuts = {CutRecording(dir / "battery.mkv", false), CutRecording(dir / "copy.mp4", true)};
    mediaeng::job::CJobSettings settings;
    for (const fs::path& cut : cuts) {
        ASSERT_FALSE(cut.empty());
        Opened o = Open(cut);
        ASSERT_EQ(o.hr, S_OK) << cut.filename() << ": " << WideToUtf8(o.error);
        mediaeng::job::CJobSource source;
        source.path = Utf8ToWide(cut.string());
        source.duration = Fact(o.source.Get(), L"DurationByS").AsDouble();
        settings.sources.push_back(source);
    }
    settings.output.naming.destinationFolder = Utf8ToWide((dir / "out").string());
    settings.output.muxer = "matroska";
    settings.output.extension = L"mkv";
    jobtest::CRecordingHandler handler;
    mediaeng::job::CBatchRunner runner;
    ASSERT_EQ(runner.Start(settings, &handler), S_OK);
    ASSERT_EQ(runner.Wait(240000), S_OK);
    EXPECT_EQ(runner.Result(), S_FALSE);  // written, but shorter than their sources
    EXPECT_EQ(handler.Count(MSGF_ERROR), 0);
    int shortened = -1;
    for (const jobtest::CRecordingHandler::Event& e : handler.Events())
        if (e.id == MSGE_RUN_SHORTENED) shortened = int(e.value);
    EXPECT_EQ(shortened, 2);
    for (const fs::path& cut : cuts) {
        SCOPED_TRACE(cut.filename().string());
        const fixtures::MediaInfo readable = fixtures::ReadMedia(cut);  // what FFmpeg itself decodes of it
        ASSERT_TRUE(readable.ok) << readable.error;
        double said = -1;
        for (const jobtest::CRecordingHandler::Line& l : handler.Lines())
            if ((l.flags & MSGF_WARNING) && l.text.find(Utf8ToWide(cut.filename().string())) != std::wstring::npos)
                said = EarlySeconds(l.text);
        EXPECT_NEAR(said, readable.videoDuration, 0.5);
        const fixtures::MediaInfo out = fixtures::ReadMedia(dir / "out" / (cut.stem().string() + ".mkv"));
        ASSERT_TRUE(out.ok) << out.error;
        EXPECT_NEAR(out.frames, readable.frames, 3);
        ASSERT_FALSE(out.counters.empty());
        EXPECT_EQ(out.counters.front(), 0);
        EXPECT_GT(out.videoDuration, 1.5);
        EXPECT_LT(out.videoDuration, 4.0);
    }
}

// Cut before its first picture (an MP4 that keeps its index but none of its
// media) or before its index (an MP4 whose index came last): refused, each
// with its reason.
TEST(CutOffRecordings, WithoutAReadableStartStayRefused)
{
    const fs::path dir = RealWorldDir() / "no-start";
    fixtures::ClipDesc desc;
    desc.seconds = 5;
    desc.faststart = true;
    const fs::path header = fixtures::WriteClip(dir / "header.mp4", desc);
    ASSERT_FALSE(header.empty());
    std::ifstream in(header, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    const size_t media = bytes.find("mdat");
    ASSERT_NE(media, std::string::npos);
    fs::resize_file(header, media + 4 + 16);  // the index and a few bytes of the first packet
    const Opened cut = Open(header);
    EXPECT_LT(cut.hr, 0);
    EXPECT_NE(cut.error.find(L"is damaged"), std::wstring::npos) << WideToUtf8(cut.error);

    const fs::path noIndex = CutRecording(dir / "index-last.mp4", false);
    ASSERT_FALSE(noIndex.empty());
    const Opened lost = Open(noIndex);
    EXPECT_LT(lost.hr, 0);
    EXPECT_FALSE(lost.error.empty());
}

namespace {

// Changes the four bytes after the first occurrence of tag + offset.
bool PatchAfter(const fs::path& file, const char* tag, size_t offset, uint32_t value)
{
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    const size_t at = bytes.find(tag);
    if (at == std::string::npos || at + offset + 4 > bytes.size()) return false;
    char le[4] = {char(value), char(value >> 8), char(value >> 16), char(value >> 24)};
    f.clear();
    f.seekp(std::streamoff(at + offset));
    f.write(le, 4);
    return bool(f);
}

// The facts a source gives its callers: never negative or wrapped.
void ExpectSaneFacts(const Opened& o)
{
    if (FAILED(o.hr)) {
        EXPECT_FALSE(o.error.empty());
        return;
    }
    IEngineNode* s = o.source.Get();
    const double seconds = Fact(s, L"DurationByS").AsDouble();
    EXPECT_GE(seconds, 0);
    EXPECT_LE(seconds, 1e6);
    CVariant stream = Fact(s, L"StreamDuration");
    if (stream.vt != VT_EMPTY) {
        EXPECT_GE(stream.AsDouble(), 0);
    }
    REFERENCE_TIME duration = -1;
    ASSERT_EQ(o.source.As<IMediaSourceGraph>()->GetDuration(&duration), S_OK);
    EXPECT_GE(duration, 0);
    EXPECT_LE(duration, REFERENCE_TIME(1e13));
    if (Fact(s, L"Width").vt != VT_EMPTY) {
        EXPECT_GT(Fact(s, L"DisplayWidth").AsInt(), 0);
        EXPECT_LE(Fact(s, L"DisplayWidth").AsInt(), 65536 * 100);
        EXPECT_GT(Fact(s, L"AspectRatio").AsDouble(), 0);
    }
}

}  // namespace

// An AVI stream header claiming 0xFFFFFFFF frames of 0x7FFFFFFF s each (about
// 9.2e18 s), and an MP4 whose pixels are 2147483646 times wider than tall.
TEST(AbsurdHeaders, AreRefusedOrOpenWithFactsThatCanBeTrusted)
{
    fixtures::ClipDesc desc;
    desc.audio = false;
    desc.seconds = 1;
    const fs::path avi = fixtures::WriteClip(RealWorldDir() / "long.avi", desc);
    ASSERT_FALSE(avi.empty());
    // strh after its tag and size: fccType, fccHandler, flags, priority and
    // language, initial frames, then scale (+28 from the tag), rate (+32),
    // start and length (+40).
    ASSERT_TRUE(PatchAfter(avi, "strh", 28, 0x7FFFFFFF));
    ASSERT_TRUE(PatchAfter(avi, "strh", 32, 1));
    ASSERT_TRUE(PatchAfter(avi, "strh", 40, 0xFFFFFFFF));
    ExpectSaneFacts(Open(avi));

    const fs::path mp4 = fixtures::WriteClip(RealWorldDir() / "wide.mp4", desc);
    ASSERT_FALSE(mp4.empty());
    // pasp box: size, "pasp", hSpacing, vSpacing (big-endian).
    std::fstream f(mp4, std::ios::in | std::ios::out | std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    size_t at = bytes.find("pasp");
    if (at == std::string::npos) GTEST_SKIP() << "the muxer wrote no pixel aspect box";
    const char wide[8] = {0x7F, char(0xFF), char(0xFF), char(0xFE), 0, 0, 0, 1};
    f.clear();
    f.seekp(std::streamoff(at + 4));
    f.write(wide, 8);
    f.close();
    Opened o = Open(mp4);
    ExpectSaneFacts(o);
    if (SUCCEEDED(o.hr)) {
        EXPECT_NEAR(Fact(o.source.Get(), L"AspectRatio").AsDouble(), 160.0 / 120.0, 0.01);
    }
}

// Times that headers make absurd reach the preview and the conversion as
// well: each ends with pictures or with an error, and no time wraps on its
// way to an integer. Cases: frames 2^31 s apart, and a rate of 2^31 frames
// a second.
TEST(AbsurdHeaders, PreviewAndConvertWithoutWrappingTheirTimes)
{
    struct Case {
        const char* name;
        uint32_t scale, rate;
    } cases[] = {{"slow.avi", 0x7FFFFFFF, 1}, {"fast.avi", 1, 0x7FFFFFFF}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fixtures::ClipDesc desc;
        desc.audio = false;
        desc.seconds = 1;
        const fs::path avi = fixtures::WriteClip(RealWorldDir() / c.name, desc);
        ASSERT_FALSE(avi.empty());
        ASSERT_TRUE(PatchAfter(avi, "strh", 28, c.scale));
        ASSERT_TRUE(PatchAfter(avi, "strh", 32, c.rate));

        for (double seconds : {0.0, 0.5, 1e9}) {
            pbtest::CStillPicture still;
            pbtest::ReadStill(avi, REFERENCE_TIME(seconds * pbtest::kSecond), still);
            if (FAILED(still.hr)) {
                EXPECT_FALSE(still.error.empty());
            }
        }

        mediaeng::job::CJobSettings settings;
        mediaeng::job::CJobSource source;
        source.path = Utf8ToWide(avi.string());
        settings.sources = {source};
        settings.output.naming.destinationFolder = Utf8ToWide((RealWorldDir() / "absurd-out").string());
        jobtest::CRecordingHandler handler;
        mediaeng::job::CBatchRunner runner;
        ASSERT_EQ(runner.Start(settings, &handler), S_OK);
        ASSERT_EQ(runner.Wait(240000), S_OK);
    }
}

namespace {

struct RateHeaderCase {
    const char* name;
    uint32_t scale, rate;  // of the AVI's video stream header: pictures last scale/rate seconds
    bool audio;
};

std::ostream& operator<<(std::ostream& os, const RateHeaderCase& c) { return os << c.name; }

class AbsurdRateHeaders : public ::testing::TestWithParam<RateHeaderCase> {};

}  // namespace

// A 25 fps clip whose header states an absurd rate (its clock ticks once a
// picture at that rate), converted at "same as source": the output runs at a
// rate video has, shows every picture once and keeps the sound, and the run
// ends.
TEST_P(AbsurdRateHeaders, ConvertAtARateVideoHas)
{
    const RateHeaderCase& c = GetParam();
    const fs::path dir = RealWorldDir() / (std::string("rate-") + c.name);
    fs::remove_all(dir);
    fixtures::ClipDesc desc;
    desc.audio = c.audio;
    desc.seconds = 1;
    const fs::path avi = fixtures::WriteClip(dir / "clip.avi", desc);
    ASSERT_FALSE(avi.empty());
    ASSERT_TRUE(PatchAfter(avi, "strh", 28, c.scale));
    ASSERT_TRUE(PatchAfter(avi, "strh", 32, c.rate));

    mediaeng::job::CJobSettings settings;
    mediaeng::job::CJobSource source;
    source.path = Utf8ToWide(avi.string());
    settings.sources = {source};
    settings.output.naming.destinationFolder = Utf8ToWide((dir / "out").string());
    jobtest::CRecordingHandler handler;
    mediaeng::job::CBatchRunner runner;
    ASSERT_EQ(runner.Start(settings, &handler), S_OK);
    ASSERT_EQ(runner.Wait(240000), S_OK);
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(dir / "out")) files.push_back(e.path());
    ASSERT_EQ(files.size(), 1u);
    const fixtures::MediaInfo m = fixtures::ReadMedia(files.front());
    ASSERT_TRUE(m.ok) << m.error;
    ASSERT_TRUE(m.hasVideo);
    EXPECT_GE(m.fps, 1.0);
    EXPECT_LE(m.fps, 60.0);
    // Each of the 25 pictures once, in order, over the clip's second: none
    // repeated into centuries or squeezed into one frame.
    std::vector<int> want(25);
    std::iota(want.begin(), want.end(), 0);
    std::vector<int> shown = m.counters;
    while (shown.size() > 1 && shown[0] == shown[1]) shown.erase(shown.begin());  // a first picture held over a lead of sound
    EXPECT_EQ(shown, want);
    EXPECT_NEAR(m.videoDuration, 1.0, 0.05);
    if (c.audio) {
        EXPECT_NEAR(m.audioDuration, 1.0, 0.1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Headers, AbsurdRateHeaders,
    ::testing::Values(RateHeaderCase{"OnePictureIn68Years", 0x7FFFFFFF, 1, false},
                      RateHeaderCase{"OnePictureIn68YearsWithSound", 0x7FFFFFFF, 1, true},
                      RateHeaderCase{"OnePictureIn1000s", 1000, 1, true},
                      RateHeaderCase{"FiveHundredASecond", 1, 500, true}),
    [](const ::testing::TestParamInfo<RateHeaderCase>& info) { return std::string(info.param.name); });
