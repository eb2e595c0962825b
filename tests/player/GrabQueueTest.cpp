// The frame grabber's queue as the player drives it: one request per entry,
// none while converting, a failing entry skipped for the next, removed
// entries dropped, each picture cached on its own entry.
#include "PlayerTestSupport.h"
#include "platform/Sync.h"
#include <gtest/gtest.h>

using namespace ptest;

namespace {

// Takes the source's mutex because the grab worker sets lastGrab from its own thread. The returned
// smart pointer holds the graph after the lock is released.
ComPtr<CFakeGraph> LastGrab(CFakeSource& source)
{
    std::lock_guard<std::mutex> lk(source.mutex);
    return source.lastGrab;
}

// The blocker's grab stops inside its graph build until gate is set. While it waits, every request
// a test makes stays queued, so the queue can be inspected before the gate opens.
struct GrabRig {
    // The first grab waits at this gate, so later requests stay queued.
    CEvent gate;
    // Set on the worker thread once the blocker's grab reaches the gate. It is atomic because the
    // constructor polls it from the test thread.
    std::atomic<bool> blocked{false};
    CQueuePoster poster;
    CPlayer player{poster};
    CRecordingCtrl ctrl{player};
    ComPtr<CFakeSource> blockerSource = MakeComObject<CFakeSource>();
    CKMFilePtr blocker = MakeVideoEntry(blockerSource, L"blocker.mp4");

    GrabRig()
    {
        blockerSource->script.sample = std::vector<BYTE>(24, 0xB0);
        blockerSource->beforeGrabBuild = [this] {
            blocked = true;
            gate.Wait();
        };
        // Attaching the blocker asks for its grab; the worker then runs beforeGrabBuild and stops
        // at the gate.
        player.Attach(&ctrl, &ctrl, blocker.get());
        // Waiting here makes sure a test's own requests queue behind the blocker rather than being
        // picked at once.
        poster.DrainUntil([this] { return blocked.load(); });
    }
    // The destructor body runs before the members are destroyed, so the gate opens before the
    // player and its worker go, even in a test that never opened it.
    ~GrabRig() { gate.Set(); }
    ComPtr<CFakeSource> Source(BYTE value)
    {
        ComPtr<CFakeSource> s = MakeComObject<CFakeSource>();
        s->script.sample = std::vector<BYTE>(24, value);
        return s;
    }
    // Idle means nothing is queued and the blocker's own request has ended too.
    bool Idle() { return player.PendingRequests() == 0 && !player.HasRequestFor(blocker.get()); }
};

}  // namespace

TEST(GrabQueue, TheSameEntryTwiceMakesOneRequestAndOneGrab)
{
    GrabRig r;
    auto source = r.Source(0x11);
    CKMFilePtr a = MakeVideoEntry(source, L"a.mp4");
    // With a null out pointer, GetFrame only asks for a grab. The second call finds the entry
    // already queued and adds nothing.
    EXPECT_EQ(r.player.GetFrame(a.get(), nullptr), 0);
    EXPECT_EQ(r.player.GetFrame(a.get(), nullptr), 0);
    EXPECT_EQ(r.player.PendingRequests(), 1u);
    r.gate.Set();
    ASSERT_TRUE(r.poster.DrainUntil([&] { return r.player.FindResult(a.get()) != nullptr; }));
    EXPECT_EQ(source->grabBuilds.load(), 1);
    FRAME_RECORD* rec = nullptr;
    // Once the result is cached, GetFrame fills rec from the cache and builds no graph, so
    // grabBuilds stays at 1.
    EXPECT_EQ(r.player.GetFrame(a.get(), &rec), 0) << "a result is served again without a grab";
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(std::vector<BYTE>(rec->pbData, rec->pbData + rec->cbData), std::vector<BYTE>(24, 0x11));
    EXPECT_EQ(source->grabBuilds.load(), 1);
}

