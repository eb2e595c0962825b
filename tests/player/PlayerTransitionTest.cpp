// Play, Pause, Stop and Seek over a scripted graph: which state each leaves,
// where the graph was sought, and what the control was told.
#include "PlayerTestSupport.h"
#include "engine/MsgMng.h"
#include "platform/ResourceLibrary.h"
#include <gtest/gtest.h>

using namespace ptest;

namespace {

struct Rig {
    CQueuePoster poster;
    CPlayer player{poster};
    CRecordingCtrl ctrl{player};
    ComPtr<CFakeSource> source = MakeComObject<CFakeSource>();
    CKMFilePtr entry = MakeVideoEntry(source);

    Rig()
    {
        source->script.grab = GraphScript::Hang;  // the attach's still picture never comes
        player.Attach(&ctrl, &ctrl, entry.get());
        poster.Drain();
    }
    // Returns the graph the source built most recently for playback, or null before any build; the
    // transition test asserts it is non-null before using it.
    CFakeGraph* Graph() { return source->lastPlayback.Get(); }
    // Returns the graph's last recorded seek, or -1 when none was recorded; the graph's mutex is
    // held while its seek list is read.
    int64_t LastSeek()
    {
        std::lock_guard<std::mutex> lk(Graph()->mutex);
        return Graph()->seeks.empty() ? -1 : Graph()->seeks.back();
    }
    // The graph reaches the end of the source: its event and note, drained.
    void PlayToEnd()
    {
        // The position is set to 10 s, the length every graph case expects as the seek stop, so
        // the end and the resume position both land at 10 s.
        entry->m_currentPosition = 10 * kSecond;
        // EC_COMPLETE is the DirectShow event for playback reaching its end; draining then
        // delivers the player's note of it to the control.
        Graph()->Notify(EC_COMPLETE, 0, 0);
        poster.Drain();
    }
};

// Each case runs an optional setup step, then one action whose HRESULT must equal result; soughtTo
// of -1 means no graph may have been built at all.
struct TransitionCase {
    const char* name;
    std::function<void(Rig&)> before;
    std::function<HRESULT(Rig&)> action;
    HRESULT result;
    int state;        // play state after the action
    int playing;      // playing flag after the action
    int64_t soughtTo; // the graph's last seek (-1: no graph)
};

// For example, PlayFromTheEntrysPosition sets the entry to 2 s, and Play must return 0 with state
// 2, playing set and the graph sought to 2 s. Both converting cases must return 1 and leave state
// 0 with no graph.
const TransitionCase kCases[] = {
    {"PlayWhileConverting", [](Rig& r) { r.player.SetConverting(true); },
     [](Rig& r) { return r.player.Play(); }, 1, 0, 0, -1},
    {"SeekWhileConverting", [](Rig& r) { r.player.SetConverting(true); },
     [](Rig& r) { return r.player.Seek(3 * kSecond); }, 1, 0, 0, -1},
    {"PlayFromTheEntrysPosition", [](Rig& r) { r.entry->m_currentPosition = 2 * kSecond; },
     [](Rig& r) { return r.player.Play(); }, 0, 2, 1, 2 * kSecond},
    {"PlayAfterTheEndStartsFromZero",
     [](Rig& r) {
         // The return values of setup calls are not checked; only the action's result is compared.
         r.player.Play();
         r.PlayToEnd();
     },
     [](Rig& r) { return r.player.Play(); }, 0, 2, 1, 0},
    {"PlayWhilePausedGoesOnFromThePausedPosition",
     [](Rig& r) {
         r.player.Play();
         r.entry->m_currentPosition = 4 * kSecond;
         r.player.Pause();
     },
     [](Rig& r) { return r.player.Play(); }, 0, 2, 1, 4 * kSecond},
    {"PlayAfterEndThenSeekGoesOnFromTheSeek",
     [](Rig& r) {
         r.player.Play();
         r.PlayToEnd();
         r.player.Seek(5 * kSecond);
     },
     [](Rig& r) { return r.player.Play(); }, 0, 2, 1, 5 * kSecond},
    {"SeekWhilePlayingKeepsPlaying", [](Rig& r) { r.player.Play(); },
     [](Rig& r) { return r.player.Seek(6 * kSecond); }, 0, 2, 1, 6 * kSecond},
    {"SeekOnANewGraphLeavesItPaused", nullptr,
     [](Rig& r) { return r.player.Seek(7 * kSecond); }, 0, 1, 0, 7 * kSecond},
    {"SeekWhileStoppedLeavesItPaused",
     [](Rig& r) {
         r.player.Play();
         r.player.Stop();
     },
     [](Rig& r) { return r.player.Seek(8 * kSecond); }, 0, 1, 0, 8 * kSecond},
    {"StopWhilePlaying", [](Rig& r) { r.player.Play(); },
     [](Rig& r) { return r.player.Stop(); }, 0, 0, 0, 0},
};

// Prints a case by its name in failure messages.
void PrintTo(const TransitionCase& c, std::ostream* os) { *os << c.name; }

class PlayerTransitions : public ::testing::TestWithParam<TransitionCase> {};

}  // namespace

