// Splits, joins, slideshows, stream copies and DVD titles through the batch
// runner, outputs probed with libavformat.
#include "JobTestUtil.h"
#include "RecordingHandler.h"
#include "fixtures/DvdFixture.h"
#include "mediaeng/dvd/DvdDisc.h"
#include "mediaeng/job/run/BatchRunner.h"
#include "mediaeng/job/story/JobMessages.h"
#include "mediaeng/job/routes/SplitPlan.h"
#include "platform/TextConv.h"
extern "C" {
#include <libavformat/avformat.h>
}
#include <cmath>
#include <chrono>
#include <cstring>
#include <thread>

namespace {

using namespace jobtest;

// Settings that only name the destination folder. Each test then adds its sources and operations,
// and several tests reuse one settings object, pointing it at a new folder before each run so that
// each run's files can be counted apart.
mediaeng::job::CJobSettings OutputTo(const fs::path& out)
{
    mediaeng::job::CJobSettings s;
    s.output.naming.destinationFolder = Utf8ToWide(out.string());
    return s;
}

// A short clip at 10 pictures a second with a keyframe interval of 10 pictures, which is one
// second. firstCounter is the number drawn on its first picture, so joined clips can carry one
// count: a 1 s clip from 0 and one from 10 read 0 to 19 once joined.
fixtures::ClipDesc SmallClip(double seconds, int firstCounter = 0)
{
    fixtures::ClipDesc c;
    c.seconds = seconds;
    c.fpsNum = 10;
    c.gopSize = 10;
    c.firstCounter = firstCounter;
    return c;
}

// PlanSplit turns split settings and a duration into [start, end) parts in seconds. By time, a 3 s
// step over 10 s gives 0–3, 3–6, 6–9 and a 1 s tail that is kept only with keepLast. By count, the
// stretch from the start to the end is shared evenly: start 4 over 10 s in two parts gives (10 −
// 4) / 2 = 3 s each, so 4–7 and 7–10. A start past the end gives no parts.
TEST(SplitPlan, PartsByTimeAndCount)
{
    struct Case {
        int type, step, count, start;
        bool keepLast;
        double duration;
        std::vector<std::pair<double, double>> parts;
    } cases[] = {
        {mediaeng::job::kSplitByTime, 3, 0, 0, true, 10, {{0, 3}, {3, 6}, {6, 9}, {9, 10}}},
        {mediaeng::job::kSplitByTime, 3, 0, 0, false, 10, {{0, 3}, {3, 6}, {6, 9}}},
        {mediaeng::job::kSplitByTime, 3, 0, 0, false, 9.02, {{0, 3}, {3, 6}, {6, 9}}},  // a rounding tail is no part
        {mediaeng::job::kSplitByTime, 10, 0, 0, false, 4, {{0, 4}}},  // shorter than a step: kept whole
        {mediaeng::job::kSplitByTime, 4, 0, 2, true, 10, {{2, 6}, {6, 10}}},
        {mediaeng::job::kSplitByCount, 0, 3, 0, false, 9, {{0, 3}, {3, 6}, {6, 9}}},
        {mediaeng::job::kSplitByCount, 0, 2, 4, false, 10, {{4, 7}, {7, 10}}},
        {mediaeng::job::kSplitByCount, 0, 2, 12, false, 10, {}},  // the start is past the end
    };
    // Each case builds fresh settings with use on, so no field carries over from one case to the
    // next. Bounds are doubles and are compared to within 1e-9.
    for (const Case& c : cases) {
        mediaeng::job::CSplitSettings s;
        s.use = true;
        s.type = c.type;
        s.stepSeconds = c.step;
        s.count = c.count;
        s.startSeconds = c.start;
        s.keepLast = c.keepLast;
        const auto parts = mediaeng::job::PlanSplit(s, c.duration);
        ASSERT_EQ(parts.size(), c.parts.size()) << "type " << c.type << " duration " << c.duration;
        for (size_t i = 0; i < parts.size(); ++i) {
            EXPECT_NEAR(parts[i].start, c.parts[i].first, 1e-9);
            EXPECT_NEAR(parts[i].end, c.parts[i].second, 1e-9);
        }
    }
}

// A 10 s clip cut every 3 s gives three 3 s parts, and with keepLast a fourth part holding the
// last second.
TEST(Split, ByTimeWithAndWithoutTheShortLastPart)
{
    const fs::path dir = TestFolder();
    const fs::path clip = fixtures::WriteClip(dir / "clip.mp4", SmallClip(10));
    for (bool keepLast : {true, false}) {
        const fs::path out = dir / (keepLast ? "with" : "without");
        mediaeng::job::CJobSettings s = OutputTo(out);
        s.sources = {SourceOf(clip)};
        s.operations.split = {true, mediaeng::job::kSplitByTime, 2, 3, 700, 0, keepLast};
        // Numbering from 1 names the parts clip_01 onward, where the stream copy split further on
        // starts at clip_00.
        s.output.naming.numericStart = 1;
        CRecordingHandler handler;
        EXPECT_EQ(RunBatch(s, handler), S_OK);
        const auto files = FilesIn(out);
        // Without keepLast the last second is dropped, not added to the third part, since that
        // part is still checked as 3 s below.
        ASSERT_EQ(files.size(), keepLast ? 4u : 3u);
        EXPECT_EQ(files[0].filename(), "clip_01.mp4");  // the numeric variable names the parts
        EXPECT_EQ(files[2].filename(), "clip_03.mp4");
        // Each part must start on the picture after the previous part's last. At 10 pictures a
        // second the first part reads 0 to 29, so the second must begin at 30, and so on.
        int nextCounter = 0;
        for (size_t i = 0; i < files.size(); ++i) {
            const fixtures::MediaInfo info = fixtures::ReadMedia(files[i]);
            ASSERT_TRUE(info.ok) << info.error;
            // Index 3 exists only with keepLast and is the 1 s tail; every other part is a full 3
            // s step.
            EXPECT_NEAR(info.videoDuration, i == 3 ? 1.0 : 3.0, 0.11) << files[i];
            EXPECT_NEAR(info.audioDuration, info.videoDuration, 0.1) << files[i];
            ASSERT_FALSE(info.counters.empty());
            EXPECT_EQ(info.counters.front(), nextCounter) << files[i];  // no frame lost or repeated between parts
            nextCounter = info.counters.back() + 1;
        }
        EXPECT_EQ(handler.Count(MSGF_FILE_DONE), int(files.size()));
        // last starts at 0 and follows each MSGE_FILE_POS value through all the parts. After the
        // loop it must equal kProgressScale, so the run ends with a full bar.
        DWORD last = 0;
        for (const auto& e : handler.Events()) {
            if (e.id != MSGE_FILE_POS) continue;
            EXPECT_GE(e.value, last);  // the bar never goes back between parts
            last = e.value;
        }
        EXPECT_EQ(last, mediaeng::job::kProgressScale);
        // No hidden files may remain in the output folder once the run is over.
        EXPECT_EQ(HiddenFiles(out), 0);
    }
}

// Three parts by count of a 10 s clip come to 10 / 3 ≈ 3.33 s each, and their lengths must add
// back up to 10 s within 0.15 s.
TEST(Split, IntoThreeEqualParts)
{
    const fs::path dir = TestFolder();
    const fs::path clip = fixtures::WriteClip(dir / "clip.mp4", SmallClip(10));
    mediaeng::job::CJobSettings s = OutputTo(dir / "out");
    s.sources = {SourceOf(clip, 10.0)};
    s.operations.split = {true, mediaeng::job::kSplitByCount, 3, 10, 700, 0, false};
    CRecordingHandler handler;
    EXPECT_EQ(RunBatch(s, handler), S_OK);
    const auto files = FilesIn(dir / "out");
    ASSERT_EQ(files.size(), 3u);
    double total = 0;
    for (const fs::path& f : files) {
        const fixtures::MediaInfo info = fixtures::ReadMedia(f);
        EXPECT_NEAR(info.videoDuration, 10.0 / 3, 0.15) << f;
        total += info.videoDuration;
    }
    EXPECT_NEAR(total, 10.0, 0.15);
}

TEST(Split, BySizeGivesPartsUnderTheLimit)
{
    const fs::path dir = TestFolder();
    const fs::path tone = fixtures::WriteAudio(dir / "tone.wav", 10.0);  // 1.76 MB of PCM
    mediaeng::job::CJobSettings s = OutputTo(dir / "out");
    s.output.muxer = "wav";
    s.output.extension = L"wav";
    s.output.video.enabled = false;
    s.output.audio.encoder = "pcm_s16le";
    s.output.audio.sampleRate = 44100;
    s.sources = {SourceOf(tone)};
    s.operations.split = {true, mediaeng::job::kSplitBySize, 2, 10, 1, 0, false};
    CRecordingHandler handler;
    EXPECT_EQ(RunBatch(s, handler), S_OK);
    const auto files = FilesIn(dir / "out");
    ASSERT_EQ(files.size(), 2u);
    double total = 0;
    for (const fs::path& f : files) {
        EXPECT_LE(fs::file_size(f), 1000000u) << f;
        total += fixtures::ReadMedia(f).audioDuration;
    }
    EXPECT_NEAR(total, 10.0, 0.05);  // nothing lost between parts
}

// Three clips are joined: a is 1 s from counter 0, b is 1.5 s from 10, and c is 1 s from 25 at
// twice the size. That gives 10 + 15 + 10 = 35 pictures counting 0 to 34 without a gap, 3.5 s
// long. The output takes the first source's name and its 160-pixel width.
TEST(Join, ThreeClipsMakeOneWithAContinuousCounter)
{
    const fs::path dir = TestFolder();
    fixtures::ClipDesc big = SmallClip(1, 25);
    big.width = 320;
    big.height = 240;  // a source of another size is fitted to the first's
    const std::vector<fs::path> clips = {fixtures::WriteClip(dir / "a.mp4", SmallClip(1, 0)),
                                         fixtures::WriteClip(dir / "b.mkv", SmallClip(1.5, 10)),
                                         fixtures::WriteClip(dir / "c.mp4", big)};
    mediaeng::job::CJobSettings s = OutputTo(dir / "out");
    for (const fs::path& c : clips) s.sources.push_back(SourceOf(c));
    s.operations.join.use = true;
    CRecordingHandler handler;
    EXPECT_EQ(RunBatch(s, handler), S_OK);
    const auto files = FilesIn(dir / "out");
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].filename(), "a.mp4");
    const fixtures::MediaInfo info = fixtures::ReadMedia(files[0]);
    ASSERT_TRUE(info.ok) << info.error;
    EXPECT_EQ(info.width, 160);
    EXPECT_NEAR(info.videoDuration, 3.5, 0.11);
    EXPECT_NEAR(info.audioDuration, info.videoDuration, 0.06);  // in step at the end, so at every seam
    ASSERT_EQ(info.counters.size(), 35u);
    for (int i = 0; i < 35; ++i) EXPECT_EQ(info.counters[i], i) << "frame " << i;
}

