// Picture and sound stay in step at every seam of an output made of several
// pieces: a copy of several ranges, a copy join and a converting join. 0.4 s
// into every second of the sources a burst of tone starts under a picture;
// after every seam the burst may lag or lead its picture by 10 ms at most,
// as a viewer sees lips and words together.
#include "JobTestUtil.h"
#include "fixtures/SeamSyncFixtures.h"
#include <cmath>

namespace seamsync {

using namespace jobtest;

constexpr int kFps = 25;
constexpr double kInStep = 0.010;

int64_t Hns(double seconds) { return std::llround(seconds * 1e7); }

fixtures::ClipDesc PulsedClip(double seconds)
{
    fixtures::ClipDesc d;
    d.seconds = seconds;
    d.fpsNum = kFps;
    d.gopSize = 12;  // a keyframe every 0.48 s
    d.exactGop = true;
    d.pulses = true;
    d.bFrames = fixtures::HasEncoder("libx264") ? 2 : 0;
    return d;
}

mediaeng::job::CJobSettings To(const fs::path& out, bool copy)
{
    mediaeng::job::CJobSettings s;
    s.output.naming.destinationFolder = Utf8ToWide(out.string());
    s.operations.streamCopy = copy;
    return s;
}

// Every burst of the file in step with its picture; `bursts` of them, so none
// was lost or cut at a seam.
void ExpectInStep(const fs::path& file, size_t bursts, const std::string& what)
{
    const std::vector<fixtures::PulseOffset> offsets = fixtures::PulseOffsets(file, kFps);
    std::string found;
    for (const fixtures::PulseOffset& p : offsets) found += " " + std::to_string(p.pulse);
    EXPECT_EQ(offsets.size(), bursts) << what << ": bursts at" << found;
    for (const fixtures::PulseOffset& p : offsets) {
        EXPECT_LE(std::fabs(p.offset), kInStep) << what << ": the burst at " << p.pulse << " s is "
                                                << p.offset * 1000 << " ms off its picture";
        EXPECT_LE(std::fabs(p.playedOffset), kInStep) << what << ": played, the burst at " << p.pulse << " s is "
                                                      << p.playedOffset * 1000 << " ms off its picture";
    }
}

fs::path WritePulsed(const fs::path& file, double seconds)
{
    const fs::path clip = fixtures::WriteClip(file, PulsedClip(seconds));
    if (!clip.empty()) ExpectInStep(clip, size_t(seconds), "the source " + file.filename().string());
    return clip;
}

TEST(SeamSync, CopyOfThreeRanges)
{
    const fs::path dir = TestFolder();
    for (const char* ext : {".mp4", ".mkv"}) {
        const fs::path clip = WritePulsed(dir / (std::string("clip") + ext), 10);
        ASSERT_FALSE(clip.empty());
        mediaeng::job::CJobSettings s = To(dir / ext, true);
        mediaeng::job::CJobSource src = SourceOf(clip);
        // Copied from the keyframes at 0.48, 3.36 and 6.24 s: bursts at 1.4
        // and 2.4, 3.4 to 5.4, 6.4 to 8.4 s.
        src.ranges = {{Hns(0.5), Hns(2.5)}, {Hns(3.5), Hns(5.5)}, {Hns(6.5), Hns(8.5)}};
        s.sources = {src};
        ASSERT_EQ(RunBatch(s), S_OK);
        const auto files = FilesIn(dir / ext);
        ASSERT_EQ(files.size(), 1u);
        ExpectInStep(files[0], 8, std::string("a copy of three ranges in ") + ext);
    }
}

TEST(SeamSync, CopyJoinOfMp4s)
{
    const fs::path dir = TestFolder();
    mediaeng::job::CJobSettings s = To(dir / "out", true);
    for (const char* name : {"a.mp4", "b.mp4", "c.mp4"}) {
        const fs::path clip = WritePulsed(dir / name, 2);
        ASSERT_FALSE(clip.empty());
        s.sources.push_back(SourceOf(clip));
    }
    s.operations.join.use = true;
    ASSERT_EQ(RunBatch(s), S_OK);
    ExpectInStep(dir / "out" / "a.mp4", 6, "a copy join");
}

TEST(SeamSync, ConvertingJoin)
{
    const fs::path dir = TestFolder();
    mediaeng::job::CJobSettings s = To(dir / "out", false);
    for (const char* name : {"a.mp4", "b.mkv", "c.mp4"}) {
        const fs::path clip = WritePulsed(dir / name, 2);
        ASSERT_FALSE(clip.empty());
        s.sources.push_back(SourceOf(clip));
    }
    s.operations.join.use = true;
    ASSERT_EQ(RunBatch(s), S_OK);
    ExpectInStep(dir / "out" / "a.mp4", 6, "a converting join");
}

}  // namespace seamsync
