// The copy and picture routes over camera and disc containers with one
// keyframe in 10 s and B-frames: each output shows the pictures of the range
// or time it was asked for, starting at the keyframe before a cut, never empty.
#include "JobTestUtil.h"
#include "fixtures/LongGopFixtures.h"
#include "mediaeng/av/AvHandles.h"
#include "mediaeng/job/output/OutputCoverage.h"
#include <cmath>

namespace seekroutes {

using namespace jobtest;
using fixtures::kLongGopFps;
using fixtures::kLongGopSeconds;

constexpr int kClipFrames = int(kLongGopSeconds) * kLongGopFps;

int64_t Hns(double seconds) { return std::llround(seconds * 1e7); }

int FrameAt(double seconds) { return int(std::floor(seconds * kLongGopFps + 1e-6)); }

mediaeng::job::CJobSettings CopyTo(const fs::path& out)
{
    mediaeng::job::CJobSettings s;
    s.output.naming.destinationFolder = Utf8ToWide(out.string());
    s.operations.streamCopy = true;
    return s;
}

// A clip's encoder may put a keyframe a picture or two after its interval
// (MPEG-2 closes its B-frame group first), and AVI shows each picture one
// place later: a part's last picture is one of the two before its end.
constexpr int kEndSlack = 2;

// The pictures of a file run on one by one (counters wrap at 256) from a
// picture between firstLo and firstHi to one at or after lastLo; the frame
// numbers of the source.
void ExpectPicturesFrom(const fs::path& file, int firstLo, int firstHi, int lastLo)
{
    const fixtures::MediaInfo info = fixtures::ReadMedia(file);
    ASSERT_TRUE(info.ok) << file << ": " << info.error;
    ASSERT_FALSE(info.counters.empty()) << file;
    int first = info.counters.front();
    while (first < firstLo) first += 256;
    EXPECT_LE(first, firstHi) << file << " begins at picture " << first;
    // Past the range's end come only pictures its last ones refer to.
    const size_t inRange = size_t(std::max(1, lastLo - first + 1));
    ASSERT_GE(info.counters.size(), inRange) << file << " ends too soon";
    for (size_t i = 1; i < inRange; ++i)
        ASSERT_EQ(info.counters[i], (info.counters[i - 1] + 1) % 256) << file << " picture " << i;
    EXPECT_LE(info.counters.size(), inRange + 3 * kEndSlack) << file << " runs on past its end";
    EXPECT_EQ(info.decodeErrors, 0) << file;
}


class LongGopRoutes : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        if (!fixtures::HasEncoder("libx264")) GTEST_SKIP() << "needs libx264 for B-frames";
        m_dir = TestFolder();
        std::string error;
        m_clip = fixtures::WriteLongGopClip(m_dir / (std::string("camera") + GetParam()), &error);
        ASSERT_FALSE(m_clip.empty()) << error;
    }
    fs::path m_dir, m_clip;
};

// A whole copy holds every picture and every sound packet, the sound that
// starts before the first picture too.
TEST_P(LongGopRoutes, WholeCopyHoldsEveryPictureAndAllTheSound)
{
    mediaeng::job::CJobSettings s = CopyTo(m_dir / "out");
    s.sources = {SourceOf(m_clip)};
    EXPECT_EQ(RunBatch(s), S_OK);
    const auto files = FilesIn(m_dir / "out");
    ASSERT_EQ(files.size(), 1u);
    ExpectPicturesFrom(files[0], 0, 0, kClipFrames - 1);
    const fixtures::MediaInfo source = fixtures::ReadMedia(m_clip), copy = fixtures::ReadMedia(files[0]);
    EXPECT_EQ(copy.frames, source.frames);
    EXPECT_EQ(copy.audioSamples, source.audioSamples);
}

