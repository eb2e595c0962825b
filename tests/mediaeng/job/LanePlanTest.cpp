// How many files of a batch convert at once, from what each file is, the
// machine's cores and its memory budget.
#include "mediaeng/job/run/LanePlan.h"
#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>
#include <string>
#include <thread>
#include <vector>

namespace {

using mediaeng::job::CFileWork;
using mediaeng::job::CJobSettings;
using mediaeng::job::CJobSource;
using mediaeng::job::CMachine;
using mediaeng::job::EWorkKind;
using mediaeng::job::LanesFor;
using mediaeng::job::WorkOf;

// One gibibyte, 2^30 bytes; the table writes each memory budget as a multiple of it, as 8 *
// kLaneGiB for 8 GiB.
constexpr uint64_t kLaneGiB = uint64_t(1) << 30;

// LaneSettingsFor turns kPictures into the image operation with video and audio output off, and
// kMp3 into the mp3 muxer with video off; kVideo leaves the settings as they come.
enum class ELaneOutput { kPictures, kMp3, kVideo };

// A group of count alike sources; LaneSettingsFor adds one CJobSource per count, so {200, 4000,
// 3000} stands for 200 sources.
struct LaneSources {
    int count;
    int width, height;  // 0: not probed
    // When set, each source of the group gets videoStream = -1.
    bool sound = false;  // no video stream
};

// One row of the table: cores and budget make the machine given to LanesFor, and lanes is the
// count it must return.
struct LaneCase {
    const char* what;
    ELaneOutput output;
    std::vector<LaneSources> sources;
    unsigned cores;
    uint64_t budget;
    unsigned lanes;
    // Copied into output.video.resize; the two 4K rows differ only here and in the budget, and
    // expect 2 lanes at 1920x1080 but 1 at the source's own size.
    const wchar_t* resize = L"100%";  // the output's size
};

CJobSettings LaneSettingsFor(const LaneCase& c)
{
    CJobSettings s;
    s.output.video.resize = c.resize;
    if (c.output == ELaneOutput::kPictures) {
        s.operations.image.enabled = true;
        s.output.video.enabled = false;
        s.output.audio.enabled = false;
    } else if (c.output == ELaneOutput::kMp3) {
        s.output.muxer = "mp3";
        s.output.video.enabled = false;
    }
    for (const LaneSources& group : c.sources)
        for (int i = 0; i < group.count; ++i) {
            CJobSource src;
            // The name is numbered by the count of sources so far, so every source of every group
            // gets its own path, /m/f0, /m/f1 and on.
            src.path = L"/m/f" + std::to_wstring(s.sources.size());
            src.width = group.width;
            src.height = group.height;
            // -1 as the video stream is what the sound cases rest on: KindsOfWork expects such a
            // source to be kSound even in a video job.
            if (group.sound) src.videoStream = -1;
            s.sources.push_back(src);
        }
    return s;
}

// 4000x3000 pictures hold 144 MB each at once: three fit in 450 MB.
const LaneCase kLaneCases[] = {
    {"200 photos on 8 cores", ELaneOutput::kPictures, {{200, 4000, 3000}}, 8, 8 * kLaneGiB, 8},
    {"100 FLAC tracks to MP3 on 8 cores", ELaneOutput::kMp3, {{100, 0, 0, true}}, 8, 8 * kLaneGiB, 8},
    {"FLAC with a cover picture to MP3", ELaneOutput::kMp3, {{100, 600, 600}}, 8, 8 * kLaneGiB, 8},
    {"10 1080p videos on 8 cores", ELaneOutput::kVideo, {{10, 1920, 1080}}, 8, 8 * kLaneGiB, 2},
    {"10 1080p videos on 16 cores", ELaneOutput::kVideo, {{10, 1920, 1080}}, 16, 8 * kLaneGiB, 3},
    {"10 1080p videos on 2 cores", ELaneOutput::kVideo, {{10, 1920, 1080}}, 2, 8 * kLaneGiB, 1},
    {"videos of unknown size", ELaneOutput::kVideo, {{10, 0, 0}}, 8, 8 * kLaneGiB, 2},
    {"small videos on 8 cores", ELaneOutput::kVideo, {{50, 640, 360}}, 8, 8 * kLaneGiB, 8},
    {"sound files to a video format", ELaneOutput::kVideo, {{20, 0, 0, true}}, 8, 8 * kLaneGiB, 8},
    {"a budget for three big pictures", ELaneOutput::kPictures, {{200, 4000, 3000}}, 8, 450u << 20, 3},
    {"a budget for less than one picture", ELaneOutput::kPictures, {{5, 4000, 3000}}, 8, 10u << 20, 1},
    {"the biggest picture sets the budget", ELaneOutput::kPictures, {{50, 640, 480}, {1, 4000, 3000}}, 8, 450u << 20, 3},
    {"pictures of unknown size", ELaneOutput::kPictures, {{200, 0, 0}}, 8, 8 * kLaneGiB, 8},
    {"photos on the two cores of an affinity", ELaneOutput::kPictures, {{200, 4000, 3000}}, 2, 8 * kLaneGiB, 2},
    {"3 photos on 8 cores", ELaneOutput::kPictures, {{3, 4000, 3000}}, 8, 8 * kLaneGiB, 3},
    {"sound beside small videos", ELaneOutput::kVideo, {{10, 0, 0, true}, {10, 320, 240}}, 8, 8 * kLaneGiB, 8},
    {"sound beside one 1080p video", ELaneOutput::kVideo, {{10, 0, 0, true}, {1, 1920, 1080}}, 8, 8 * kLaneGiB, 2},
    {"an empty batch", ELaneOutput::kVideo, {}, 8, 8 * kLaneGiB, 1},
    // A 4K source made 1080p holds under 1 GB on 8 cores: half of an 8 GB
    // machine runs two; at its own size the encoder's pictures are four times
    // as large, and one runs.
    {"4K made 1080p on a machine of 8 GB", ELaneOutput::kVideo, {{10, 3840, 2160}}, 8, 4 * kLaneGiB, 2, L"1920x1080"},
    {"4K at its size on a machine of 8 GB", ELaneOutput::kVideo, {{10, 3840, 2160}}, 8, 4 * kLaneGiB, 1},
};

// Each case builds its settings, takes WorkOf for every source with the case's core count, then
// checks LanesFor against the expected lanes.
TEST(LanePlan, FilesAtOnceFollowTheKindOfWorkTheCoresAndTheMemory)
{
    for (const LaneCase& c : kLaneCases) {
        // Names the failing case in the test output, as the cases share one test body.
        SCOPED_TRACE(c.what);
        const CJobSettings settings = LaneSettingsFor(c);
        std::vector<CFileWork> work;
        for (const CJobSource& s : settings.sources) work.push_back(WorkOf(s, settings, c.cores));
        // The machine is built from the case's cores and budget, never from the host, so the
        // results do not depend on where the test runs.
        EXPECT_EQ(LanesFor(work, {c.cores, c.budget}), c.lanes);
    }
}

TEST(LanePlan, KindsOfWork)
{
    // Budget and lanes are 0 because this test calls only WorkOf.
    LaneCase pictures{"", ELaneOutput::kPictures, {{1, 4000, 3000}}, 8, 0, 0};
    CJobSettings s = LaneSettingsFor(pictures);
    EXPECT_EQ(WorkOf(s.sources[0], s).kind, EWorkKind::kPicture);
    // 4000 * 3000 * 4 * 3 = 144,000,000 bytes; 450 MiB (471,859,200 bytes) holds three such
    // pictures (432,000,000) but not four (576,000,000), which gives the table's 3 lanes.
    EXPECT_EQ(WorkOf(s.sources[0], s).bytes, uint64_t(4000) * 3000 * 4 * 3);
    LaneCase mp3{"", ELaneOutput::kMp3, {{1, 1920, 1080}}, 8, 0, 0};
    s = LaneSettingsFor(mp3);
    // An mp3 output makes the work kSound even for a 1920x1080 source.
    EXPECT_EQ(WorkOf(s.sources[0], s).kind, EWorkKind::kSound);
    LaneCase video{"", ELaneOutput::kVideo, {{1, 1920, 1080}, {1, 640, 480}, {1, 0, 0}, {1, 0, 0, true}}, 8, 0, 0};
    s = LaneSettingsFor(video);
    EXPECT_EQ(WorkOf(s.sources[0], s).kind, EWorkKind::kVideo);
    // 640x480 is kSmallVideo, while 1920x1080 and an unprobed 0x0 both count as kVideo.
    EXPECT_EQ(WorkOf(s.sources[1], s).kind, EWorkKind::kSmallVideo);
    EXPECT_EQ(WorkOf(s.sources[2], s).kind, EWorkKind::kVideo);
    EXPECT_EQ(WorkOf(s.sources[3], s).kind, EWorkKind::kSound);
}

// `taskset -c 0,1` leaves the process two cores, whatever the machine has:
// a thread narrowed to one of its cores counts one.
TEST(LanePlan, TheMachineCountsTheCoresOfTheAffinity)
{
    // Stays 0 if any affinity call fails, so such a failure fails the check below.
    unsigned cores = 0;
    // The narrowing is done on a thread of its own, so the main thread of the test process keeps
    // its affinity.
    std::thread([&] {
        cpu_set_t mine;
        CPU_ZERO(&mine);
        if (sched_getaffinity(0, sizeof mine, &mine) != 0) return;
        int first = 0;
        while (first < CPU_SETSIZE && !CPU_ISSET(first, &mine)) ++first;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(first, &one);
        // CMachine::This() is read from the narrowed thread, where it must count one core.
        if (pthread_setaffinity_np(pthread_self(), sizeof one, &one) == 0) cores = CMachine::This().cores;
    }).join();
    EXPECT_EQ(cores, 1u);
    EXPECT_GT(CMachine::This().memoryBudget, 0u);
}

}  // namespace
