// Sources whose clocks do not start on a keyframe at zero (a lossless cut
// whose edit list begins inside a keyframe interval, a phone clip cut just
// after its keyframe, a disc whose keyframe packets carry no show time, raw
// pictures in Matroska) through the copy and split routes: every output
// shows the pictures and the sound of its range, in step at each seam, from
// the keyframe at or before its start, and the log says what happened.
#include "JobTestUtil.h"
#include "fixtures/CutSourceFixtures.h"
#include "fixtures/SeamSyncFixtures.h"
#include "mediaeng/job/output/OutputCoverage.h"
#include "mediaeng/job/routes/SplitRunner.h"
#include <cmath>
#include <functional>
#include <map>

namespace cutsource {

using namespace jobtest;

constexpr double kInStep = 0.010;  // sound against its picture

int64_t Hns(double seconds) { return std::llround(seconds * 1e7); }

struct Source {
    const char* name;
    const char* file;
    int fps;
    int keyEvery;  // pictures from one keyframe to the next
    bool pulses;  // the pulsed tone: picture against sound is measured
    std::function<fs::path(const fs::path& dir, std::string& error)> make;
};

fs::path Clip(const fs::path& file, const fixtures::ClipDesc& desc, std::string& error)
{
    return fixtures::WriteClip(file, desc, &error);
}

const std::vector<Source>& Sources()
{
    static const std::vector<Source> sources = {
        {"an edit list starting inside a keyframe interval", "edit.mp4", 25, 100, true,
         [](const fs::path& dir, std::string& error) {
             const fs::path clip = Clip(dir / "clip.mp4", fixtures::SparseKeyMp4Desc(), error);
             return clip.empty() ? clip : fixtures::WriteCutCopy(clip, dir / "edit.mp4", 1.5, 10);
         }},
        {"a phone clip cut 0.05 s in", "phone.mp4", 30, 30, true,
         [](const fs::path& dir, std::string& error) {
             const fs::path clip = Clip(dir / "clip.mp4", fixtures::PhoneMp4Desc(), error);
             return clip.empty() ? clip : fixtures::WriteCutCopy(clip, dir / "phone.mp4", 0.05, 4);
         }},
        {"keyframe packets without a show time", "disc.vob", 25, 12, true,
         [](const fs::path& dir, std::string& error) {
             const fs::path clip = Clip(dir / "clip.vob", fixtures::DiscVobDesc(), error);
             return clip.empty() ? clip : fixtures::WriteKeyframesWithoutShowTime(clip, dir / "disc.vob");
         }},
        {"raw pictures in Matroska", "raw.mkv", 25, 1, false,
         [](const fs::path& dir, std::string& error) {
             fixtures::ClipDesc d;
             d.videoCodec = "rawvideo";
             return Clip(dir / "raw.mkv", d, error);
         }},
    };
    return sources;
}

struct Route {
    const char* name;
    int split;  // -1: none
    int count, step;
    double start = -1, end = -1;  // a kept range, seconds (-1: the whole file)
};

const Route kRoutes[] = {
    {"copy", -1, 0, 0},
    {"split by time", mediaeng::job::kSplitByTime, 2, 1},
    {"split by count", mediaeng::job::kSplitByCount, 3, 10},
    {"split by size", mediaeng::job::kSplitBySize, 2, 10},
    {"copy of a range", -1, 0, 0, 0.89, 2.0},
};

// The counters of a file's pictures, which must decode cleanly and run on
// one by one; past a part's end (its last `loose` pictures) come only those
// its last pictures refer to, which may skip one. The pictures that run on.
std::vector<int> Pictures(const fs::path& file, size_t loose, const std::string& what)
{
    const fixtures::MediaInfo info = fixtures::ReadMedia(file);
    EXPECT_TRUE(info.ok) << what << ": " << info.error;
    EXPECT_EQ(info.decodeErrors, 0) << what;
    std::vector<int> run(info.counters.begin(), info.counters.begin() + std::min<size_t>(1, info.counters.size()));
    for (size_t i = 1; i < info.counters.size(); ++i) {
        if (info.counters[i] == (info.counters[i - 1] + 1) % 256) {
            run.push_back(info.counters[i]);
            continue;
        }
        if (i + loose < info.counters.size())
            ADD_FAILURE() << what << ": picture " << info.counters[i] << " follows " << info.counters[i - 1];
        break;
    }
    return run;
}

// The source's own offset of sound against picture (a cut's edit list may
// leave the two a little apart): an output keeps it.
fixtures::PulseOffset SourceOffset(const fs::path& file, int fps)
{
    const std::vector<fixtures::PulseOffset> offsets = fixtures::PulseOffsets(file, fps);
    return offsets.empty() ? fixtures::PulseOffset{} : offsets.front();
}

// An output's sound is no further from its pictures than the source's is,
// give or take 10 ms.
void ExpectInStep(const fs::path& file, int fps, const fixtures::PulseOffset& source, const std::string& what)
{
    for (const fixtures::PulseOffset& p : fixtures::PulseOffsets(file, fps)) {
        EXPECT_LE(std::fabs(p.offset), std::fabs(source.offset) + kInStep)
            << what << ": the burst at " << p.pulse << " s is " << p.offset * 1000 << " ms off its picture, in the source "
            << source.offset * 1000;
        EXPECT_LE(std::fabs(p.playedOffset), std::fabs(source.playedOffset) + kInStep)
            << what << ": played, the burst at " << p.pulse << " s is " << p.playedOffset * 1000
            << " ms off its picture, in the source " << source.playedOffset * 1000;
    }
}

std::vector<std::string> Warnings(const CRecordingHandler& handler)
{
    std::vector<std::string> texts;
    for (const auto& l : handler.Lines())
        if (l.flags & (MSGF_WARNING | MSGF_ERROR)) texts.push_back(WideToUtf8(l.text));
    return texts;
}

class CutSourceRoutes : public ::testing::TestWithParam<size_t> {
protected:
    void SetUp() override
    {
        if (!fixtures::HasEncoder("libx264")) GTEST_SKIP() << "needs libx264 for B-frames";
        m_dir = TestFolder();
        std::string error;
        m_clip = Src().make(m_dir, error);
        ASSERT_FALSE(m_clip.empty()) << Src().name << ": " << error;
        m_source = fixtures::ReadMedia(m_clip);
        ASSERT_TRUE(m_source.ok) << m_source.error;
        ASSERT_FALSE(m_source.counters.empty());
    }
    const Source& Src() const { return Sources()[GetParam()]; }