// A trim inside a keyframe interval begins at the keyframe before it, says
// so, and holds the range to its end.
TEST_P(LongGopRoutes, TrimInsideAKeyframeIntervalHoldsTheRange)
{
    const double start = 14, end = 18;
    mediaeng::job::CJobSettings s = CopyTo(m_dir / "out");
    mediaeng::job::CJobSource src = SourceOf(m_clip);
    src.ranges = {{Hns(start), Hns(end)}};
    s.sources = {src};
    CRecordingHandler handler;
    EXPECT_EQ(RunBatch(s, handler), S_OK);
    EXPECT_EQ(handler.Count(MSGF_ERROR), 0);
    EXPECT_EQ(handler.Count(MSGF_WARNING), 1);  // begins at the keyframe at 10 s
    const auto files = FilesIn(m_dir / "out");
    ASSERT_EQ(files.size(), 1u);
    const double key = fixtures::LongGopKeyBefore(start);
    ExpectPicturesFrom(files[0], FrameAt(key), FrameAt(start), FrameAt(end) - kEndSlack);
    const fixtures::MediaInfo info = fixtures::ReadMedia(files[0]);
    // The sound covers the pictures (a keyframe stored without its time may bring a little more).
    EXPECT_GE(info.audioDuration, info.videoDuration - 0.03);
    EXPECT_LE(info.audioDuration, info.videoDuration + 0.1);
}

// Parts by count and by time cover the whole source, each from the keyframe
// before its start to its end; none is empty.
TEST_P(LongGopRoutes, SplitCoversTheWholeSource)
{
    struct Split {
        int type, count, step;
        std::vector<double> bounds;  // where the parts start, and the end
    } splits[] = {{mediaeng::job::kSplitByCount, 3, 10, {0, kLongGopSeconds / 3, kLongGopSeconds * 2 / 3, kLongGopSeconds}},
                  {mediaeng::job::kSplitByTime, 2, 7, {0, 7, 14, 21, kLongGopSeconds}}};
    for (const Split& split : splits) {
        const fs::path out = m_dir / NumberedName("split", split.type);
        mediaeng::job::CJobSettings s = CopyTo(out);
        s.sources = {SourceOf(m_clip)};
        s.operations.split = {true, split.type, split.count, split.step, 700, 0, true};
        EXPECT_EQ(RunBatch(s), S_OK);
        const auto files = FilesIn(out);
        ASSERT_EQ(files.size(), split.bounds.size() - 1);
        for (size_t i = 0; i < files.size(); ++i) {
            const double start = split.bounds[i], end = split.bounds[i + 1];
            const double key = fixtures::LongGopKeyBefore(start);
            ExpectPicturesFrom(files[i], FrameAt(key), std::max(0, FrameAt(start)), FrameAt(end) - kEndSlack);
        }
        const fixtures::MediaInfo last = fixtures::ReadMedia(files.back());
        ASSERT_FALSE(last.counters.empty());
        EXPECT_EQ(last.counters.back(), (kClipFrames - 1) % 256);  // the source's last picture
    }
}

// Pictures every 3 s show the pictures of those times, not the next keyframe.
TEST_P(LongGopRoutes, PicturesEveryThreeSecondsShowTheAskedFrames)
{
    mediaeng::job::CJobSettings s;
    s.output.naming.destinationFolder = Utf8ToWide((m_dir / "out").string());
    SetPictureOutput(s, "mjpeg", L"jpg");
    s.sources = {SourceOf(m_clip)};
    s.operations.split = {true, mediaeng::job::kSplitByTime, 2, 3, 700, 0, false};
    EXPECT_EQ(RunBatch(s), S_OK);
    const auto files = FilesIn(m_dir / "out");
    ASSERT_EQ(files.size(), 8u);  // 0, 3, ... 21 s
    const auto shown = fixtures::ShownPictures(m_clip);
    for (size_t i = 0; i < files.size(); ++i) {
        const fixtures::MediaInfo info = fixtures::ReadMedia(files[i]);
        ASSERT_TRUE(info.ok) << info.error;
        ASSERT_EQ(info.counters.size(), 1u);
        EXPECT_EQ(info.counters[0], fixtures::CounterShownAt(shown, 3.0 * double(i))) << files[i];
    }
}

// Where a clip's content ends, seconds from its first picture: where its
// pictures end, and where the last of its packets ends. Sound codecs fill
// their last frame up with silence, so the content's end lies between the two.
// (The clip's sound starts with its pictures, give or take an encoder's
// delay: zero is the first picture.)
struct ContentEnd {
    double pictures = 0, packets = 0;
};

