// Files converted side by side, with a converter of the test's own that ends
// each file when the test says: what a paused or stopped batch still tells
// the handler, and the file threads let go as their files end.
#include "JobTestUtil.h"
#include "RecordingHandler.h"
#include "mediaeng/job/run/BatchRunner.h"
#include "mediaeng/job/story/JobMessages.h"
#include "mediaeng/watermark/FontChoice.h"
#include "platform/TextConv.h"
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <pthread.h>
#include <string>
#include <thread>

namespace {

using namespace jobtest;
using mediaeng::job::CBatchRunner;
using mediaeng::job::CJobOutput;
using mediaeng::job::CJobSource;
using mediaeng::job::CRunControl;
using mediaeng::job::CTranscodeResult;
using mediaeng::job::IFrameEditStage;

// Files named in `held` wait in the converter until released (or the run
// stops); the others end at once, written, without a checkpoint after their
// last frame, as a file does that is finishing when a pause comes.
class CGatedConverter {
public:
    explicit CGatedConverter(std::vector<std::wstring> held) : m_held(std::move(held)) {}

    CBatchRunner::FileConverter Converter()
    {
        return [this](const CJobSource& source, const CJobOutput&, const fs::path& target, IFrameEditStage&,
                      CRunControl& control, const std::function<void(double)>& progress) {
            CTranscodeResult r = Convert(source.path, control, progress);
            if (r.ok) r.saved = PlaceStandIn(target);
            return r;
        };
    }
    // Waits until the file is in the converter.
    bool WaitEntered(const std::wstring& path)
    {
        std::unique_lock<std::mutex> lk(m_mutex);
        return m_changed.wait_for(lk, std::chrono::seconds(30), [&] { return m_entered.count(path) > 0; });
    }
    bool Entered(const std::wstring& path)
    {
        std::lock_guard<std::mutex> lk(m_mutex);
        return m_entered.count(path) > 0;
    }
    void Release(const std::wstring& path)
    {
        std::lock_guard<std::mutex> lk(m_mutex);
        m_released[path] = true;
        m_changed.notify_all();
    }

private:
    CTranscodeResult Convert(const std::wstring& path, CRunControl& control, const std::function<void(double)>& progress)
    {
        CTranscodeResult r;
        std::unique_lock<std::mutex> lk(m_mutex);
        m_entered[path] = true;
        m_changed.notify_all();
        if (std::find(m_held.begin(), m_held.end(), path) != m_held.end()) {
            progress(0.5);
            // Woken by a release; a stop is seen within the wait's slice.
            while (!m_released[path]) {
                if (control.IsStopped()) {
                    r.stopped = true;
                    return r;
                }
                m_changed.wait_for(lk, std::chrono::milliseconds(5));
            }
        }
        r.ok = true;
        return r;
    }

    std::vector<std::wstring> m_held;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::map<std::wstring, bool> m_entered, m_released;
};

struct Batch {
    fs::path dir = TestFolder();
    mediaeng::job::CJobSettings settings;

