// The player over the real engine and a generated clip whose frames carry
// their number: a paused seek shows the frame at that time, and playing
// through ends once.
#include "PlayerTestSupport.h"
#include "platform/PathText.h"
#include "fixtures/MediaFixtures.h"
#include "fixtures/TestEnvironment.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>

using namespace ptest;
namespace fs = std::filesystem;

namespace {

// A per-suite folder under the shared test directory; create_directories makes it on first use and
// does nothing when it already exists.
fs::path TestDir()
{
    fs::path p = kmtest::TestDir() / "player";
    fs::create_directories(p);
    return p;
}


// A recording control that also reads each delivered frame's burnt-in counter, in delivery order,
// so a test can tell which frame was shown and that play never went backward; FrameCounter gives
// -1 for an unreadable frame.
class CCountingCtrl : public CRecordingCtrl {
public:
    using CRecordingCtrl::CRecordingCtrl;
    void OnFrame(FRAME_RECORD* frame) override
    {
        CRecordingCtrl::OnFrame(frame);
        // This must follow the base call, which is what fills lastFormat and lastData with this
        // frame.
        counters.push_back(ptest::FrameCounter(lastFormat, lastData));
    }
    std::vector<int> counters;
};

struct ClipRig {
    CQueuePoster poster;
    CPlayer player{poster};
    CCountingCtrl ctrl{player};
    CKMFilePtr entry;

    // Writes a fresh clip and opens it through the real engine. EXPECT is used rather than ASSERT
    // because a constructor cannot return early, so a failure is reported and the test goes on.
    explicit ClipRig(const char* name)
    {
        fs::path clip = fixtures::WriteClip(TestDir() / name);
        EXPECT_FALSE(clip.empty());
        entry = CKMFile::Create(WideFromPath(clip), 0);
        EXPECT_EQ(entry->OpenMediaSource(WideFromPath(clip)), S_OK);
        EXPECT_EQ(entry->m_hasVideo, 1);
    }
    // Detaching first drops the player's hold on ctrl and entry; in reverse declaration order,
    // entry and ctrl are destroyed before the player.
    ~ClipRig() { player.Attach(nullptr, nullptr, nullptr); }
};

}  // namespace

TEST(PlayerClip, APausedSeekDeliversTheFrameAtThatTime)
{
    ClipRig r("seek.mp4");
    r.player.Attach(&r.ctrl, &r.ctrl, r.entry.get());
    ASSERT_EQ(r.player.Seek(kSecond), 0);
    // The frame comes through the poster's queue, so the test drains it as the user-interface
    // thread until a counter arrives.
    ASSERT_TRUE(r.poster.DrainUntil([&] { return !r.ctrl.counters.empty(); }));
    EXPECT_EQ(r.ctrl.counters.back(), 25);
    EXPECT_EQ(r.player.PlayState(), 1);
    ASSERT_EQ(r.player.Seek(kSecond / 2), 0);
    // Waiting for any counter other than 25 lets a late frame of the first seek end the wait; the
    // next check then demands exactly 12.
    ASSERT_TRUE(r.poster.DrainUntil([&] { return r.ctrl.counters.back() != 25; }));
    EXPECT_EQ(r.ctrl.counters.back(), 12) << "no frame of the earlier seek shows after it";
    EXPECT_EQ(r.entry->m_currentPosition, kSecond / 2);
}

TEST(PlayerClip, PlayingThroughEndsOnceWithFramesInOrder)
{
    ClipRig r("through.mp4");
    r.player.Attach(&r.ctrl, &r.ctrl, r.entry.get());
    ASSERT_EQ(r.player.Seek(kSecond + kSecond / 2), 0);
    ASSERT_EQ(r.player.Play(), 0);
    EXPECT_TRUE(r.player.IsPlaying());
    // Playing from 1.5 s to the end of the clip is given 30 s before the test fails.
    ASSERT_TRUE(r.poster.DrainUntil([&] { return r.ctrl.playEnds >= 1; }, 30s));
    // Anything still on its way arrives now; a second end would too.
    r.poster.DrainUntil([] { return false; }, 300ms);
    EXPECT_EQ(r.ctrl.playEnds, 1);
    EXPECT_EQ(r.player.PlayState(), 0);
    ASSERT_FALSE(r.ctrl.counters.empty());
    EXPECT_TRUE(std::is_sorted(r.ctrl.counters.begin(), r.ctrl.counters.end()));
    // The first frame shown is at or past 1.5 s, where the clip's numbering gives 37.
    EXPECT_GE(r.ctrl.counters.front(), 37);
    EXPECT_GE(r.ctrl.counters.back(), 45);
    EXPECT_GT(r.entry->m_currentPosition, kSecond + kSecond / 2) << "the entry followed the play";
}