ContentEnd ContentEndOf(const fs::path& file)
{
    ContentEnd end;
    AVFormatContext* raw = nullptr;
    if (avformat_open_input(&raw, file.c_str(), nullptr, nullptr) < 0) return end;
    mediaeng::av::InputPtr in(raw);
    if (avformat_find_stream_info(in.get(), nullptr) < 0) return end;
    const int video = av_find_best_stream(in.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (video < 0) return end;
    const AVStream* pictures = in->streams[video];
    const double origin = double(pictures->start_time) * av_q2d(pictures->time_base);
    const double frame = av_q2d(av_inv_q(av_guess_frame_rate(in.get(), in->streams[video], nullptr)));
    mediaeng::av::PacketPtr pkt = mediaeng::av::MakePacket();
    while (av_read_frame(in.get(), pkt.get()) >= 0) {
        const AVStream* st = in->streams[pkt->stream_index];
        const int64_t ts = pkt->pts != AV_NOPTS_VALUE ? pkt->pts : pkt->dts;
        const AVMediaType kind = st->codecpar->codec_type;
        if (ts != AV_NOPTS_VALUE && (kind == AVMEDIA_TYPE_VIDEO || kind == AVMEDIA_TYPE_AUDIO)) {
            const double from = double(ts) * av_q2d(st->time_base) - origin;
            const double to = from + (st == pictures ? frame : double(pkt->duration) * av_q2d(st->time_base));
            if (st == pictures) end.pictures = std::max(end.pictures, to);
            end.packets = std::max(end.packets, to);
        }
        av_packet_unref(pkt.get());
    }
    return end;
}

// A contact sheet's cells are spread over the content, whatever length the
// container declares: each cell shows the picture shown at its time (a
// picture stamped less than half a frame after it counts as shown then).
TEST_P(LongGopRoutes, ContactSheetCellsShowTheirTimes)
{
    mediaeng::job::CJobSettings s;
    s.output.naming.destinationFolder = Utf8ToWide((m_dir / "out").string());
    SetPictureOutput(s);
    s.sources = {SourceOf(m_clip)};
    s.operations.image.sheet = true;
    s.operations.image.rows = 3;
    s.operations.image.cols = 3;
    EXPECT_EQ(RunBatch(s), S_OK);
    const auto files = FilesIn(m_dir / "out");
    ASSERT_EQ(files.size(), 1u);
    const fixtures::MediaInfo info = fixtures::ReadMedia(files[0]);
    ASSERT_TRUE(info.ok) << info.error;
    const ContentEnd content = ContentEndOf(m_clip);
    ASSERT_NEAR(content.pictures, kLongGopSeconds, 0.05);
    const auto shown = fixtures::ShownPictures(m_clip);
    // The place of the picture shown at a time, in the order pictures are shown.
    const auto placeAt = [&shown](double time) {
        size_t place = 0;
        while (place + 1 < shown.size() && shown[place + 1].time <= time + 0.5 / kLongGopFps - 1e-3) ++place;
        return place;
    };
    const int cw = info.width / 3, ch = info.height / 3;
    std::vector<uint8_t> cell(size_t(cw) * ch * 3);
    for (int i = 0; i < 9; ++i) {
        const double from = (i + 0.5) * content.pictures / 9, to = (i + 0.5) * content.packets / 9;
        const int x0 = (i % 3) * cw, y0 = (i / 3) * ch;
        for (int y = 0; y < ch; ++y)
            std::copy_n(info.firstFrameRgb.begin() + (size_t(y0 + y) * info.width + x0) * 3, size_t(cw) * 3,
                        cell.begin() + size_t(y) * cw * 3);
        const int counter = fixtures::ReadCounterRgb24(cell.data(), cw * 3, cw, ch);
        std::vector<int> allowed;
        for (size_t p = placeAt(from); p <= placeAt(to); ++p) allowed.push_back(shown[p].counter);
        EXPECT_NE(std::find(allowed.begin(), allowed.end(), counter), allowed.end())
            << "cell " << i << " shows picture " << counter << ", not one shown from " << from << " s to " << to << " s";
    }
}

INSTANTIATE_TEST_SUITE_P(Containers, LongGopRoutes, ::testing::Values(".mkv", ".mp4", ".ts", ".mpg", ".vob", ".avi"),
                         [](const ::testing::TestParamInfo<const char*>& p) { return std::string(p.param + 1); });

// Several ranges copied into one file keep picture and sound in step: each
// range's sound lasts as long as its pictures, so no seam drifts.
TEST(LongGopCopy, SeveralRangesKeepPictureAndSoundInStep)
{
    if (!fixtures::HasEncoder("libx264")) GTEST_SKIP() << "needs libx264 for B-frames";
    const fs::path dir = TestFolder();
    for (const char* ext : {".mp4", ".ts"}) {
        const fs::path clip = fixtures::WriteLongGopClip(dir / (std::string("camera") + ext));
        ASSERT_FALSE(clip.empty());
        mediaeng::job::CJobSettings s = CopyTo(dir / ext);
        mediaeng::job::CJobSource src = SourceOf(clip);
        src.ranges = {{Hns(2), Hns(4)}, {Hns(11), Hns(13)}, {Hns(15.5), Hns(17)}};
        s.sources = {src};
        EXPECT_EQ(RunBatch(s), S_OK);
        const auto files = FilesIn(dir / ext);
        ASSERT_EQ(files.size(), 1u);
        const fixtures::MediaInfo info = fixtures::ReadMedia(files[0]);
        ASSERT_TRUE(info.ok) << info.error;
        const double held = (4 - 0) + (13 - 10) + (17 - 10);  // each from its keyframe before
        // A range's pictures may run on by the two a B-frame refers to; its sound with them.
        EXPECT_GE(info.videoDuration, held - 0.001) << ext;
        EXPECT_LE(info.videoDuration, held + 3 * 2.0 / kLongGopFps + 0.001) << ext;
        EXPECT_NEAR(info.audioDuration, info.videoDuration, 3 * 1024.0 / 44100) << ext;  // a sound packet a range
        // Each range's pictures begin at its own keyframe: 0, then 250 twice.
        std::vector<int> starts{info.counters.front()};
        for (size_t i = 1; i < info.counters.size(); ++i)
            if (info.counters[i] != (info.counters[i - 1] + 1) % 256) starts.push_back(info.counters[i]);
        EXPECT_EQ(starts, (std::vector<int>{0, 250 % 256, 250 % 256})) << ext;
    }
}

// A copy join of MP4s adds no encoder priming as sound at its seams: its
// sound is the sources' sounds, no more and no less.
TEST(LongGopCopy, JoinOfMp4sKeepsPictureAndSoundInStep)
{
    const fs::path dir = TestFolder();
    fixtures::ClipDesc desc;
    desc.seconds = 2;
    mediaeng::job::CJobSettings s = CopyTo(dir / "out");
    int64_t sourceSamples = 0;
    for (const char* name : {"a.mp4", "b.mp4", "c.mp4"}) {
        const fs::path clip = fixtures::WriteClip(dir / name, desc);
        ASSERT_FALSE(clip.empty());
        sourceSamples += fixtures::ReadMedia(clip).audioSamples;
        s.sources.push_back(SourceOf(clip));
    }
    s.operations.join.use = true;
    EXPECT_EQ(RunBatch(s), S_OK);
    const fixtures::MediaInfo info = fixtures::ReadMedia(dir / "out" / "a.mp4");
    ASSERT_TRUE(info.ok) << info.error;
    EXPECT_EQ(info.frames, 150);
    EXPECT_EQ(info.audioSamples, sourceSamples);
}

// What a phone clip means comes through a copy: its turn, its tags, its
// sound's language and its cover.
TEST(LongGopCopy, TagsCoverAndTurnComeThrough)
{
    const fs::path dir = TestFolder();
    fixtures::ClipDesc desc;
    desc.seconds = 3;
    const fs::path clip = fixtures::WriteClip(dir / "clip.mp4", desc);
    const fs::path turned = fixtures::WriteRotatedCopy(clip, dir / "turned.mp4", 90);
    const fs::path tagged = fixtures::WriteTaggedCopy(
        clip, dir / "tagged.mp4", {{"title", "Harbour"}, {"artist", "Ana"}, {"creation_time", "2024-05-01T10:00:00.000000Z"}},
        "fra", true);
    ASSERT_FALSE(turned.empty());
    ASSERT_FALSE(tagged.empty());
    mediaeng::job::CJobSettings s = CopyTo(dir / "out");
    for (const fs::path& file : {turned, tagged}) {
        mediaeng::job::CJobSource src = SourceOf(file);
        src.ranges = {{Hns(0.5), Hns(2)}};
        s.sources.push_back(src);
    }
    EXPECT_EQ(RunBatch(s), S_OK);
    EXPECT_EQ(fixtures::StreamTurn(dir / "out" / "turned.mp4"), 90);
    const fixtures::MediaInfo info = fixtures::ReadMedia(dir / "out" / "tagged.mp4", false);
    ASSERT_TRUE(info.ok) << info.error;
    for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
             {"title", "Harbour"}, {"artist", "Ana"}, {"creation_time", "2024-05-01T10:00:00.000000Z"}})
        EXPECT_NE(std::find(info.tags.begin(), info.tags.end(), std::pair{key, value}), info.tags.end()) << key;
    EXPECT_EQ(info.audioLanguage, "fra");
    EXPECT_TRUE(info.hasCover);
}