    explicit Batch(int files)
    {
        for (int i = 0; i < files; ++i) {
            CJobSource s;
            // Appended, not "f" + std::to_string(i): GCC 12 at -O3 warns (-Wrestrict) on that insert.
            std::string name = "f";
            name += std::to_string(i);
            name += ".mkv";
            s.path = Utf8ToWide((dir / name).string());
            s.duration = 2.0;
            settings.sources.push_back(s);
        }
        settings.output.naming.destinationFolder = Utf8ToWide((dir / "out").string());
    }
    const std::wstring& Path(int i) const { return settings.sources[size_t(i)].path; }
};

bool WaitForLines(const CRecordingHandler& handler, DWORD flag, int count)
{
    return handler.WaitFor([&](const std::vector<CRecordingHandler::Line>& lines, const auto&) {
        return std::count_if(lines.begin(), lines.end(), [&](const auto& l) { return (l.flags & flag) != 0; }) >= count;
    });
}

DWORD LastProgress(const CRecordingHandler& handler)
{
    DWORD last = 0;
    for (const auto& e : handler.Events())
        if (e.id == MSGE_FILE_POS) last = e.value;
    return last;
}

TEST(BatchRunnerLanes, AFileThatEndsWhileThePauseHoldsIsHeardAtOnce)
{
    Batch batch(3);
    CGatedConverter gates({batch.Path(0), batch.Path(1)});
    CRecordingHandler handler;
    CBatchRunner runner;
    runner.SetMachine({4, uint64_t(8) << 30});  // two lanes, whatever cores this test has
    runner.SetFileConverter(gates.Converter());
    ASSERT_EQ(runner.Start(batch.settings, &handler), S_OK);
    ASSERT_TRUE(gates.WaitEntered(batch.Path(0)));
    ASSERT_TRUE(gates.WaitEntered(batch.Path(1)));  // both lanes busy, the third file waits

    ASSERT_EQ(runner.Pause(), S_OK);
    gates.Release(batch.Path(0));
    ASSERT_TRUE(WaitForLines(handler, MSGF_FILE_DONE, 1));
    // The other lane's file ends while the worker is held back from the third.
    gates.Release(batch.Path(1));
    // Its saved line and then the bar's step for it: the step is the last thing it says.
    constexpr DWORD kTwoOfThree = mediaeng::job::kProgressScale * 2 / 3;
    EXPECT_TRUE(handler.WaitFor([&](const auto&, const std::vector<CRecordingHandler::Event>& events) {
        return std::any_of(events.begin(), events.end(), [&](const auto& e) {
            return e.id == MSGE_FILE_POS && e.value >= kTwoOfThree;
        });
    }))
        << "the second file's end waits for the resume";
    EXPECT_EQ(handler.Count(MSGF_FILE_DONE), 2);
    EXPECT_EQ(LastProgress(handler), kTwoOfThree);
    EXPECT_EQ(handler.Count(MSGF_START), 2);  // the pause holds the third file back
    EXPECT_EQ(runner.State(), mediaeng::job::EBatchState::kPaused);

    ASSERT_EQ(runner.Start(batch.settings, &handler), S_OK);
    ASSERT_EQ(runner.Wait(60000), S_OK);
    EXPECT_EQ(handler.Count(MSGF_FILE_DONE), 3);
    EXPECT_EQ(runner.Result(), S_OK);
}

TEST(BatchRunnerLanes, AStoppedRunEndsWithTheCountsOfWhatWasWrittenBeforeTheStop)
{
    Batch batch(3);
    CGatedConverter gates({batch.Path(1), batch.Path(2)});
    CRecordingHandler handler;
    CBatchRunner runner;
    runner.SetFileConverter(gates.Converter());
    ASSERT_EQ(runner.Start(batch.settings, &handler), S_OK);
    ASSERT_TRUE(gates.WaitEntered(batch.Path(1)));
    ASSERT_TRUE(WaitForLines(handler, MSGF_FILE_DONE, 1));
    ASSERT_EQ(runner.Stop(), S_OK);
    ASSERT_EQ(runner.Wait(120000), S_OK);
    EXPECT_EQ(runner.Result(), E_ABORT);

    int counts = 0;
    for (const auto& e : handler.Events()) {
        if (e.id != MSGE_RUN_COUNTS) continue;
        ++counts;
        EXPECT_EQ(e.value, 1u);
        EXPECT_EQ(e.extra, 3u);
    }
    EXPECT_EQ(counts, 1);
    const auto lines = handler.Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().flags, DWORD(MSGF_ABORTED));
    EXPECT_NE(lines.back().text.find(L"1 of 3"), std::wstring::npos) << WideToUtf8(lines.back().text);
}

// The address space the program holds, from the kernel's own count.
size_t AddressSpaceBytes()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmSize:", 0) == 0) return size_t(std::stoull(line.substr(7))) * 1024;
    return 0;
}

size_t ThreadStackBytes()
{
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    size_t size = 0;
    pthread_attr_getstacksize(&attr, &size);
    pthread_attr_destroy(&attr);
    return size;
}