TEST_P(PlayerTransitions, LeaveTheExpectedState)
{
    const TransitionCase& c = GetParam();
    Rig r;
    // The setup step is optional; SeekOnANewGraphLeavesItPaused has none.
    if (c.before) c.before(r);
    EXPECT_EQ(c.action(r), c.result);
    // Posted notes are delivered before the states are read, so anything the action posted is
    // counted.
    r.poster.Drain();
    EXPECT_EQ(r.player.PlayState(), c.state);
    EXPECT_EQ(r.player.IsPlaying(), c.playing != 0);
    if (c.soughtTo < 0) {
        EXPECT_EQ(r.source->playbackBuilds.load(), 0) << "a refused call built no graph";
    } else {
        ASSERT_NE(r.Graph(), nullptr);
        EXPECT_EQ(r.LastSeek(), c.soughtTo);
        EXPECT_EQ(r.Graph()->state.load(), c.state) << "the graph is in the player's state";
        // Every case that builds a graph expects its seek stop at 10 s.
        EXPECT_EQ(r.Graph()->lastStop, 10 * kSecond) << "seeking ends at the duration";
    }
}

INSTANTIATE_TEST_SUITE_P(Table, PlayerTransitions, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A single paused seek must set both the current and the resume position, report one pause to the
// control, and leave the graph with filterMode 2.
TEST(PlayerCore, SeekSetsBothPositionsOfTheEntryAndTellsThePause)
{
    Rig r;
    EXPECT_EQ(r.player.Seek(3 * kSecond), 0);
    EXPECT_EQ(r.entry->m_currentPosition, 3 * kSecond);
    EXPECT_EQ(r.entry->m_resumePosition, 3 * kSecond);
    EXPECT_EQ(r.ctrl.paused, 1);
    EXPECT_EQ(r.Graph()->filterMode, 2);
}

namespace {
// AddRef and Release return 1 and count nothing; the handler lives on the test's stack. It keeps
// every text it is given and the flags of the last one.
struct CountingHandler : IMsgHandler {
    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    HRESULT OnTextMessage(const wchar_t* text, DWORD flags) override
    {
        texts.push_back(text);
        lastFlags = flags;
        return S_OK;
    }
    HRESULT OnNotifyMessage(DWORD, DWORD, DWORD) override { return S_OK; }
    std::vector<std::wstring> texts;
    DWORD lastFlags = 0;
};
}  // namespace

TEST(PlayerCore, AFailedPlayReportsTheCodeAndDoesNotShowPlaying)
{
    // The resource library is loaded so that the failure can be reported as text; the previous
    // library is put back before the checks.
    auto library = CResourceLibrary::Load(KM_RES_DIR);
    ASSERT_NE(library, nullptr);
    CResourceLibrary* previous = GetCurrentResourceLibrary();
    SetCurrentResourceLibrary(library.get());
    Rig r;
    r.source->buildResult = E_ACCESSDENIED;
    CountingHandler handler;
    // The handler is installed only around Play and is restored right after, before any assertion
    // can end the test early.
    IMsgHandler* old = __SetMessageHandler(&handler);
    HRESULT hr = r.player.Play();
    __SetMessageHandler(old);
    SetCurrentResourceLibrary(previous);
    EXPECT_EQ(hr, E_ACCESSDENIED);
    EXPECT_FALSE(r.player.IsPlaying());
    EXPECT_EQ(r.player.PlayState(), 0);
    EXPECT_EQ(r.player.m_bGraphReady, 0);
    ASSERT_EQ(handler.texts.size(), 1u);
    EXPECT_NE(handler.texts[0].find(L"access is denied"), std::wstring::npos) << "the cause in words";
    // 80070005 is the hex form of E_ACCESSDENIED; the message must not contain it.
    EXPECT_EQ(handler.texts[0].find(L"80070005"), std::wstring::npos) << "words, not the code";
    EXPECT_TRUE(handler.lastFlags & MSGF_ERROR);
}

TEST(PlayerCore, TheEndOfPlayTellsTheControlOnceAndKeepsTheResumePosition)
{
    Rig r;
    r.player.Play();
    r.PlayToEnd();
    EXPECT_EQ(r.ctrl.playEnds, 1);
    EXPECT_EQ(r.ctrl.states.back(), 1);
    EXPECT_EQ(r.player.PlayState(), 0);
    EXPECT_EQ(r.entry->m_resumePosition, 10 * kSecond);
}

TEST(PlayerCore, AttachingAnotherEntryAbortsAndClearsTheRewindFlagButTheSameEntryDoesNot)
{
    Rig r;
    // MarkPlayEnded sets the rewind flag. Attaching the same entry again keeps the flag, while
    // attaching a different entry clears it and reports state 0 first.
    r.player.MarkPlayEnded();
    r.player.Attach(&r.ctrl, &r.ctrl, r.entry.get());
    EXPECT_TRUE(r.player.IsRewinding());
    CKMFilePtr other = MakeVideoEntry(r.source, L"other.mp4");
    r.player.Attach(&r.ctrl, &r.ctrl, other.get());
    EXPECT_FALSE(r.player.IsRewinding());
    EXPECT_EQ(r.player.GetItem(), other.get());
    EXPECT_EQ(r.ctrl.states.front(), 0);
}

// The player registered with SetInstance is the one Instance returns. Once that player is
// destroyed, Instance returns null.
TEST(PlayerCore, OneProcessWidePlayerIsReachedThroughItsAccessor)
{
    CQueuePoster poster;
    {
        CPlayer player(poster);
        CPlayer::SetInstance(&player);
        EXPECT_EQ(CPlayer::Instance(), &player);
    }
    EXPECT_EQ(CPlayer::Instance(), nullptr) << "a destroyed player is no longer handed out";
}