// The middle clip has no sound, yet the joined sound must still last the full 3 s. Its second is
// kept as sound time, so c's sound lines up with c's pictures, and the pictures still read 0 to
// 29.
TEST(Join, ClipWithoutSoundKeepsTheSeamsInStep)
{
    const fs::path dir = TestFolder();
    fixtures::ClipDesc mute = SmallClip(1, 10);
    mute.audio = false;
    mediaeng::job::CJobSettings s = OutputTo(dir / "out");
    s.sources = {SourceOf(fixtures::WriteClip(dir / "a.mp4", SmallClip(1, 0))),
                 SourceOf(fixtures::WriteClip(dir / "b.mp4", mute)),
                 SourceOf(fixtures::WriteClip(dir / "c.mp4", SmallClip(1, 20)))};
    s.operations.join.use = true;
    CRecordingHandler handler;
    EXPECT_EQ(RunBatch(s, handler), S_OK);
    const fixtures::MediaInfo info = fixtures::ReadMedia(dir / "out" / "a.mp4");
    EXPECT_NEAR(info.videoDuration, 3.0, 0.11);
    EXPECT_NEAR(info.audioDuration, 3.0, 0.06);
    ASSERT_EQ(info.counters.size(), 30u);
    EXPECT_EQ(info.counters.back(), 29);
}

