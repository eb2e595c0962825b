// The preview plays a source on its content's timeline, whatever its clock:
// it lasts as long as the content (not a damaged or missing stated length,
// not a jump of the clock), a seek to a content time shows the picture there
// (burnt-in counters), and playing through runs on from each gap at once,
// the shown time never leaping past the content's end.
#include "PlayerTestSupport.h"
#include "fixtures/ClockDamageFixtures.h"
#include "fixtures/CutSourceFixtures.h"
#include "fixtures/IrregularSourceFixtures.h"
#include "fixtures/MediaFixtures.h"
#include "fixtures/TestEnvironment.h"
#include "mediaeng/playback/PlaybackDemuxer.h"
#include "platform/PathText.h"
#include "platform/TextConv.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

namespace playertimeline {

using namespace ptest;
namespace fs = std::filesystem;

int64_t Units(double seconds) { return std::llround(seconds * 1e7); }


// Each shown picture's counter and the entry's position as it came.
class CTimedCtrl : public CRecordingCtrl {
public:
    CTimedCtrl(CPlayer& player, const CKMFile& entry) : CRecordingCtrl(player), m_entry(entry) {}
    void OnFrame(FRAME_RECORD* frame) override
    {
        CRecordingCtrl::OnFrame(frame);
        counters.push_back(ptest::FrameCounter(lastFormat, lastData));
        positions.push_back(m_entry.m_currentPosition);
    }
    bool GrabReady() const { return std::count(messages.begin(), messages.end(), kMsgGrabReady) > 0; }
    std::vector<int> counters;
    std::vector<int64_t> positions;

private:
    const CKMFile& m_entry;
};

struct SeekCheck {
    double at;    // content seconds
    int counter;  // the picture shown there
};

struct TimelineCase {
    const char* name;
    std::function<fs::path(const fs::path& dir)> source;
    double length;  // the content's, seconds
    std::vector<SeekCheck> seeks;
    int lastPicture;  // the counter of the content's last picture
};

std::ostream& operator<<(std::ostream& os, const TimelineCase& c) { return os << c.name; }

struct Rig {
    CQueuePoster poster;
    CPlayer player{poster};
    CKMFilePtr entry;
    std::unique_ptr<CTimedCtrl> ctrl;

    explicit Rig(const fs::path& file)
    {
        entry = CKMFile::Create(WideFromPath(file), 0);
        EXPECT_EQ(entry->OpenMediaSource(WideFromPath(file)), S_OK);
        ctrl = std::make_unique<CTimedCtrl>(player, *entry);
    }
    ~Rig() { player.Attach(nullptr, nullptr, nullptr); }

