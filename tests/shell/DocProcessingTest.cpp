// The conversion road of the document: how engine flags and events become log
// lines, progress and state, and how start, pause, resume and stop drive the
// project's job and the elapsed time.
#include "ShellTestSupport.h"
#include "document/KestrelMediaDoc.h"
#include "document/ShellStrings.h"
#include "platform/TextConv.h"
#include <gtest/gtest.h>

using namespace shelltest;
using Events = std::vector<std::wstring>;
namespace fs = std::filesystem;

namespace {

std::wstring Msg(DWORD code, const std::wstring& text)
{
    wchar_t hex[16];
    std::swprintf(hex, 16, L"%X", static_cast<unsigned>(code));
    return L"msg|" + std::wstring(hex) + L"|" + text;
}

std::wstring Elapsed(const std::wstring& time)
{
    return Msg(LOG_PLAIN, ShellText(IDS_RUN_ELAPSED, {TextArg(time)}));
}

// Exposes the engine side of the document to the tables.
class TestDoc : public CKestrelMediaDoc {
public:
    explicit TestDoc(CMessageMng* mng, IRunClock* clock) : CKestrelMediaDoc(mng, nullptr, nullptr, clock)
    {
        OnNewDocument();
        SetConvertingSetter([this](bool on) { converting = on; });
    }
    using CKestrelMediaDocProcessing::HandleNotifyMessage;
    using CKestrelMediaDocProcessing::OnEngineMessage;
    bool converting = false;
};

class DocProcessing : public ::testing::Test {
protected:
    DocProcessing() : doc(nullptr, &clock) { doc.AddListener(&listener); }