// This test uses a bare player with no rig. While converting, GetFrame returns 0, leaves rec as it
// was, queues nothing and does not start the worker.
TEST(GrabQueue, NoRequestWhileConverting)
{
    CQueuePoster poster;
    CPlayer player(poster);
    auto source = MakeComObject<CFakeSource>();
    CKMFilePtr a = MakeVideoEntry(source);
    player.SetConverting(true);
    FRAME_RECORD untouched;
    FRAME_RECORD* rec = &untouched;
    EXPECT_EQ(player.GetFrame(a.get(), &rec), 0);
    EXPECT_EQ(rec, &untouched);
    EXPECT_EQ(player.PendingRequests(), 0u);
    EXPECT_FALSE(player.WorkerStarted());
}

TEST(GrabQueue, AFailingEntryIsSkippedAndTheNextOneServedOnItsOwnEntry)
{
    GrabRig r;
    auto bad = r.Source(0x22);
    bad->buildResult = E_FAIL;
    bad->buildError = L"the file is damaged";
    auto good = r.Source(0x33);
    CKMFilePtr a = MakeVideoEntry(bad, L"bad.mp4");
    CKMFilePtr b = MakeVideoEntry(good, L"good.mp4");
    r.player.GetFrame(a.get(), nullptr);
    r.player.GetFrame(b.get(), nullptr);
    // Cleared after the requests, so the checks below see only the messages from the grabs
    // themselves.
    r.ctrl.messages.clear();
    r.gate.Set();
    ASSERT_TRUE(r.poster.DrainUntil([&] { return r.player.FindResult(b.get()) && !a->m_lastError.empty(); }));
    EXPECT_EQ(a->m_lastError, L"the file is damaged") << "the worker's error text reaches the entry";
    EXPECT_TRUE(r.player.IsErrorHappened());
    EXPECT_EQ(r.player.FindResult(a.get()), nullptr);
    // An entry whose grab failed gets 1 rather than 0, and no second graph is built for it.
    EXPECT_EQ(r.player.GetFrame(a.get(), nullptr), 1) << "an entry with an error text gets no request";
    EXPECT_EQ(bad->grabBuilds.load(), 1);

    CGrabResult* result = r.player.FindResult(b.get());
    EXPECT_EQ(BytesOf(result->frame.data), std::vector<BYTE>(24, 0x33));
    EXPECT_EQ(result->frame.format, MakeFormat(4, 2));
    ASSERT_NE(b->GetStreamInfo(), nullptr) << "the picture at 0 is the entry's first frame";
    EXPECT_EQ(BytesOf(b->GetStreamInfo()->data), std::vector<BYTE>(24, 0x33));
    // libswscale reads past a picture's last byte: both copies are padded.
    EXPECT_TRUE(IsPadded(result->frame.data));
    EXPECT_TRUE(IsPadded(b->GetStreamInfo()->data));
    // The failed entry keeps no first frame.
    EXPECT_EQ(a->GetStreamInfo(), nullptr);
    EXPECT_FALSE(r.ctrl.messages.empty());
    EXPECT_EQ(r.ctrl.messages.back(), kMsgGrabReady);
}

TEST(GrabQueue, ARemovedEntryAtTheHeadIsDroppedAndTheNextServed)
{
    GrabRig r;
    auto sa = r.Source(0x44);
    auto sb = r.Source(0x55);
    CKMFilePtr a = MakeVideoEntry(sa, L"a.mp4");
    CKMFilePtr b = MakeVideoEntry(sb, L"b.mp4");
    r.player.GetFrame(a.get(), nullptr);
    r.player.GetFrame(b.get(), nullptr);
    a->MarkRemoved();
    CKMFile* removed = a.get();
    a.reset();  // the project lets go; the request still holds it
    r.gate.Set();
    ASSERT_TRUE(r.poster.DrainUntil([&] { return r.player.FindResult(b.get()) != nullptr; }));
    // No graph was built for the removed entry; it was dropped when it reached the head of the
    // queue and b was served instead.
    EXPECT_EQ(sa->grabBuilds.load(), 0);
    EXPECT_EQ(r.player.FindResult(removed), nullptr);
}