// A file's thread keeps its whole stack until it is joined: a long batch
// that joins them only at its end grows by a stack per file.
TEST(BatchRunnerLanes, ALongBatchLetsGoOfEachFileThreadWhenItsFileEnds)
{
    constexpr int kFiles = 60;
    Batch batch(kFiles);
    size_t early = 0, late = 0;
    std::mutex mutex;
    CRecordingHandler handler;
    CBatchRunner runner;
    runner.SetFileConverter([&](const CJobSource& source, const CJobOutput&, const fs::path& target, IFrameEditStage&,
                                CRunControl&, const std::function<void(double)>&) {
        std::lock_guard<std::mutex> lk(mutex);
        if (source.path == batch.Path(10)) early = AddressSpaceBytes();
        if (source.path == batch.Path(kFiles - 1)) late = AddressSpaceBytes();
        CTranscodeResult r;
        r.ok = true;
        r.saved = PlaceStandIn(target);
        return r;
    });
    ASSERT_EQ(runner.Start(batch.settings, &handler), S_OK);
    ASSERT_EQ(runner.Wait(60000), S_OK);
    EXPECT_EQ(handler.Count(MSGF_FILE_DONE), kFiles);
    ASSERT_GT(early, 0u);
    // Held to the end, the 49 files between would add 49 stacks.
    EXPECT_LT(late, early + 10 * ThreadStackBytes()) << (late - early) / ThreadStackBytes() << " stacks more";
}

// After a stop the handler hears, in file order and before the end, each
// file cut off while converting and each never started; a paused run that
// is stopped says the same. Every file is held, so those that entered the
// converter (as many as the lanes) are the ones cut off.
TEST(BatchRunnerLanes, AStopNamesTheFilesItCutOffAndThoseNeverStartedInFileOrder)
{
    for (const bool paused : {false, true}) {
        SCOPED_TRACE(paused ? "paused" : "running");
        Batch batch(4);
        CGatedConverter gates({batch.Path(0), batch.Path(1), batch.Path(2), batch.Path(3)});
        CRecordingHandler handler;
        CBatchRunner runner;
        runner.SetFileConverter(gates.Converter());
        ASSERT_EQ(runner.Start(batch.settings, &handler), S_OK);
        ASSERT_TRUE(gates.WaitEntered(batch.Path(0)));
        if (paused) {
            ASSERT_EQ(runner.Pause(), S_OK);
        }
        ASSERT_EQ(runner.Stop(), S_OK);
        ASSERT_EQ(runner.Wait(120000), S_OK);

        std::vector<std::wstring> expected;
        for (int i = 0; i < 4; ++i) {
            const std::wstring name = batch.Path(i);
            expected.push_back(gates.Entered(name) ? name + L": stopped while converting; nothing of it was kept."
                                                   : name + L": not started.");
        }
        ASSERT_FALSE(gates.Entered(batch.Path(3))) << "more lanes than files held back";
        std::vector<std::wstring> report;
        bool endSeen = false;
        for (const auto& line : handler.Lines()) {
            if (line.flags & MSGF_ABORTED) endSeen = true;
            if (!(line.flags & MSGF_STOP_REPORT)) continue;
            EXPECT_FALSE(endSeen) << "said after the end";
            EXPECT_TRUE(line.flags & MSGF_WARNING);
            report.push_back(line.text);
        }
        EXPECT_TRUE(endSeen);
        EXPECT_EQ(report, expected);
        EXPECT_EQ(handler.Count(MSGF_FILE_DONE), 0);
    }
}

