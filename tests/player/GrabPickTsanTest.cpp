// The grab worker and the user-interface thread interleaved where the worker
// takes its next request: an entry shown just then (the old entry's grab
// aborted, the new one's requested) still gets its picture. Runs in the
// ThreadSanitizer build (label "tsan") too.
#include "PlayerTestSupport.h"
#include "platform/Sync.h"
#include <gtest/gtest.h>

using namespace ptest;

TEST(GrabPick, AnEntryShownAsTheWorkerTakesItsNextRequestIsStillGrabbed)
{
    WithWatchdog(120s, [] {
        CQueuePoster poster;
        CPlayer player(poster);
        CRecordingCtrl ctrl(player);
        auto first = MakeComObject<CFakeSource>();
        first->script.sample = std::vector<BYTE>(24, 0xA1);
        auto second = MakeComObject<CFakeSource>();
        second->script.sample = std::vector<BYTE>(24, 0xB2);
        second->script.grab = GraphScript::SampleAtFirstPoll;
        CKMFilePtr a = MakeVideoEntry(first, L"a.mp4");
        CKMFilePtr b = MakeVideoEntry(second, L"b.mp4");

        // The worker stops before its second pick: the first entry's grab is
        // done, the queue is empty and the pass has not noticed any abort.
        CEvent atSecondPick, go;
        int picks = 0;  // the worker's alone
        player.SetBeforePickHook([&] {
            if (++picks != 2) return;
            atSecondPick.Set();
            go.Wait();
        });
        player.Attach(&ctrl, &ctrl, a.get());
        atSecondPick.Wait();
        player.Attach(&ctrl, &ctrl, b.get());  // aborts what a may still grab, asks for b
        go.Set();

        ASSERT_TRUE(poster.DrainUntil([&] { return player.FindResult(b.get()) != nullptr; }))
            << "the new entry's request was dropped with the abort meant for the old one";
        EXPECT_EQ(BytesOf(player.FindResult(b.get())->frame.data), std::vector<BYTE>(24, 0xB2));
        EXPECT_EQ(second->grabBuilds.load(), 1);
        player.StopAndHold();
    });
}