TEST(GrabQueue, AnAbortedGrabEndsWithoutAResultAndIsAskedForAgainWhenShownAgain)
{
    GrabRig r;
    auto hanging = r.Source(0x66);
    hanging->script.grab = GraphScript::Hang;
    CKMFilePtr a = MakeVideoEntry(hanging, L"a.mp4");
    r.player.GetFrame(a.get(), nullptr);
    r.gate.Set();
    // Waits until a's graph is running, so the abort lands on a grab under way rather than on a
    // queued request.
    ASSERT_TRUE(r.poster.DrainUntil([&] {
        ComPtr<CFakeGraph> g = LastGrab(*hanging);
        return g && g->runs.load() == 1;
    }));
    ComPtr<CFakeGraph> grab = LastGrab(*hanging);
    r.player.AbortGrab();
    // The abort stops the graph, and the request for a goes away without being put back.
    ASSERT_TRUE(r.poster.DrainUntil([&] { return grab->stops.load() >= 1 && !r.player.HasRequestFor(a.get()); }));
    r.poster.Drain();
    EXPECT_EQ(r.player.PendingRequests(), 0u) << "an aborted grab does not go back into the queue";
    EXPECT_EQ(r.player.FindResult(a.get()), nullptr) << "nothing is cached for it";
    EXPECT_EQ(r.player.GetFrame(a.get(), nullptr), 0);
    EXPECT_TRUE(r.player.HasRequestFor(a.get())) << "shown again, the entry asks again";
    // The new request for a would hang like the first one, so the player is stopped here before
    // the rig is torn down.
    r.player.StopAndHold();
}

TEST(GrabQueue, ClickingThroughEntriesGrabsOnlyTheOneShownLast)
{
    GrabRig r;
    std::vector<ComPtr<CFakeSource>> sources;
    std::vector<CKMFilePtr> entries;
    for (BYTE i = 0; i < 5; ++i) {
        // Entry i's picture bytes are 0x80 + i, so the last of the five, i = 4, reads 0x84.
        sources.push_back(r.Source(BYTE(0x80 + i)));
        entries.push_back(MakeVideoEntry(sources.back(), L"clip" + std::to_wstring(i) + L".mp4"));
        r.player.Attach(&r.ctrl, &r.ctrl, entries.back().get());
    }
    r.gate.Set();  // the grab of the first entry shown goes on and ends aborted
    CKMFile* last = entries.back().get();
    ASSERT_TRUE(r.poster.DrainUntil([&] { return r.player.FindResult(last) != nullptr; }));
    EXPECT_EQ(BytesOf(r.player.FindResult(last)->frame.data), std::vector<BYTE>(24, 0x84));
    for (size_t i = 0; i + 1 < sources.size(); ++i)
        EXPECT_EQ(sources[i]->grabBuilds.load(), 0) << "entry " << i << " was clicked past";
    ASSERT_TRUE(r.poster.DrainUntil([&] { return r.Idle(); }));
    // The first click aborted the blocker's grab, so nothing is stored for it, and only the last
    // entry's picture is cached.
    EXPECT_EQ(r.player.FindResult(r.blocker.get()), nullptr);
    EXPECT_EQ(r.player.ResultCount(), 1u);
}

TEST(GrabQueue, AGrabThatEndsWithoutAFrameLeavesAnEmptyResultAndTellsTheControl)
{
    GrabRig r;
    auto empty = r.Source(0);
    empty->script.grab = GraphScript::EndWithoutSample;
    CKMFilePtr a = MakeVideoEntry(empty, L"a.mp4");
    r.player.Attach(&r.ctrl, &r.ctrl, a.get());  // the blocker's grab ends unserved
    r.gate.Set();
    r.ctrl.messages.clear();
    const int endsBefore = r.ctrl.playEnds;
    ASSERT_TRUE(r.poster.DrainUntil([&] { return r.player.FindResult(a.get()) != nullptr; }));
    // A grab that ends with no sample still stores a result, with a zero-byte record, and it
    // counts as an error.
    EXPECT_EQ(r.player.FindResult(a.get())->frame.record.cbData, 0u);
    EXPECT_TRUE(r.player.IsErrorHappened());
    ASSERT_FALSE(r.ctrl.messages.empty());
    EXPECT_EQ(r.ctrl.messages.back(), kMsgGrabReady);
    EXPECT_EQ(r.ctrl.playEnds, endsBefore + 1) << "a finished grab ends like a play";
}