// Joined into WAV at 22050 Hz: a is 1 s of 44100 Hz stereo and b is 1.5 s of 22050 Hz mono. Both
// come out at the one output rate, and the whole lasts 1 + 1.5 = 2.5 s within 10 ms.
TEST(Join, SoundOnlySourcesIntoASoundFormat)
{
    const fs::path dir = TestFolder();
    mediaeng::job::CJobSettings s = OutputTo(dir / "out");
    s.output.muxer = "wav";
    s.output.extension = L"wav";
    s.output.video.enabled = false;
    s.output.audio.encoder = "pcm_s16le";
    s.output.audio.sampleRate = 22050;
    s.sources = {SourceOf(fixtures::WriteAudio(dir / "a.wav", 1.0, 44100, 2)),
                 SourceOf(fixtures::WriteAudio(dir / "b.wav", 1.5, 22050, 1))};  // another rate and layout
    s.operations.join.use = true;
    CRecordingHandler handler;
    EXPECT_EQ(RunBatch(s, handler), S_OK);
    const fixtures::MediaInfo info = fixtures::ReadMedia(dir / "out" / "a.wav");
    ASSERT_TRUE(info.ok) << info.error;
    EXPECT_EQ(info.sampleRate, 22050);
    EXPECT_NEAR(info.audioDuration, 2.5, 0.01);
}