// A file's thread that has done its work but not yet told the report it
// ended: the run must not end before its "Saved" line is sent. The hook
// holds the last file there until the worker has sent its last line, or a
// while when the worker rightly waits for the file.
TEST(BatchRunnerLanes, TheLastFilesLineIsSentBeforeTheRunEnds)
{
    Batch batch(1);
    std::mutex mutex;
    std::condition_variable changed;
    bool lastSent = false;
    CBatchRunner runner;
    CBatchRunner::Hooks hooks;
    hooks.beforeFileEnd = [&](size_t) {
        std::unique_lock<std::mutex> lk(mutex);
        changed.wait_for(lk, std::chrono::seconds(1), [&] { return lastSent; });
    };
    hooks.afterLastLine = [&] {
        std::lock_guard<std::mutex> lk(mutex);
        lastSent = true;
        changed.notify_all();
    };
    runner.SetHooks(hooks);
    runner.SetFileConverter([](const CJobSource&, const CJobOutput&, const fs::path& target, IFrameEditStage&,
                               CRunControl&, const std::function<void(double)>&) {
        CTranscodeResult r;
        r.ok = true;
        r.saved = PlaceStandIn(target);
        return r;
    });
    CRecordingHandler handler;
    ASSERT_EQ(runner.Start(batch.settings, &handler), S_OK);
    ASSERT_EQ(runner.Wait(60000), S_OK);
    EXPECT_EQ(handler.Count(MSGF_FILE_DONE), 1);
    EXPECT_EQ(runner.Result(), S_OK);
}

// The log is cleared at each run: a face missing in one run is noted again
// in the next, once.
TEST(BatchRunnerLanes, AMissingFontIsNotedOnceInEachRun)
{
    Batch batch(2);
    std::mutex mutex;
    std::vector<bool> noted;
    CBatchRunner runner;
    runner.SetFileConverter([&](const CJobSource&, const CJobOutput&, const fs::path& target, IFrameEditStage&,
                                CRunControl&, const std::function<void(double)>&) {
        std::lock_guard<std::mutex> lk(mutex);
        noted.push_back(mediaeng::watermark::FirstTimeMissing(L"No Such Face In Either Run"));
        CTranscodeResult r;
        r.ok = true;
        r.saved = PlaceStandIn(target);
        return r;
    });
    for (int run = 0; run < 2; ++run) {
        CRecordingHandler handler;
        ASSERT_EQ(runner.Start(batch.settings, &handler), S_OK);
        ASSERT_EQ(runner.Wait(60000), S_OK);
    }
    ASSERT_EQ(noted.size(), 4u);
    EXPECT_EQ(std::count(noted.begin(), noted.end(), true), 2);
}

}  // namespace

namespace {

// Sound files take a core each, so as many convert at once as there are
// cores; large video keeps to two lanes. The converter waits (a while at
// most) until `want` files are in it and counts the most it saw.
TEST(BatchRunnerLanes, FilesAtOnceFollowTheKindOfWork)
{
    struct Row {
        const char* what;
        bool sound;
        unsigned cores;
        int most;
    };
    for (const Row& row : {Row{"sound on 6 cores", true, 6, 6}, Row{"1080p video on 6 cores", false, 6, 2}}) {
        SCOPED_TRACE(row.what);
        Batch batch(6);
        for (CJobSource& s : batch.settings.sources) {
            s.width = 1920;
            s.height = 1080;
        }
        batch.settings.output.video.enabled = !row.sound;
        std::mutex mutex;
        std::condition_variable changed;
        int inside = 0, most = 0;
        bool gaveUp = false;
        CBatchRunner runner;
        runner.SetMachine({row.cores, uint64_t(8) << 30});
        runner.SetFileConverter([&](const CJobSource&, const CJobOutput&, const fs::path& target, IFrameEditStage&,
                                    CRunControl&, const std::function<void(double)>&) {
            std::unique_lock<std::mutex> lk(mutex);
            most = std::max(most, ++inside);
            changed.notify_all();
            if (!changed.wait_for(lk, std::chrono::seconds(row.most == 6 ? 20 : 1),
                                  [&] { return gaveUp || most >= 6; }))
                gaveUp = true;
            --inside;
            CTranscodeResult r;
            r.ok = true;
            r.saved = PlaceStandIn(target);
            return r;
        });
        CRecordingHandler handler;
        ASSERT_EQ(runner.Start(batch.settings, &handler), S_OK);
        ASSERT_EQ(runner.Wait(120000), S_OK);
        EXPECT_EQ(most, row.most);
        EXPECT_EQ(handler.Count(MSGF_FILE_DONE), 6);
    }
}

}  // namespace