    // The picture a paused seek shows; -1 when none came.
    int ShownAfterSeek(double seconds)
    {
        const size_t before = ctrl->counters.size();
        if (player.Seek(Units(seconds)) != 0) return -1;
        if (!poster.DrainUntil([&] { return ctrl->counters.size() > before; }, 30s)) return -1;
        return ctrl->counters.back();
    }
};

class PreviewTimeline : public ::testing::TestWithParam<TimelineCase> {
protected:
    fs::path Source()
    {
        const fs::path dir = kmtest::TestDir() / "player-timeline" / GetParam().name;
        fs::create_directories(dir);
        return GetParam().source(dir);
    }
};

TEST_P(PreviewTimeline, LastsAsLongAsTheContentAndSeeksToItsTimes)
{
    const TimelineCase& c = GetParam();
    const fs::path file = Source();
    ASSERT_FALSE(file.empty()) << "fixture not written";
    Rig r(file);
    r.player.Attach(r.ctrl.get(), r.ctrl.get(), r.entry.get());
    // The still shown as the entry is attached comes from a graph of the
    // source, which reads its timeline.
    ASSERT_TRUE(r.poster.DrainUntil([&] { return r.ctrl->GrabReady(); }, 30s));
    EXPECT_NEAR(double(r.player.ShownLength(r.entry.get())) / 1e7, c.length, 0.1) << "as the entry is shown";
    for (const SeekCheck& s : c.seeks) EXPECT_EQ(r.ShownAfterSeek(s.at), s.counter) << "a seek to " << s.at << " s";
    EXPECT_NEAR(double(r.player.ShownLength(r.entry.get())) / 1e7, c.length, 0.1) << "once played";
}

TEST_P(PreviewTimeline, PlaysThroughToTheContentsEndWithoutALeap)
{
    const TimelineCase& c = GetParam();
    const fs::path file = Source();
    ASSERT_FALSE(file.empty()) << "fixture not written";
    Rig r(file);
    r.player.Attach(r.ctrl.get(), r.ctrl.get(), r.entry.get());
    ASSERT_EQ(r.ShownAfterSeek(0), c.seeks.front().counter);
    r.ctrl->counters.clear();
    r.ctrl->positions.clear();
    ASSERT_EQ(r.player.Play(), 0);
    // A gap is not waited through: the end comes as the content's does.
    ASSERT_TRUE(r.poster.DrainUntil([&] { return r.ctrl->playEnds >= 1; }, 60s));
    ASSERT_FALSE(r.ctrl->counters.empty());
    EXPECT_TRUE(std::is_sorted(r.ctrl->counters.begin(), r.ctrl->counters.end()));
    EXPECT_EQ(r.ctrl->counters.back(), c.lastPicture);
    // No picture is shown later than the content's end (a leap by a gap would be).
    const int64_t length = r.player.ShownLength(r.entry.get());
    EXPECT_NEAR(double(length) / 1e7, c.length, 0.1);
    EXPECT_LE(*std::max_element(r.ctrl->positions.begin(), r.ctrl->positions.end()), length);
    EXPECT_LE(r.entry->m_currentPosition, length);
}

fs::path EditList(const fs::path& d)
{
    const fs::path clip = fixtures::WriteClip(d / "clip.mp4", fixtures::SparseKeyMp4Desc());
    return clip.empty() ? clip : fixtures::WriteCutCopy(clip, d / "edit.mp4", 1.5, 4);
}
fs::path Jitter(const fs::path& d) { return fixtures::WriteJitterClip(d); }
fs::path LatePicture(const fs::path& d) { return fixtures::WriteLatePictureClip(d, 2.0); }
fs::path SoundFirst(const fs::path& d) { return fixtures::WriteSoundFirstClip(d); }
fs::path Jump300(const fs::path& d) { return fixtures::WriteClockJumpTs(d, 300.0); }
fs::path Jump13h(const fs::path& d) { return fixtures::WriteClockJumpTs(d, 13 * 3600.0); }
fs::path Inflated(const fs::path& d) { return fixtures::WriteInflatedLengthTs(d); }
fs::path Unlengthed(const fs::path& d) { return fixtures::WriteUnlengthedAvi(d); }
fs::path Wrapping(const fs::path& d) { return fixtures::WriteWrappingTs(d); }

INSTANTIATE_TEST_SUITE_P(
    Sources, PreviewTimeline,
    ::testing::Values(
        // Cut at 1.5 s of a 25 fps clip: its keyframe lies at -1.52 s, hidden by
        // the edit list; the cutter keeps two pictures past 4 s that the file's
        // length holds.
        TimelineCase{"EditListInsideAGop", EditList, 4.0, {{0, 38}, {0.5, 50}, {2.21, 93}}, 139},
        // Pictures up to 2.4 ms off a 30 fps grid; the first at zero.
        TimelineCase{"JitteringPictures", Jitter, 2.0, {{0, 0}, {0.51, 15}, {1.21, 36}}, 59},
        // Sound from 0, pictures from 2 s: the first picture covers the sound before it.
        TimelineCase{"PictureTwoSecondsAfterSound", LatePicture, 4.0, {{0, 0}, {1.0, 0}, {2.5, 12}, {3.01, 25}}, 49},
        TimelineCase{"SoundASecondBeforeThePictures", SoundFirst, 4.0, {{0, 0}, {1.5, 12}, {2.01, 25}}, 74},
        // The clock jumps at 1 s and stays: content 1.5 s is picture 37.
        TimelineCase{"ClockJumpOf300s", Jump300, 2.0, {{0, 0}, {0.5, 12}, {1.5, 37}, {1.9, 47}}, 49},
        TimelineCase{"ClockJumpOf13h", Jump13h, 2.0, {{0, 0}, {1.5, 37}, {1.9, 47}}, 49},
        // A damaged stamp 600 s ahead that the stated length believed.
        TimelineCase{"InflatedStatedLength", Inflated, 5.0, {{0, 0}, {2.01, 50}, {4.5, 112}}, 124},
        TimelineCase{"AviWithoutStatedLength", Unlengthed, 5.0, {{0, 0}, {2.01, 50}, {4.5, 112}}, 124},
        // The 33-bit clock wraps about 1.6 s in.
        TimelineCase{"ClockWrapping", Wrapping, 4.0, {{0, 0}, {1.5, 37}, {3.01, 75}}, 99}),
    [](const ::testing::TestParamInfo<TimelineCase>& info) { return std::string(info.param.name); });

// A file larger than the share of it read as the preview opens: the jump of
// its clock past that share is found as it plays, and cut from then on.
TEST(PreviewTimelineAsItPlays, AJumpPastWhatTheOpenReadIsCutAsItIsMet)
{
    const fs::path dir = kmtest::TestDir() / "player-timeline" / "jump-as-it-plays";
    fs::create_directories(dir);
    const fs::path file = fixtures::WriteClockJumpTs(dir, 300.0);
    ASSERT_FALSE(file.empty());
    mediaeng::playback::CPlaybackDemuxer demux;
    demux.SetTimelineBytes(int64_t(fs::file_size(file) / 4));  // the jump lies about halfway
    mediaeng::playback::CPlaybackInput input;
    input.url = file.string();
    std::wstring error;
    ASSERT_EQ(demux.Open(input, true, &error), S_OK) << WideToUtf8(error);
    const auto pictures = [&] {
        // Each picture's counter and its time, seconds.
        std::vector<std::pair<int, double>> shown;
        mediaeng::playback::CDecodedFrame f;
        while (demux.Next(f) == S_OK) {
            if (!f.video) continue;
            const AVFrame* p = f.frame.get();
            shown.emplace_back(fixtures::ReadCounterGray(p->data[0], p->linesize[0], p->width, p->height),
                               double(f.time) / 1e7);
        }
        return shown;
    };
    ASSERT_EQ(demux.Seek(0), S_OK);
    const auto played = pictures();
    ASSERT_EQ(played.size(), 50u);
    for (size_t i = 0; i < played.size(); ++i) {
        EXPECT_EQ(played[i].first, int(i));
        EXPECT_NEAR(played[i].second, double(i) * 0.04, 0.002) << "picture " << i;
    }
    // Once met, the gap is known to a seek too: it lands on a keyframe near
    // 1.5 s of content (a keyframe every 5 pictures; the session steps back
    // from a later one), not near 1.5 s of the file's clock (picture 20).
    ASSERT_EQ(demux.Seek(Units(1.5)), S_OK);
    const auto after = pictures();
    ASSERT_FALSE(after.empty());
    EXPECT_GE(after.front().first, 35);
    EXPECT_LE(after.front().first, 40);
    EXPECT_EQ(after.back().first, 49);
    for (const auto& [counter, at] : after) EXPECT_NEAR(at, counter * 0.04, 0.002) << "picture " << counter;
}

}  // namespace playertimeline