// Ranges are in 100 ns units (1e7 a second), so this asks for 5 s to 6 s of a 1 s clip. The run
// returns S_FALSE, reports exactly one error, and leaves the output folder absent or empty.
TEST(StreamCopy, RangeBeyondTheEndIsAnErrorAndLeavesNoFile)
{
    const fs::path dir = TestFolder();
    mediaeng::job::CJobSettings s = OutputTo(dir / "out");
    s.operations.streamCopy = true;
    mediaeng::job::CJobSource src = SourceOf(fixtures::WriteClip(dir / "clip.mp4", SmallClip(1)));
    src.ranges = {{int64_t(5e7), int64_t(6e7)}};
    s.sources = {src};
    CRecordingHandler handler;
    EXPECT_EQ(RunBatch(s, handler), S_FALSE);
    EXPECT_EQ(handler.Count(MSGF_ERROR), 1);
    EXPECT_TRUE(!fs::exists(dir / "out") || FilesIn(dir / "out").empty());
}

TEST(Join, StopLeavesNoFile)
{
    const fs::path dir = TestFolder();
    mediaeng::job::CJobSettings s = OutputTo(dir / "out");
    for (const char* name : {"a.mp4", "b.mp4", "c.mp4"}) s.sources.push_back(SourceOf(fixtures::WriteClip(dir / name, SmallClip(3))));
    s.operations.join.use = true;
    CRecordingHandler handler;
    // The runner is driven directly with Start and Wait, so Stop can be called from the handler
    // while the run is going.
    mediaeng::job::CBatchRunner runner;
    // Stopped from the run's first step of progress, which comes once the
    // first source is in: the join is under way with its output begun and
    // two sources to go, however fast the machine.
    bool stopped = false;
    // stopped makes Stop happen only once, on the first position event above zero; later events
    // return at once.
    handler.OnEvent([&](const CRecordingHandler::Event& e) {
        if (e.id != MSGE_FILE_POS || e.value == 0 || stopped) return;
        stopped = true;
        runner.Stop();
    });
    ASSERT_EQ(runner.Start(s, &handler), S_OK);
    ASSERT_EQ(runner.Wait(600000), S_OK);
    EXPECT_TRUE(stopped);
    // A stopped run reports E_ABORT, and the output begun for the join must not remain in the
    // folder.
    EXPECT_EQ(runner.Result(), E_ABORT);
    EXPECT_TRUE(!fs::exists(dir / "out") || FilesIn(dir / "out").empty());
}

// A stream copy cut every 2 s over 5 s, with keyframes each second, gives parts 0–2, 2–4 and, with
// keepLast, the 4–5 tail: three files. Even the tail holds 10 pictures at 10 a second, hence more
// than 5 in each.
TEST(StreamCopy, SplitByTimeGivesPartsAtKeyframes)
{
    const fs::path dir = TestFolder();
    mediaeng::job::CJobSettings s = OutputTo(dir / "out");
    s.operations.streamCopy = true;
    s.operations.split = {true, mediaeng::job::kSplitByTime, 2, 2, 700, 0, true};
    s.sources = {SourceOf(fixtures::WriteClip(dir / "clip.mkv", SmallClip(5)))};
    CRecordingHandler handler;
    EXPECT_EQ(RunBatch(s, handler), S_OK);
    const auto files = FilesIn(dir / "out");
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files[0].filename(), "clip_00.mkv");  // the source's own container
    for (const fs::path& f : files) {
        const fixtures::MediaInfo info = fixtures::ReadMedia(f);
        ASSERT_TRUE(info.ok) << info.error;
        EXPECT_GT(info.frames, 5) << f;
    }
}