// A FLAC copy of part of its source says in its header what it holds: the
// samples it has, and no MD5 of the whole source.
TEST(LongGopCopy, TrimmedFlacHeaderDescribesTheCut)
{
    const fs::path dir = TestFolder();
    fixtures::ClipDesc desc;
    desc.video = false;
    desc.seconds = 5;
    const fs::path flac = fixtures::WriteClip(dir / "tone.flac", desc);
    ASSERT_FALSE(flac.empty());
    mediaeng::job::CJobSettings s = CopyTo(dir / "out");
    mediaeng::job::CJobSource src = SourceOf(flac);
    src.ranges = {{Hns(1), Hns(3)}};
    s.sources = {src};
    EXPECT_EQ(RunBatch(s), S_OK);
    const fs::path copy = dir / "out" / "tone.flac";
    const fixtures::MediaInfo info = fixtures::ReadMedia(copy);
    ASSERT_TRUE(info.ok) << info.error;
    EXPECT_NEAR(info.audioDuration, 2.0, 0.2);
    const fixtures::FlacHeader header = fixtures::ReadFlacHeader(copy);
    EXPECT_EQ(header.totalSamples, uint64_t(info.audioSamples));
    EXPECT_TRUE(header.md5Unset);
    EXPECT_NEAR(info.duration, info.audioDuration, 0.01);  // the length the file states
}