    ResourceScope resources;
    FakeClock clock;
    TestDoc doc;
    RecordingListener listener;
};

TEST_F(DocProcessing, EngineFlagsDecideInFixedOrder)
{
    const std::wstring t = L"text";
    const std::wstring end = Msg(LOG_PLAIN, ShellText(IDS_RUN_END));
    const std::wstring stop = Msg(LOG_PLAIN, ShellText(IDS_RUN_STOP));
    struct Case {
        DWORD flags;
        Events expected;
    } cases[] = {
        {0x400 | 0x100, {Msg(0x400, t)}},  // passed on; the job is not treated as finished
        {0x120, {end, Elapsed(L"00:00"), L"finished"}},  // finished, and no file counted
        {0x40 | 0x02, {}},
        {0x40 | 0x80, {}},
        {0x40 | 0x200, {}},
        {0x40 | 0x20, {}},
        {0x40 | 0x08, {}},
        {0x40 | 0x10, {}},
        {0x02, {stop, Elapsed(L"00:00"), L"aborted"}},
        {0x800 | 0x10, {}},  // a stop's word on a file: held for the end of the run
        {0x80, {Msg(LOG_PLAIN, ShellText(IDS_ENGINE_TEXT, {TextArg(t)}))}},
        {0x200, {Msg(LOG_NOTE, ShellText(IDS_ENGINE_NOTE, {TextArg(t)}))}},
        {0x20, {}},  // an output: "File converted." waits for its source to be counted
        {0x08, {Msg(8, t)}},
        {0x10, {Msg(16, t)}},
        {0x00, {Msg(0, t)}},
        {0x01, {Msg(1, t)}},
        {0x04, {Msg(4, t)}},
        {0x1000, {Msg(0x1000, t)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags 0x" << std::hex << c.flags);
        TestDoc fresh(nullptr, &clock);
        RecordingListener heard;
        fresh.AddListener(&heard);
        fresh.OnTextMessage(t.c_str(), c.flags);
        EXPECT_EQ(heard.events, c.expected);
        EXPECT_EQ(fresh.GetFilesDone(), 0);
    }
}

TEST_F(DocProcessing, ProgressEventsFollowJobPartAndPassWeights)
{
    struct Step {
        DWORD id, value, extra;
        Events expected;
    } steps[] = {
        {MSGE_FILE_POS, 1000, 0, {}},  // no file total yet: the progress stays
        {MSGE_NEW_JOB, 100, 5000, {L"range|5000", L"pos|100"}},
        {MSGE_FILE_POS, 1000, 2000, {L"pos|350"}},      // half a file = 250 units
        {MSGE_FILE_POS, 2000, 0, {L"pos|600"}},         // total 2000 still known
        {MSGE_PASS, 500000, 0, {}},                     // 500 units done, next pass at half weight
        {MSGE_FILE_POS, 1000, 0, {L"pos|725"}},         // 100 + 125 + 500
        {MSGE_PASS, 0xFFFFFFFFu, 0, {}},                // weight 1, passes forgotten
        {MSGE_FILE_POS, 2000, 0, {L"pos|600"}},
        {MSGE_NEXT_PART, 600, 3000, {L"range|3000", L"pos|700"}},
        {MSGE_FILE_POS, 2000, 0, {L"pos|1200"}},        // job base + part base + 500
        {MSGE_PROGRESS_POS, 42, 0, {L"pos|42"}},
        {9999, 1, 2, {}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "event " << s.id << " value " << s.value);
        doc.OnNotifyMessage(s.id, s.value, s.extra);
        EXPECT_EQ(listener.Take(), s.expected);
    }
}

TEST_F(DocProcessing, TextEventsGoThroughTheEngineMessageRules)
{
    doc.OnNotifyText(MSGE_ENGINE_TEXT, L"x", 0);
    doc.OnNotifyText(MSGE_TEXT_FLAGS, L"y", MSGF_WARNING);
    doc.OnNotifyText(MSGE_TEXT_FLAGS, L"z", 0);  // not handled: nothing is broadcast
    EXPECT_EQ(listener.Take(), (Events{Msg(LOG_PLAIN, ShellText(IDS_ENGINE_TEXT, {TextArg(L"x")})), Msg(16, L"y")}));
}

TEST_F(DocProcessing, ListenersHearBroadcastsInRegistrationOrder)
{
    RecordingListener second;
    std::vector<std::wstring> order;
    struct Tagging : RecordingListener {
        Tagging(std::vector<std::wstring>& o, std::wstring tag) : order(o), tag(std::move(tag)) {}
        void ClearMessages() override { order.push_back(tag); }
        std::vector<std::wstring>& order;
        std::wstring tag;
    } a(order, L"a"), b(order, L"b");
    TestDoc d(nullptr, &clock);
    d.AddListener(&a);
    d.AddListener(&b);
    d.AddListener(&a);  // already there
    d.BroadcastClearMessages();
    EXPECT_EQ(order, (std::vector<std::wstring>{L"a", L"b"}));
    d.ReportError(L"bad");
    EXPECT_EQ(a.events, (Events{Msg(8, L"bad")}));
}

TEST_F(DocProcessing, PauseAndStopDoNothingWhileIdle)
{
    doc.PauseConversion();
    doc.StopConversion();
    EXPECT_TRUE(listener.events.empty());  // no stop line, no file counted
    EXPECT_EQ(doc.GetRunState(), CRunManager::kIdle);
}

// A project with one generated clip and the video output on, so the real job
// is made and filled; the runner only counts.
class DocRun : public DocProcessing {
protected:
    DocRun()
    {
        clip = AddClipToConvert(*doc.GetProject(),
                                TestFolder(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    }

    FakeRunnerScope runner;
    std::filesystem::path clip;
};

TEST_F(DocRun, StartPauseResumeTwiceStopCountsOnlyRunningStretches)
{
    ASSERT_FALSE(clip.empty());
    ASSERT_EQ(doc.StartConversion(), S_OK);
    EXPECT_EQ(doc.GetRunState(), CRunManager::kRunning);
    EXPECT_TRUE(doc.converting);
    EXPECT_EQ(FakeRunnerScope::counts.runs, 1);
    Events started = listener.Take();
    ASSERT_EQ(started.size(), 3u);
    EXPECT_EQ(started[0], L"clear");
    EXPECT_EQ(started[1], L"done|0");
    EXPECT_EQ(started[2].rfind(L"msg|1|", 0), 0u);

    EXPECT_EQ(doc.StartConversion(), S_FALSE);  // already running: nothing happens
    EXPECT_TRUE(listener.Take().empty());

    clock.tick += 3000;  // run 3 s
    doc.PauseConversion();
    EXPECT_EQ(doc.GetRunState(), CRunManager::kPaused);
    EXPECT_EQ(FakeRunnerScope::counts.pauses, 1);
    clock.tick += 60000;  // paused a minute
    doc.PauseConversion();  // resume
    EXPECT_EQ(doc.GetRunState(), CRunManager::kRunning);
    clock.tick += 2000;
    doc.PauseConversion();
    clock.tick += 9000;
    EXPECT_EQ(doc.StartConversion(), S_OK);  // the start command resumes as well
    EXPECT_EQ(FakeRunnerScope::counts.runs, 3);
    EXPECT_EQ(FakeRunnerScope::counts.inits, 1);  // the same job throughout
    clock.tick += 1500;
    Events middle = listener.Take();
    const std::wstring pause = Msg(LOG_PAUSE, ShellText(IDS_RUN_PAUSE));
    const std::wstring resume = Msg(LOG_PLAIN, ShellText(IDS_RUN_RESUME));
    EXPECT_EQ(middle, (Events{pause, resume, pause, resume}));  // no start line, no clearing

    doc.StopConversion();
    EXPECT_EQ(listener.Take(), (Events{Msg(LOG_PLAIN, ShellText(IDS_RUN_STOP)), Elapsed(L"00:06"), L"done|0", L"aborted"}));
    EXPECT_EQ(doc.GetRunState(), CRunManager::kIdle);
    EXPECT_FALSE(doc.GetProject()->m_job);
    EXPECT_EQ(FakeRunnerScope::counts.live, 0);
    EXPECT_FALSE(doc.converting);
}

TEST_F(DocRun, StopWhilePausedCountsNothingSinceThePause)
{
    ASSERT_EQ(doc.StartConversion(), S_OK);
    clock.tick += 4000;
    doc.PauseConversion();
    clock.tick += 100000;
    listener.Take();
    doc.StopConversion();
    EXPECT_EQ(listener.Take(), (Events{Msg(LOG_PLAIN, ShellText(IDS_RUN_STOP)), Elapsed(L"00:04"), L"done|0", L"aborted"}));
}

TEST_F(DocRun, FinishedJobIsReleasedAndTheRunEnds)
{
    ASSERT_EQ(doc.StartConversion(), S_OK);
    doc.OnTextMessage(L"", MSGF_FILE_DONE);
    doc.OnNotifyMessage(MSGE_FILES_CONVERTED, 1, 1);
    clock.tick += 65000;
    listener.Take();
    doc.OnTextMessage(L"", MSGF_FINISHED);
    EXPECT_EQ(listener.Take(), (Events{Msg(LOG_PLAIN, ShellText(IDS_RUN_END)), Elapsed(L"00:01:05"), L"finished"}));
    EXPECT_EQ(doc.GetFilesDone(), 1);
    EXPECT_EQ(doc.GetRunState(), CRunManager::kIdle);
    EXPECT_FALSE(doc.GetProject()->m_job);
    EXPECT_EQ(FakeRunnerScope::counts.live, 0);
    EXPECT_FALSE(doc.converting);
}

TEST_F(DocRun, TheEndOfARunSaysHowManyWereConvertedLeftOutAndCutShort)
{
    struct Case {
        DWORD converted, total, shortened;
        DWORD code;            // of the summary line
        const wchar_t* holds;  // a part of its text
        bool plain;
    } cases[] = {
        {2, 2, 0, LOG_PLAIN, L"2 of 2", true},
        {0, 3, 0, LOG_ERROR, L"Left out: 3", false},
        {1, 2, 0, LOG_ERROR, L"Left out: 1", false},
        {2, 2, 1, LOG_WARNING, L"source", false},
        {1, 3, 1, LOG_ERROR, L"Left out: 2", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.converted << " of " << c.total << ", " << c.shortened << " short");
        ASSERT_EQ(doc.StartConversion(), S_OK);
        listener.Take();
        doc.OnNotifyMessage(MSGE_RUN_COUNTS, c.converted, c.total);
        doc.OnNotifyMessage(MSGE_RUN_SHORTENED, c.shortened, 0);
        doc.OnTextMessage(L"", MSGF_FINISHED);
        const Events heard = listener.Take();
        ASSERT_EQ(heard.size(), 4u);
        EXPECT_EQ(heard[2], Msg(c.code, doc.GetRunSummary().Text()));
        EXPECT_NE(heard[2].find(c.holds), std::wstring::npos) << heard[2];
        EXPECT_EQ(heard[3], L"finished");
        EXPECT_EQ(doc.GetRunSummary().IsPlainSuccess(), c.plain);
    }
}

// The bar counts sources converted, as the end line does: a source split in
// three outputs counts once, and a source cut off by a stop not at all.
TEST_F(DocRun, TheBarCountsWhatTheEndLineCounts)
{
    const struct {
        const char* name;
        int outputs;   // "Saved" lines of the first source
        DWORD told;    // the engine's count of sources converted
        bool stopped;
    } cases[] = {{"split in three", 3, 1, false}, {"pictures, then a stop", 2, 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(doc.StartConversion(), S_OK);
        for (int i = 0; i < c.outputs; ++i) doc.OnTextMessage(L"/out/a_0.mp4", MSGF_FILE_DONE);
        if (c.told) doc.OnNotifyMessage(MSGE_FILES_CONVERTED, c.told, 1);
        doc.OnNotifyMessage(MSGE_RUN_COUNTS, c.told, 1);
        doc.OnNotifyMessage(MSGE_RUN_SHORTENED, 0, 0);
        listener.Take();
        doc.OnTextMessage(L"", c.stopped ? MSGF_ABORTED : MSGF_FINISHED);
        EXPECT_EQ(doc.GetFilesDone(), int(c.told));
        EXPECT_EQ(doc.GetFilesDone(), doc.GetRunSummary().converted);
        const std::wstring ofOne = std::to_wstring(c.told) + L" of 1";
        EXPECT_NE(doc.GetRunSummary().Text().find(ofOne), std::wstring::npos) << WideToUtf8(doc.GetRunSummary().Text());
    }
}

// "File converted." is said once a source, when the engine counts it: a
// source split into parts writes an output a part; one that failed after
// writing some says nothing; a join converts each of its sources.
TEST_F(DocRun, FileConvertedIsSaidOnceForEachSourceCounted)
{
    const struct {
        const char* name;
        int outputs;  // outputs written before the count is told
        DWORD told;   // the engine's count of sources converted
        int lines;    // "File converted." lines
    } cases[] = {
        {"split in three parts", 3, 1, 1},
        {"one output", 1, 1, 1},
        {"failed after two parts", 2, 0, 0},
        {"two sources joined in one output", 1, 2, 2},
    };
    const std::wstring converted = Msg(LOG_FILE_DONE, ShellText(IDS_FILE_DONE));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(doc.StartConversion(), S_OK);
        listener.Take();
        for (int i = 0; i < c.outputs; ++i) doc.OnTextMessage(L"/out/a_0.mp4", MSGF_FILE_DONE);
        EXPECT_EQ(listener.Take(), Events{}) << "said before the source was counted";
        if (c.told) doc.OnNotifyMessage(MSGE_FILES_CONVERTED, c.told, c.told);
        Events heard = listener.Take();
        EXPECT_EQ(std::count(heard.begin(), heard.end(), converted), c.lines);
        if (c.told) {
            EXPECT_EQ(heard.back(), L"done|" + std::to_wstring(c.told));  // the lines, then the count
        }
        doc.OnNotifyMessage(MSGE_RUN_COUNTS, c.told, std::max<DWORD>(c.told, 1));
        doc.OnTextMessage(L"", MSGF_FINISHED);
        heard = listener.Take();
        EXPECT_EQ(std::count(heard.begin(), heard.end(), converted), 0) << "said again at the end";
    }
}

// The engine moves the bar past every file it is done with, converted or
// not: a finished run that left files out ends its bar at the converted
// share, so the bar and the end's count agree.
TEST_F(DocRun, AFinishedRunEndsItsBarWhereTheConvertedFilesAre)
{
    const struct {
        DWORD converted, total;
        const wchar_t* bar;  // the bar's last position, of 500
    } cases[] = {{0, 1, L"pos|0"}, {1, 2, L"pos|250"}, {2, 3, L"pos|333"}, {2, 2, L"pos|500"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.converted << " of " << c.total);
        ASSERT_EQ(doc.StartConversion(), S_OK);
        doc.OnNotifyMessage(MSGE_NEW_JOB, 0, 500);
        doc.OnNotifyMessage(MSGE_FILE_POS, 1000000, 1000000);  // every file done with
        doc.OnNotifyMessage(MSGE_RUN_COUNTS, c.converted, c.total);
        doc.OnNotifyMessage(MSGE_RUN_SHORTENED, 0, 0);
        doc.OnTextMessage(L"", MSGF_FINISHED);
        const Events heard = listener.Take();
        auto last = std::find_if(heard.rbegin(), heard.rend(), [](const std::wstring& e) { return e.rfind(L"pos|", 0) == 0; });
        ASSERT_NE(last, heard.rend());
        EXPECT_EQ(*last, c.bar);
        EXPECT_EQ(heard.back(), L"finished");
    }
}

// A stop ends the run with the counts of what was written before it; the
// sources not reached were not left out by a fault.
TEST_F(DocRun, TheEndOfAStoppedRunSaysWhatWasConvertedBeforeTheStop)
{
    ASSERT_EQ(doc.StartConversion(), S_OK);
    listener.Take();
    doc.OnNotifyMessage(MSGE_RUN_COUNTS, 1, 3);
    doc.OnNotifyMessage(MSGE_RUN_SHORTENED, 0, 0);
    doc.OnTextMessage(L"", MSGF_ABORTED);
    const Events heard = listener.Take();
    ASSERT_EQ(heard.size(), 4u);
    EXPECT_EQ(heard[2], Msg(LOG_PLAIN, doc.GetRunSummary().Text()));
    EXPECT_NE(heard[2].find(L"1 of 3"), std::wstring::npos) << heard[2];
    EXPECT_EQ(heard[2].find(L"Left out"), std::wstring::npos) << heard[2];
    EXPECT_EQ(heard[3], L"aborted");
    EXPECT_FALSE(doc.GetRunSummary().IsPlainSuccess());
}

// What the engine says as its worker ends at a stop: a file written before
// the stop, the files the stop cut off or never reached, the counts.
template <class Engine>
void SayStopped(Engine& engine)
{
    engine.OnTextMessage(L"/out/a.mp4", MSGF_FILE_DONE);
    engine.OnNotifyMessage(MSGE_FILES_CONVERTED, 1, 3);
    engine.OnTextMessage(L"b.mp4: stopped while converting; nothing of it was kept.", MSGF_WARNING | MSGF_STOP_REPORT);
    engine.OnTextMessage(L"c.mp4: not started.", MSGF_WARNING | MSGF_STOP_REPORT);
    engine.OnNotifyMessage(MSGE_RUN_COUNTS, 1, 3);
    engine.OnNotifyMessage(MSGE_RUN_SHORTENED, 0, 0);
    engine.OnTextMessage(L"Conversion stopped: 1 of 3 files converted.", MSGF_ABORTED);
}

// A stop ends the log as a finished run ends it: the stop and the time, then
// in file order the files cut off and those never started, then the counts,
// which the end text shows too. A paused run that is stopped says the same.
TEST_F(DocRun, AStopSaysWhichFilesItCutOffOrNeverStartedThenTheCounts)
{
    for (const bool paused : {false, true}) {
        SCOPED_TRACE(paused ? "paused" : "running");
        ASSERT_EQ(doc.StartConversion(), S_OK);
        clock.tick += 5000;
        if (paused) doc.PauseConversion();
        listener.Take();
        FakeRunnerScope::counts.onStop = [this] { SayStopped(doc); };
        doc.StopConversion();
        FakeRunnerScope::counts.onStop = nullptr;
        const Events heard = listener.Take();
        const Events expected{Msg(LOG_FILE_DONE, ShellText(IDS_FILE_DONE)),
                              L"done|1",
                              Msg(LOG_PLAIN, ShellText(IDS_RUN_STOP)),
                              Elapsed(L"00:05"),
                              Msg(LOG_WARNING, L"b.mp4: stopped while converting; nothing of it was kept."),
                              Msg(LOG_WARNING, L"c.mp4: not started."),
                              Msg(LOG_PLAIN, doc.GetRunSummary().Text()),
                              L"done|1",
                              L"aborted"};
        EXPECT_EQ(heard, expected);
        EXPECT_NE(doc.GetRunSummary().Text().find(L"1 of 3"), std::wstring::npos);
        EXPECT_EQ(doc.GetRunState(), CRunManager::kIdle);
        EXPECT_FALSE(doc.converting);
    }
}

// The engine's messages come through the message manager's queue: those of
// the stopped job are heard at the stop, not dropped with the queue.
TEST(DocStop, TheStoppedJobsQueuedMessagesAreHeardBeforeTheEnd)
{
    ResourceScope resources;
    FakeClock clock;
    QueuePoster ui;
    CMessageMng mng(&ui);
    RecordingListener listener;
    FakeRunnerScope runner;
    TestDoc doc(&mng, &clock);
    doc.AddListener(&listener);
    ASSERT_FALSE(AddClipToConvert(*doc.GetProject(), TestFolder("DocStopQueued")).empty());
    ASSERT_EQ(doc.StartConversion(), S_OK);
    ui.Drain();
    listener.Take();
    FakeRunnerScope::counts.onStop = [&mng] { SayStopped(mng); };
    doc.StopConversion();
    FakeRunnerScope::counts.onStop = nullptr;
    ui.Drain();  // nothing of the job is left to come
    const Events heard = listener.Take();
    ASSERT_EQ(heard.size(), 9u);
    EXPECT_EQ(heard[2], Msg(LOG_PLAIN, ShellText(IDS_RUN_STOP)));
    EXPECT_EQ(heard[4], Msg(LOG_WARNING, L"b.mp4: stopped while converting; nothing of it was kept."));
    EXPECT_EQ(heard[6], Msg(LOG_PLAIN, doc.GetRunSummary().Text()));
    EXPECT_EQ(heard[8], L"aborted");
}

// Stop returns before the job has answered: the window stays converting, a
// new start waits for the stopped run, and the job's last messages, when
// they come, end the run as a stop heard at once does.
TEST(DocStop, AStoppedRunThatAnswersLaterIsEndedByItsLastMessages)
{
    ResourceScope resources;
    FakeClock clock;
    QueuePoster ui;
    CMessageMng mng(&ui);
    RecordingListener listener;
    FakeRunnerScope runner;
    TestDoc doc(&mng, &clock);
    doc.AddListener(&listener);
    ASSERT_FALSE(AddClipToConvert(*doc.GetProject(), TestFolder("DocStopLater")).empty());
    ASSERT_EQ(doc.StartConversion(), S_OK);
    ui.Drain();
    clock.tick += 5000;
    listener.Take();

    FakeRunnerScope::counts.waitResult = S_FALSE;  // its worker has not ended
    doc.StopConversion();
    ui.Drain();
    EXPECT_EQ(listener.Take(), Events{});
    EXPECT_TRUE(doc.converting);
    EXPECT_EQ(doc.GetRunState(), CRunManager::kIdle);
    EXPECT_FALSE(doc.GetProject()->m_job);
    EXPECT_EQ(doc.StartConversion(), S_FALSE);  // nothing done meanwhile
    EXPECT_EQ(FakeRunnerScope::counts.runs, 1);
    ui.Drain();
    EXPECT_EQ(listener.Take(), Events{});

    // The worker says its last things and ends.
    FakeRunnerScope::counts.waitResult = S_OK;
    SayStopped(mng);
    ui.Drain();
    const Events expected{Msg(LOG_FILE_DONE, ShellText(IDS_FILE_DONE)),
                          L"done|1",
                          Msg(LOG_PLAIN, ShellText(IDS_RUN_STOP)),
                          Elapsed(L"00:05"),
                          Msg(LOG_WARNING, L"b.mp4: stopped while converting; nothing of it was kept."),
                          Msg(LOG_WARNING, L"c.mp4: not started."),
                          Msg(LOG_PLAIN, doc.GetRunSummary().Text()),
                          L"done|1",
                          L"aborted"};
    EXPECT_EQ(listener.Take(), expected);
    EXPECT_FALSE(doc.converting);

    ASSERT_EQ(doc.StartConversion(), S_OK);
    EXPECT_EQ(FakeRunnerScope::counts.runs, 2);
    doc.StopConversion();
}

TEST_F(DocRun, FailedStartRestoresStateAndSaysWhy)
{
    FakeRunnerScope::counts.runResult = E_ACCESSDENIED;
    EXPECT_EQ(doc.StartConversion(), E_ACCESSDENIED);
    EXPECT_EQ(doc.GetRunState(), CRunManager::kIdle);
    EXPECT_FALSE(doc.GetProject()->m_job);
    EXPECT_FALSE(doc.converting);
    Events heard = listener.Take();
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.back(), Msg(LOG_ERROR, ShellText(IDS_RUN_START_FAILED, CauseArgs(E_ACCESSDENIED))));
    EXPECT_NE(heard.back().find(L"access is denied"), std::wstring::npos);
    EXPECT_EQ(heard.back().find(L"80070005"), std::wstring::npos) << "words, not the code";
}

TEST_F(DocRun, FailedResumeStaysPaused)
{
    ASSERT_EQ(doc.StartConversion(), S_OK);
    doc.PauseConversion();
    FakeRunnerScope::counts.runResult = E_FAIL;
    EXPECT_EQ(doc.StartConversion(), E_FAIL);
    EXPECT_EQ(doc.GetRunState(), CRunManager::kPaused);
    EXPECT_TRUE(doc.GetProject()->m_job);
    EXPECT_TRUE(doc.converting);  // the paused job is still there
    doc.StopConversion();
    EXPECT_FALSE(doc.converting);
}

TEST_F(DocRun, NothingToConvertFailsWithoutAJob)
{
    doc.GetProject()->InputFiles().RemoveFiles(-1);
    EXPECT_LT(doc.StartConversion(), 0);
    EXPECT_EQ(doc.GetRunState(), CRunManager::kIdle);
    EXPECT_FALSE(doc.GetProject()->m_job);
    EXPECT_EQ(FakeRunnerScope::counts.live, 0);
}

TEST_F(DocRun, NewAndOpenStopARunningConversionFirst)
{
    ASSERT_EQ(doc.StartConversion(), S_OK);
    EXPECT_TRUE(doc.OnNewDocument());
    EXPECT_EQ(FakeRunnerScope::counts.stops, 1);
    EXPECT_EQ(FakeRunnerScope::counts.live, 0);
    EXPECT_FALSE(doc.converting);
    EXPECT_EQ(doc.GetRunState(), CRunManager::kIdle);
}

}  // namespace