// The mean of an RGB24 picture's columns [x0, x1) over its whole height.
int ColumnsMean(const std::vector<uint8_t>& rgb, int width, int height, int x0, int x1)
{
    // n grows by 3 per pixel, one for each channel, so the result is the mean over all three
    // channels of every pixel in the columns. An empty band (x0 ≥ x1 or no rows) returns -1
    // instead of dividing by zero.
    long sum = 0, n = 0;
    for (int y = 0; y < height; ++y)
        for (int x = x0; x < x1; ++x, n += 3)
            for (int c = 0; c < 3; ++c) sum += rgb[(size_t(y) * width + x) * 3 + c];
    return n ? int(sum / n) : -1;
}

// Two clips of one pixel size, the first shown 16:9 and the second 4:3: the
// second keeps its shape inside the first's, with black bars at its sides.
TEST(Join, EachSourceKeepsTheShapeItIsShownIn)
{
    // Both clips are 160x120 pixels. The first's 4:3 sample aspect shows it 160 × 4/3 ≈ 213 wide,
    // about 16:9, and the joined output keeps that shape.
    const fs::path dir = TestFolder();
    fixtures::ClipDesc wide = SmallClip(1, 0);
    wide.sarNum = 4;  // 160x120 shown as 213x120
    wide.sarDen = 3;
    const fixtures::ClipDesc narrow = SmallClip(1, 100);
    mediaeng::job::CJobSettings s = OutputTo(dir / "out");
    s.sources = {SourceOf(fixtures::WriteClip(dir / "wide.mp4", wide)),
                 SourceOf(fixtures::WriteClip(dir / "narrow.mp4", narrow))};
    s.operations.join.use = true;
    CRecordingHandler handler;
    EXPECT_EQ(RunBatch(s, handler), S_OK);
    const fixtures::MediaInfo info = fixtures::ReadMedia(dir / "out" / "wide.mp4");
    ASSERT_TRUE(info.ok) << info.error;
    ASSERT_EQ(info.width, 160);
    ASSERT_EQ(info.height, 120);
    EXPECT_NEAR(info.displayAspect, 16.0 / 9.0, 0.01);
    // Each clip gives 10 pictures, the first from 0 and the second from 100, so the last picture
    // is 109.
    ASSERT_EQ(info.counters.size(), 20u);
    EXPECT_EQ(info.counters.front(), 0);
    // The 4:3 picture is 120 of the 160 pixels wide, from x = 20 (the coding
    // blurs its edges a little; stretched, these columns would be white or
    // coloured).
    const std::vector<uint8_t>& last = info.lastFrameRgb;
    // Columns 0–13 and 146–159 lie inside the bars, which run 0–19 and 140–159, with 6 pixels of
    // margin for the blur. They must be near black.
    EXPECT_LT(ColumnsMean(last, 160, 120, 0, 14), 40);
    EXPECT_LT(ColumnsMean(last, 160, 120, 146, 160), 40);
    // The 120x120 window from column 20, with a stride of a full 160-pixel row, holds the narrow
    // clip's last picture, counter 100 + 9 = 109.
    EXPECT_EQ(fixtures::ReadCounterRgb24(last.data() + 20 * 3, 160 * 3, 120, 120), 109);
}

// Three pictures are shown for the 2 s in the join settings at 10 pictures a second: 60 pictures
// over 6 s. Pictures 0–19 come from p1, 20–39 from p2 and 40–59 from p3, so indices 0, 25 and 59
// read the counters 1, 2 and 3 each picture was drawn with.
TEST(Join, PicturesBecomeASlideshow)
{
    const fs::path dir = TestFolder();
    mediaeng::job::CJobSettings s = OutputTo(dir / "out");
    s.sources = {SourceOf(fixtures::WritePicture(dir / "p1.png", 160, 120, 1)),
                 SourceOf(fixtures::WritePicture(dir / "p2.jpg", 320, 240, 2)),
                 SourceOf(fixtures::WritePicture(dir / "p3.png", 160, 120, 3))};
    s.operations.join = {true, 2};
    s.output.video.frameRateNum = 10;
    s.output.video.frameRateDen = 1;
    CRecordingHandler handler;
    EXPECT_EQ(RunBatch(s, handler), S_OK);
    const fixtures::MediaInfo info = fixtures::ReadMedia(dir / "out" / "p1.mp4");
    ASSERT_TRUE(info.ok) << info.error;
    EXPECT_NEAR(info.videoDuration, 6.0, 0.11);
    EXPECT_FALSE(info.hasAudio);  // no source has sound
    ASSERT_EQ(info.counters.size(), 60u);
    EXPECT_EQ(info.counters[0], 1);
    EXPECT_EQ(info.counters[25], 2);
    EXPECT_EQ(info.counters[59], 3);
}