// An output is kept only when it holds something of its range, from the
// keyframe before its start at the latest.
TEST(OutputCoverage, KeepsOnlyWhatHoldsItsRange)
{
    struct Case {
        const char* name;
        double start, end, heldFrom, heldTo;
        int packets;
        bool kept;
        double contentFrom = -INFINITY;  // the source's first keyframe (-inf: not known)
    } cases[] = {
        {"from the keyframe before", 14, 18, 10, 18, 200, true},
        {"the whole file", 0, INFINITY, 0.08, 22, 550, true, 0.08},
        {"nothing written", 4, 10, INFINITY, -INFINITY, 0, false},
        {"only pictures after the range", 4, 10, 10, 10.08, 2, false},
        {"only pictures before the range", 4, 10, 0, 3.5, 80, false},
        {"begins after the start", 4, 10, 6, 10, 100, false},
        {"begins within one picture", 4, 10, 4.04, 10, 149, true},
        {"a still, one picture of no length", 0, INFINITY, 0, 0, 1, true},
        {"the whole file from its keyframe before zero", 0, INFINITY, -1.52, 6.5, 152, true, -1.52},
        {"the whole file losing its first seconds", 0, INFINITY, 2.48, 6.5, 90, false, -1.52},
        {"the whole file from its first picture, late", 0, INFINITY, 1.2, 10, 220, true, 1.2},
        {"the whole file from after its first picture", 0, INFINITY, 2, 10, 200, false, 1.2},
    };
    for (const Case& c : cases) {
        mediaeng::job::COutputCoverage cover;
        cover.start = c.start;
        cover.end = c.end;
        cover.contentFrom = c.contentFrom;
        cover.heldFrom = c.heldFrom;
        cover.heldTo = c.heldTo;
        cover.packets = c.packets;
        const std::string fault = mediaeng::job::CoverageFault(cover, L"clip.ts", 0.04);
        EXPECT_EQ(fault.empty(), c.kept) << c.name << ": " << fault;
        if (!c.kept) {
            EXPECT_NE(fault.find("clip.ts"), std::string::npos) << c.name;
        }
    }
}

}  // namespace seekroutes
