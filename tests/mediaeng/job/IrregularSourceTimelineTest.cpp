// The rules of a source's timeline on their own: where its content starts
// given its streams' first times, and which forward jumps of its clock are
// gaps cut from the content.
#include "mediaeng/av/AvHandles.h"
#include "mediaeng/job/source/SourceTimeline.h"
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <vector>

namespace irregulartimeline {

using mediaeng::job::CClockGaps;
using mediaeng::job::ContentStart;

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
constexpr double kNothingRead = -std::numeric_limits<double>::infinity();

struct StartCase {
    const char* name;
    double video, audio;  // first times in seconds; NaN: no such stream
    double want;
};

TEST(SourceTimeline, ContentStartsWhereTheEarliestContentDoes)
{
    const StartCase cases[] = {
        {"pictures and sound together", 1.4, 1.4, 1.4},
        {"sound 2 s before the pictures", 2.0, 0.0, 0.0},
        {"sound 0.55 s before 25 fps pictures: back 14 whole frames", 1.0, 0.45, 0.44},
        {"sound an encoder's delay before the pictures", 0.023, 0.0, 0.023},
        {"sound a muxer's preload before the pictures", 1.5, 1.4, 1.5},
        {"sound after the pictures", 0.0, 0.5, 0.0},
        {"priming as negative sound times", 0.0, -0.007, 0.0},
        {"sound alone with priming", kNone, -0.007, 0.0},
        {"pictures and sound before zero (an edit list)", -1.5, -1.5, -1.5},
        {"pictures alone", 3.0, kNone, 3.0},
        {"nothing says", kNone, kNone, 7.0},
    };
    AVFormatContext* raw = avformat_alloc_context();
    ASSERT_TRUE(raw);
    mediaeng::av::InputPtr ctx(raw);
    AVStream* video = avformat_new_stream(ctx.get(), nullptr);
    AVStream* audio = avformat_new_stream(ctx.get(), nullptr);
    ASSERT_TRUE(video && audio);
    video->time_base = audio->time_base = AVRational{1, 1000};
    for (const StartCase& c : cases) {
        video->start_time = std::isnan(c.video) ? AV_NOPTS_VALUE : std::llround(c.video * 1000);
        audio->start_time = std::isnan(c.audio) ? AV_NOPTS_VALUE : std::llround(c.audio * 1000);
        EXPECT_NEAR(ContentStart(std::isnan(c.video) ? nullptr : video, std::isnan(c.audio) ? nullptr : audio, 0.04, 7.0),
                    c.want, 1e-9)
            << c.name;
    }
}

// Packets as the demuxer hands them: each stream's time and where it had got to.
struct Packet {
    double t;
    double streamEnd;
};

struct GapCase {
    const char* name;
    std::vector<Packet> packets;  // reached runs on as the packets' ends (t + 0.04)
    std::vector<double> gapLengths;
    double later;      // a time after the packets, in seconds of the file's clock
    double laterWant;  // as content
};

TEST(SourceTimeline, AForwardJumpThatStaysIsCut)
{
    const GapCase cases[] = {
        {"an even clock", {{0.0, kNothingRead}, {0.04, 0.04}, {0.08, 0.08}}, {}, 0.12, 0.12},
        {"a jump of 300 s that stays", {{0.96, 0.96}, {300.0 + 1.0, 1.0}, {301.04, 1.04}}, {300.0}, 302.0, 2.0},
        {"a jump of 13 h that stays", {{0.96, 0.96}, {46801.0, 1.0}, {46801.04, 1.04}}, {46800.0}, 46802.0, 2.0},
        {"one damaged stamp, then the clock comes back", {{0.96, 0.96}, {3601.0, 1.0}, {1.04, 1.0}}, {}, 2.0, 2.0},
        {"a picture held 3 s: no gap", {{0.96, 0.96}, {4.0, 1.0}}, {}, 5.0, 5.0},
        {"two jumps that stay", {{0.96, 0.96}, {101.0, 1.0}, {101.04, 1.04}, {301.08, 1.08}, {301.12, 1.12}},
         {100.0, 200.0}, 302.0, 2.0},
    };
    for (const GapCase& c : cases) {
        CClockGaps gaps;
        double reached = kNothingRead;
        for (const Packet& p : c.packets) {
            gaps.NotePacket(p.t, reached, p.streamEnd);
            reached = std::max(reached, gaps.ToContent(p.t) + 0.04);
        }
        ASSERT_EQ(gaps.Gaps().size(), c.gapLengths.size()) << c.name;
        for (size_t i = 0; i < c.gapLengths.size(); ++i) EXPECT_NEAR(gaps.Gaps()[i].length, c.gapLengths[i], 1e-9) << c.name;
        EXPECT_NEAR(gaps.ToContent(c.later), c.laterWant, 1e-9) << c.name;
        EXPECT_NEAR(gaps.ToSource(c.laterWant), c.later, 1e-9) << c.name;
    }
}

// Where a run of packets ends: a lone stamp far ahead is damage wherever it
// lies in the run, the first packet included; a jump that stays is real.
TEST(SourceTimeline, TheEndIsWhereConfirmedPacketsEnd)
{
    struct EndCase {
        const char* name;
        std::vector<double> starts;  // packets of 0.04 s, in the order read
        double want;
    } cases[] = {
        {"an even run", {4.0, 4.04, 4.08, 4.12, 4.16}, 4.2},
        {"a damaged stamp in the middle", {4.0, 4.04, 604.08, 4.12, 4.16}, 4.2},
        {"a damaged stamp first", {604.0, 4.04, 4.08, 4.12, 4.16, 4.2}, 4.24},
        {"a damaged stamp last", {4.0, 4.04, 4.08, 4.12, 604.16}, 4.16},
        {"a jump that stays", {4.0, 4.04, 304.08, 304.12, 304.16, 304.2}, 304.24},
        {"fewer packets than confirm one another", {1.0, 1.04}, 1.08},
    };
    for (const EndCase& c : cases) {
        mediaeng::job::CTrustedEnd end;
        for (double t : c.starts) end.Note(t, t + 0.04);
        EXPECT_NEAR(end.End(), c.want, 1e-9) << c.name;
    }
    EXPECT_EQ(mediaeng::job::CTrustedEnd().End(), kNothingRead);
}

}  // namespace irregulartimeline