// The codec parameters of the first stream of a kind, as the demuxer reads them.
struct Params {
    AVCodecID id = AV_CODEC_ID_NONE;
    int width = 0, height = 0, profile = 0, level = 0, sampleRate = 0, channels = 0;
    std::vector<uint8_t> extradata;
    bool operator==(const Params&) const = default;
};
Params ParamsOf(const fs::path& file, AVMediaType type)
{
    Params p;
    AVFormatContext* ctx = nullptr;
    if (avformat_open_input(&ctx, file.c_str(), nullptr, nullptr) < 0) return p;
    avformat_find_stream_info(ctx, nullptr);
    // Only the first stream of the asked kind is read; the break stops at it.
    for (unsigned i = 0; i < ctx->nb_streams; ++i) {
        const AVCodecParameters* c = ctx->streams[i]->codecpar;
        if (c->codec_type != type) continue;
        p = {c->codec_id, c->width, c->height, c->profile, c->level, c->sample_rate, c->ch_layout.nb_channels,
             std::vector<uint8_t>(c->extradata, c->extradata + c->extradata_size)};
        break;
    }
    // Once the file has opened, the context is closed whether or not a stream of the kind was
    // found.
    avformat_close_input(&ctx);
    return p;
}

// A 4 s clip with keyframes at counters 0, 10, 20 and 30 is trimmed from 1.5 s to 3 s by stream
// copy. Clearing muxer and extension keeps the source's container, so the output is clip.mp4.
TEST(StreamCopy, TrimKeepsTheCodecParametersAndCutsAtTheKeyframeBefore)
{
    const fs::path dir = TestFolder();
    const fs::path clip = fixtures::WriteClip(dir / "clip.mp4", SmallClip(4));  // keyframes every 1 s
    mediaeng::job::CJobSettings s = OutputTo(dir / "out");
    s.output.muxer.clear();
    s.output.extension.clear();
    s.operations.streamCopy = true;
    mediaeng::job::CJobSource src = SourceOf(clip);
    src.ranges = {{int64_t(1.5e7), int64_t(3.0e7)}};
    s.sources = {src};
    CRecordingHandler handler;
    EXPECT_EQ(RunBatch(s, handler), S_OK);
    const fs::path out = dir / "out" / "clip.mp4";
    ASSERT_TRUE(fs::exists(out));
    EXPECT_EQ(ParamsOf(out, AVMEDIA_TYPE_VIDEO), ParamsOf(clip, AVMEDIA_TYPE_VIDEO));
    EXPECT_EQ(ParamsOf(out, AVMEDIA_TYPE_AUDIO), ParamsOf(clip, AVMEDIA_TYPE_AUDIO));
    const fixtures::MediaInfo info = fixtures::ReadMedia(out);
    ASSERT_TRUE(info.ok) << info.error;
    ASSERT_FALSE(info.counters.empty());
    // It begins at a keyframe at or before the asked start, and says so.
    const int first = info.counters.front();
    // With a keyframe every 10 pictures, the one before 1.5 s is counter 10; anything from 5 to 15
    // is allowed around it.
    EXPECT_LE(first, 15);
    EXPECT_GE(first, 5);
    // The counter divided by 10 pictures a second gives the start in seconds. Counter 10 gives 1.0
    // s, so the video runs from 3.0 − 1.0 = 2.0 s up to 2.45 s, and the log must hold "keyframe at
    // 1.00 s".
    const double begin = first / 10.0;
    EXPECT_GE(info.videoDuration, 3.0 - begin - 0.01);
    EXPECT_LE(info.videoDuration, 3.0 - begin + 0.45);  // up to the pictures the last ones depend on
    EXPECT_NEAR(info.audioDuration, 3.0 - begin, 0.1);
    wchar_t expected[64];
    std::swprintf(expected, 64, L"keyframe at %.2f s", begin);
    bool logged = false;
    for (const auto& l : handler.Lines()) logged |= l.text.find(expected) != std::wstring::npos;
    EXPECT_TRUE(logged);
}