TEST(GrabQueue, AttachingANullEntryFreesTheCacheAndThePendingRequests)
{
    GrabRig r;
    auto source = r.Source(0x77);
    CKMFilePtr a = MakeVideoEntry(source, L"a.mp4");
    r.player.GetFrame(a.get(), nullptr);
    r.player.Attach(&r.ctrl, &r.ctrl, nullptr);
    EXPECT_EQ(r.player.PendingRequests(), 0u);
    r.gate.Set();
    // Waits for the blocker's grab to end, then drains once more for whatever it posted, before
    // checking that nothing was stored.
    r.poster.DrainUntil([&] { return !r.player.HasRequestFor(r.blocker.get()); });
    r.poster.Drain();
    EXPECT_EQ(r.player.ResultCount(), 0u) << "a grab of a freed cache is not stored";
    EXPECT_EQ(source->grabBuilds.load(), 0);
}

TEST(GrabQueue, ShutDownEndsAHangingGrab)
{
    WithWatchdog(30s, [] {
        CQueuePoster poster;
        auto source = MakeComObject<CFakeSource>();
        source->script.grab = GraphScript::Hang;
        CKMFilePtr a = MakeVideoEntry(source);
        {
            CPlayer player(poster);
            player.GetFrame(a.get(), nullptr);
            // Waits until the hanging graph runs, so shutdown has a grab under way to end.
            poster.DrainUntil([&] {
                ComPtr<CFakeGraph> g = LastGrab(*source);
                return g && g->runs.load() == 1;
            });
            player.StopAndHold();
        }  // joins the worker
        // The graph was stopped, which is what let the worker finish and the player's destruction
        // return before the watchdog fired.
        EXPECT_GE(LastGrab(*source)->stops.load(), 1);
    });
}

namespace {
// A picture file's source: its one frame reads at once.
class CPictureSource : public CFakeSource {
public:
    // Returns S_OK at once for any time and fills nothing, standing for a file whose one frame is
    // always ready.
    HRESULT ReadFrame(REFERENCE_TIME, void*, BYTE**, DWORD*, BYTE**) override { return S_OK; }
};
}  // namespace

// The preview of an audio file (or of a picture whose source is gone) shows
// no picture, not the one of the file selected before it.
TEST(GrabQueue, AFileWithoutAPictureGetsNoneNotThePreviousFilesPicture)
{
    CQueuePoster poster;
    CPlayer player(poster);
    CKMFilePtr picture = CKMFile::Create(L"photo.jpg", 0);
    picture->SetSource(MakeComObject<CPictureSource>().Get());
    picture->m_hasFrameSize = 1;
    FRAME_RECORD* rec = nullptr;
    // The first call only queues the read. rec is filled by a later call, once the result is in.
    ASSERT_EQ(player.GetFrame(picture.get(), &rec), 0);
    ASSERT_TRUE(poster.DrainUntil([&] { return player.GetFrame(picture.get(), &rec) == 0 && rec; }))
        << "the picture is shown once read";

    CKMFilePtr song = CKMFile::Create(L"song.mp3", 0);
    song->m_duration = 10 * kSecond;
    rec = reinterpret_cast<FRAME_RECORD*>(&player);  // anything but null
    EXPECT_EQ(player.GetFrame(song.get(), &rec), 0);
    EXPECT_EQ(rec, nullptr) << "an audio file has no picture";

    // Showing the picture again first makes rec non-null, so the null checked below comes from the
    // gone picture and not from the song before it.
    ASSERT_EQ(player.GetFrame(picture.get(), &rec), 0);
    ASSERT_NE(rec, nullptr);
    CKMFilePtr gone = CKMFile::Create(L"gone.png", 0);  // a picture whose source could not be opened
    gone->m_hasFrameSize = 1;
    EXPECT_EQ(player.GetFrame(gone.get(), &rec), 0);
    EXPECT_EQ(rec, nullptr) << "a picture that cannot be read shows none";
}