    // Runs a copy along route; its outputs in order, the log's warnings in texts.
    std::vector<fs::path> Run(const Route& route, std::vector<std::string>& texts)
    {
        const fs::path out = m_dir / route.name;
        mediaeng::job::CJobSettings s;
        s.output.naming.destinationFolder = Utf8ToWide(out.string());
        s.operations.streamCopy = true;
        mediaeng::job::CJobSource src = SourceOf(m_clip);
        if (route.start >= 0) src.ranges = {{Hns(route.start), Hns(route.end)}};
        s.sources = {src};
        if (route.split >= 0) s.operations.split = {true, route.split, route.count, route.step, 1, 0, true};
        CRecordingHandler handler;
        EXPECT_EQ(RunBatch(s, handler), S_OK) << route.name;
        texts = Warnings(handler);
        return FilesIn(out);
    }

    fs::path m_dir, m_clip;
    fixtures::MediaInfo m_source;
};

// Whole copies and splits: together the parts show every picture of the
// source from its first to its last, each part from a keyframe, with its
// sound in step; a whole copy holds all of it and says nothing of keyframes.
TEST_P(CutSourceRoutes, EveryRouteKeepsEveryPicture)
{
    for (const Route& route : kRoutes) {
        const std::string what = std::string(Src().name) + ", " + route.name;
        std::vector<std::string> texts;
        const std::vector<fs::path> files = Run(route, texts);
        ASSERT_FALSE(files.empty()) << what;
        // The first picture no part has shown yet: the one shown at the start.
        int next = m_source.counters[size_t(std::llround(std::max(0.0, route.start) * Src().fps))];
        const fixtures::PulseOffset sourceOffset = SourceOffset(m_clip, Src().fps);
        for (const fs::path& file : files) {
            const std::string part = what + ", " + file.filename().string();
            const std::vector<int> shown = Pictures(file, route.split < 0 && route.start < 0 ? 0 : 2, part);
            ASSERT_FALSE(shown.empty()) << part;
            // A part may begin at the keyframe before the end of the last, never after it.
            const int first = shown.front(), back = (next - first + 256) % 256;
            EXPECT_LE(back, Src().keyEvery) << part << " begins at picture " << first << ", the next unshown is " << next;
            next = (shown.back() + 1) % 256;
            if (Src().pulses) ExpectInStep(file, Src().fps, sourceOffset, part);
        }
        if (route.start < 0) {
            EXPECT_EQ(next, (m_source.counters.back() + 1) % 256) << what << ": the source's last picture is not shown";
        }
        if (route.split < 0 && route.start < 0) {
            const fixtures::MediaInfo copy = fixtures::ReadMedia(files.front());
            EXPECT_EQ(copy.counters, m_source.counters) << what;
            EXPECT_NEAR(copy.audioDuration, m_source.audioDuration, 0.03) << what;
            for (const std::string& t : texts) ADD_FAILURE() << what << " says: " << t;
        }
        for (const std::string& t : texts) {
            EXPECT_EQ(t.find("ends early"), std::string::npos) << what << " says: " << t;
            EXPECT_EQ(t.find("after the asked start"), std::string::npos) << what << " says: " << t;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sources, CutSourceRoutes, ::testing::Range<size_t>(0, 4),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             std::string name = Sources()[info.param].file;
                             name.erase(name.find('.'));
                             return name;
                         });

}  // namespace cutsource