// Two 160-wide clips copy-joined read 0 to 19 over 2 s. Adding a 320-wide clip makes the sources
// unlike, and the same settings then fail with S_FALSE into a new folder.
TEST(StreamCopy, JoinOfAlikeSourcesAndRefusalOfUnlikeOnes)
{
    const fs::path dir = TestFolder();
    mediaeng::job::CJobSettings s = OutputTo(dir / "out");
    s.operations.streamCopy = true;
    s.operations.join.use = true;
    s.sources = {SourceOf(fixtures::WriteClip(dir / "a.mp4", SmallClip(1, 0))),
                 SourceOf(fixtures::WriteClip(dir / "b.mp4", SmallClip(1, 10)))};
    CRecordingHandler handler;
    EXPECT_EQ(RunBatch(s, handler), S_OK);
    const fixtures::MediaInfo info = fixtures::ReadMedia(dir / "out" / "a.mp4");
    ASSERT_TRUE(info.ok) << info.error;
    EXPECT_NEAR(info.videoDuration, 2.0, 0.11);
    ASSERT_EQ(info.counters.size(), 20u);
    EXPECT_EQ(info.counters.back(), 19);

    fixtures::ClipDesc other = SmallClip(1);
    other.width = 320;
    s.sources.push_back(SourceOf(fixtures::WriteClip(dir / "c.mp4", other)));
    s.output.naming.destinationFolder = Utf8ToWide((dir / "out2").string());
    CRecordingHandler refused;
    EXPECT_EQ(RunBatch(s, refused), S_FALSE);
    // Each source of the refused join says so on a line of its own.
    EXPECT_EQ(refused.Count(MSGF_ERROR), int(s.sources.size()));
    // No joined file is written, and if the folder was made it holds no hidden files.
    EXPECT_FALSE(fs::exists(dir / "out2" / "a.mp4"));
    if (fs::exists(dir / "out2")) {
        EXPECT_EQ(HiddenFiles(dir / "out2"), 0);
    }
}

// Two DVD titles of 1 s and 2 s are each converted to their own MP4, named after the disc and
// title and resized to 160x128.
TEST(DvdTitles, ConvertLikeFilesAndJoinWhenMarked)
{
    if (!fixtures::HasDvdAuthor()) GTEST_SKIP() << "dvdauthor is not installed";
    const fs::path dir = TestFolder();
    std::string error;
    const fs::path disc = fixtures::WriteDvd(dir / "disc", &error);
    ASSERT_FALSE(disc.empty()) << error;
    mediaeng::job::CJobSettings s = OutputTo(dir / "out");
    s.output.video.resize = L"160x128";
    for (int title : {1, 2}) s.sources.push_back(SourceOf(mediaeng::MakeDvdTitlePath(disc.string(), title)));
    CRecordingHandler handler;
    EXPECT_EQ(RunBatch(s, handler), S_OK);
    const auto files = FilesIn(dir / "out");
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].filename(), "disc_title1.mp4");
    EXPECT_NEAR(fixtures::ReadMedia(files[0]).videoDuration, 1.0, 0.15);
    EXPECT_NEAR(fixtures::ReadMedia(files[1]).videoDuration, 2.0, 0.15);

    // Marking every title for the join gives one 3 s file whose sound ends with its pictures.
    for (auto& src : s.sources) src.addToJoin = true;
    s.output.naming.destinationFolder = Utf8ToWide((dir / "joined").string());
    CRecordingHandler joined;
    EXPECT_EQ(RunBatch(s, joined), S_OK);
    const auto one = FilesIn(dir / "joined");
    ASSERT_EQ(one.size(), 1u);
    const fixtures::MediaInfo info = fixtures::ReadMedia(one[0]);
    EXPECT_NEAR(info.videoDuration, 3.0, 0.15);
    EXPECT_NEAR(info.audioDuration, info.videoDuration, 0.06);

    // Copied without re-encoding, the marked titles join into one program stream.
    s.operations.streamCopy = true;
    s.output.naming.destinationFolder = Utf8ToWide((dir / "copied").string());
    CRecordingHandler copied;
    EXPECT_EQ(RunBatch(s, copied), S_OK);
    // Copied, the joined titles keep their MPEG-2 video in a .vob named after the first title: 75
    // pictures over 3 s, which is 25 a second.
    const fixtures::MediaInfo vob = fixtures::ReadMedia(dir / "copied" / "disc_title1.vob");
    ASSERT_TRUE(vob.ok) << vob.error;
    EXPECT_EQ(vob.videoCodec, "mpeg2video");
    EXPECT_EQ(vob.frames, 75);

    // A trimmed title: only the kept stretch.
    s.operations.streamCopy = false;
    // Only title 2 is kept, with a range of 0.6 s to 1.4 s in 100 ns units, and re-encoding cuts
    // it to 0.8 s of picture and sound.
    s.sources.resize(1);
    s.sources[0] = SourceOf(mediaeng::MakeDvdTitlePath(disc.string(), 2));
    s.sources[0].ranges = {{int64_t(0.6e7), int64_t(1.4e7)}};
    s.output.naming.destinationFolder = Utf8ToWide((dir / "trimmed").string());
    CRecordingHandler trimmed;
    EXPECT_EQ(RunBatch(s, trimmed), S_OK);
    const fixtures::MediaInfo cut = fixtures::ReadMedia(dir / "trimmed" / "disc_title2.mp4");
    EXPECT_NEAR(cut.videoDuration, 0.8, 0.1);
    EXPECT_NEAR(cut.audioDuration, 0.8, 0.1);

    // The same stretch copied: from the title's last keyframe before 0.6 s on.
    s.operations.streamCopy = true;
    s.output.naming.destinationFolder = Utf8ToWide((dir / "trimcopy").string());
    CRecordingHandler trimcopy;
    EXPECT_EQ(RunBatch(s, trimcopy), S_OK);
    const fixtures::MediaInfo copy = fixtures::ReadMedia(dir / "trimcopy" / "disc_title2.vob");
    ASSERT_TRUE(copy.ok) << copy.error;
    // A copy starts at the keyframe before 0.6 s, so it may run longer than the 0.8 s asked for;
    // up to 1.5 s is allowed.
    EXPECT_GE(copy.videoDuration, 0.75);
    EXPECT_LE(copy.videoDuration, 1.5);
}

// A PAL disc's 16:9 title joined with its 4:3 title (the DVD page joins them
// by default): the 4:3 picture keeps its shape inside the 16:9 one, with black
// bars at its sides, never stretched.
TEST(DvdTitles, JoinedTitlesKeepTheirShapes)
{
    // Both titles are marked for the join, so one file comes out at the disc's 720x576 PAL size
    // and 16:9 shape, 2 s long.
    if (!fixtures::HasDvdAuthor()) GTEST_SKIP() << "dvdauthor is not installed";
    const fs::path dir = TestFolder();
    std::string error;
    const fs::path disc = fixtures::WriteDvdOfTwoShapes(dir / "disc", &error);
    ASSERT_FALSE(disc.empty()) << error;
    mediaeng::job::CJobSettings s = OutputTo(dir / "out");
    for (int title : {1, 2}) {
        s.sources.push_back(SourceOf(mediaeng::MakeDvdTitlePath(disc.string(), title)));
        s.sources.back().addToJoin = true;
    }
    CRecordingHandler handler;
    EXPECT_EQ(RunBatch(s, handler), S_OK);
    const auto files = FilesIn(dir / "out");
    ASSERT_EQ(files.size(), 1u);
    const fixtures::MediaInfo info = fixtures::ReadMedia(files[0]);
    ASSERT_TRUE(info.ok) << info.error;
    ASSERT_EQ(info.width, 720);
    ASSERT_EQ(info.height, 576);
    EXPECT_NEAR(info.displayAspect, 16.0 / 9.0, 0.01);
    EXPECT_NEAR(info.videoDuration, 2.0, 0.15);
    // Shown 4:3 in a 16:9 frame: 540 of the 720 pixels wide, from x = 90.
    const std::vector<uint8_t>& last = info.lastFrameRgb;
    // The bands 0–83 and 636–719 keep 6 pixels off the 4:3 picture's edges at 90 and 630 and must
    // be near black. The band 96–623 stays 6 pixels inside those edges.
    EXPECT_LT(ColumnsMean(last, 720, 576, 0, 84), 24);
    EXPECT_LT(ColumnsMean(last, 720, 576, 636, 720), 24);
    EXPECT_GT(ColumnsMean(last, 720, 576, 96, 624), 60);  // the ramp itself
}

}  // namespace
