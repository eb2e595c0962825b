// Every route of a run, run to the end or stopped at a known point, beside a
// source the program left out whose name the first output would take: every
// source keeps its bytes, every file the log calls saved decodes, and the end
// of the run names each source it did not finish once, with the right counts.
// Stops come from the job's own messages or its converter, never from a clock.
#include "JobTestUtil.h"
#include "RecordingHandler.h"
#include "mediaeng/job/run/BatchRunner.h"
#include "mediaeng/job/encode/FrameEditStage.h"
#include "platform/TextConv.h"
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

// Named: these names must not meet those of the other job tests when the
// sources are compiled as one.
namespace runstory {
namespace {

using namespace jobtest;
using mediaeng::job::CBatchRunner;
using mediaeng::job::CJobSettings;

enum class EStoryRoute { kPlain, kSplit, kJoin, kStreamCopy, kPictures, kContactSheet, kSlideshow, kStillsSheet, kMarkedJoin };
enum class EStop { kNone, kBeforeFirst, kDuringFirst, kAfterFirstOutput };

struct Route {
    const char* name;
    EStoryRoute route;
    std::vector<std::string> sources;  // beside one another, in run order
    std::string leftOut;               // the left-out neighbour: the first output's own name
};

// What the run's end says of a source: 'C' converted, 'K' stopped with some
// of it kept, 'S' stopped with nothing kept, 'N' not started, 'n' not started
// or stopped with nothing kept (a second file may start beside the first).
struct Row {
    EStoryRoute route;
    EStop stop;
    const char* fates;
};

const Route kRoutes[] = {
    {"plain", EStoryRoute::kPlain, {"x.mkv", "y.mkv"}, "x.mp4"},
    {"split", EStoryRoute::kSplit, {"x.mkv", "y.mkv"}, "x_00.mp4"},
    {"join", EStoryRoute::kJoin, {"x.mkv", "y.mkv"}, "x.mp4"},
    {"stream copy", EStoryRoute::kStreamCopy, {"x.mkv", "y.mkv"}, "x_01.mkv"},
    {"pictures", EStoryRoute::kPictures, {"x.mkv", "y.mkv"}, "x_00.png"},
    {"contact sheet", EStoryRoute::kContactSheet, {"x.mkv", "y.mkv"}, "x.png"},
    {"slideshow", EStoryRoute::kSlideshow, {"x.png", "y.png"}, "x.mp4"},
    {"sheet of stills", EStoryRoute::kStillsSheet, {"x.png", "y.png"}, "x_01.png"},
    // Disc titles marked to be joined (x and w) around a title converted alone.
    {"titles marked to join", EStoryRoute::kMarkedJoin, {"x.mkv", "y.mkv", "w.mkv"}, "x.mp4"},
};

const Row kRows[] = {
    {EStoryRoute::kPlain, EStop::kNone, "CC"},
    {EStoryRoute::kPlain, EStop::kBeforeFirst, "NN"},
    {EStoryRoute::kPlain, EStop::kDuringFirst, "Sn"},
    {EStoryRoute::kPlain, EStop::kAfterFirstOutput, "Cn"},
    {EStoryRoute::kSplit, EStop::kNone, "CC"},
    {EStoryRoute::kSplit, EStop::kBeforeFirst, "NN"},
    {EStoryRoute::kSplit, EStop::kDuringFirst, "SN"},
    {EStoryRoute::kSplit, EStop::kAfterFirstOutput, "KN"},
    {EStoryRoute::kJoin, EStop::kNone, "CC"},
    {EStoryRoute::kJoin, EStop::kBeforeFirst, "NN"},
    {EStoryRoute::kJoin, EStop::kDuringFirst, "SS"},
    {EStoryRoute::kJoin, EStop::kAfterFirstOutput, "CC"},
    {EStoryRoute::kStreamCopy, EStop::kNone, "CC"},
    {EStoryRoute::kStreamCopy, EStop::kBeforeFirst, "NN"},
    {EStoryRoute::kStreamCopy, EStop::kDuringFirst, "SN"},
    {EStoryRoute::kStreamCopy, EStop::kAfterFirstOutput, "CN"},
    {EStoryRoute::kPictures, EStop::kNone, "CC"},
    {EStoryRoute::kPictures, EStop::kBeforeFirst, "NN"},
    {EStoryRoute::kPictures, EStop::kDuringFirst, "SN"},
    {EStoryRoute::kPictures, EStop::kAfterFirstOutput, "KN"},
    {EStoryRoute::kContactSheet, EStop::kNone, "CC"},
    {EStoryRoute::kContactSheet, EStop::kBeforeFirst, "NN"},
    {EStoryRoute::kContactSheet, EStop::kDuringFirst, "SN"},
    {EStoryRoute::kContactSheet, EStop::kAfterFirstOutput, "CN"},
    {EStoryRoute::kSlideshow, EStop::kNone, "CC"},
    {EStoryRoute::kSlideshow, EStop::kBeforeFirst, "NN"},
    {EStoryRoute::kSlideshow, EStop::kDuringFirst, "SS"},
    {EStoryRoute::kSlideshow, EStop::kAfterFirstOutput, "CC"},
    // The sheet's pictures wait for the sheet: stopped before it is written,
    // nothing of them is kept.
    {EStoryRoute::kStillsSheet, EStop::kNone, "CC"},
    {EStoryRoute::kStillsSheet, EStop::kBeforeFirst, "NN"},
    {EStoryRoute::kStillsSheet, EStop::kDuringFirst, "SN"},
    {EStoryRoute::kStillsSheet, EStop::kAfterFirstOutput, "CC"},
    // A title already written into the join is no title "not started".
    {EStoryRoute::kMarkedJoin, EStop::kNone, "CCC"},
    {EStoryRoute::kMarkedJoin, EStop::kBeforeFirst, "NNN"},
    {EStoryRoute::kMarkedJoin, EStop::kDuringFirst, "SNS"},
    {EStoryRoute::kMarkedJoin, EStop::kAfterFirstOutput, "CNC"},
};

const char* StopName(EStop stop)
{
    switch (stop) {
    case EStop::kNone: return "to the end";
    case EStop::kBeforeFirst: return "stopped before the first file";
    case EStop::kDuringFirst: return "stopped during the first file";
    default: return "stopped after the first output";
    }
}

CJobSettings SettingsFor(const Route& route)
{
    CJobSettings s;  // outputs beside their sources, MP4
    switch (route.route) {
    case EStoryRoute::kSplit:
        s.operations.split.use = true;
        s.operations.split.type = mediaeng::job::kSplitByCount;
        s.operations.split.count = 2;
        break;
    case EStoryRoute::kJoin:
    case EStoryRoute::kSlideshow: s.operations.join.use = true; break;
    case EStoryRoute::kStreamCopy: s.operations.streamCopy = true; break;
    case EStoryRoute::kPictures:
        SetPictureOutput(s);
        s.operations.split.use = true;
        s.operations.split.type = mediaeng::job::kSplitByCount;
        s.operations.split.count = 3;
        break;
    case EStoryRoute::kContactSheet:
    case EStoryRoute::kStillsSheet:
        SetPictureOutput(s);
        s.operations.image.sheet = true;
        break;
    default: break;
    }
    return s;
}

// Whether the handler has stopped the run, for a file's thread to wait on.
struct StopGate {
    std::mutex mutex;
    std::condition_variable changed;
    bool stopped = false;

    void Open()
    {
        std::lock_guard<std::mutex> lk(mutex);
        stopped = true;
        changed.notify_all();
    }
    // The wait has a bound only so that a run that never stops fails the test
    // instead of hanging it.
    void Wait()
    {
        std::unique_lock<std::mutex> lk(mutex);
        changed.wait_for(lk, std::chrono::minutes(2), [this] { return stopped; });
    }
};

// The first file's second picture waits until the handler has heard of the
// first and stopped: the picture route writes a file's pictures on the file's
// own thread while the worker reports them.
class HoldSecondPicture final : public mediaeng::job::IFrameEditStage {
public:
    explicit HoldSecondPicture(StopGate& gate) : m_gate(gate) {}
    HRESULT Process(mediaeng::av::FramePtr&, double) override
    {
        if (++m_pictures == 2) m_gate.Wait();
        return S_OK;
    }
    void OutputFormat(int&, int&, AVPixelFormat&) const override {}

private:
    StopGate& m_gate;
    int m_pictures = 0;
};

// Stops the run from the job's own messages, on the worker that sends them.
// With one lane, a file starts only after the lines of the one before have
// been heard, so a stop on a file's start or end falls where the row says.
class StoppingHandler final : public IMsgHandler {
public:
    StoppingHandler(CRecordingHandler& log, EStop stop) : m_log(log), m_stop(stop) {}
    CBatchRunner* runner = nullptr;
    StopGate gate;
    bool byMessages = true;  // false: the converter stops the plain route

    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    HRESULT OnTextMessage(const wchar_t* text, DWORD flags) override
    {
        m_log.OnTextMessage(text, flags);
        if (byMessages && ((m_stop == EStop::kDuringFirst && (flags & MSGF_START)) ||
                           (m_stop == EStop::kAfterFirstOutput && (flags & MSGF_FILE_DONE))))
            StopOnce();
        return S_OK;
    }
    HRESULT OnNotifyMessage(DWORD id, DWORD value, DWORD extra) override
    {
        m_log.OnNotifyMessage(id, value, extra);
        if (m_stop == EStop::kBeforeFirst && id == MSGE_NEW_JOB) StopOnce();
        return S_OK;
    }

private:
    void StopOnce()
    {
        if (m_stopped) return;
        m_stopped = true;
        runner->Stop();
        gate.Open();
    }

    CRecordingHandler& m_log;
    EStop m_stop;
    bool m_stopped = false;
};

// The plain route's files run side by side, reported from another thread:
// its converter stops the run instead, in the first file or just after it,
// and holds every other file until the first has ended.
struct FirstFileStop {
    EStop stop = EStop::kNone;
    std::mutex mutex;
    std::condition_variable ended;
    bool firstEnded = false;

    CBatchRunner::FileConverter Converter()
    {
        return [this](const mediaeng::job::CJobSource& source, const mediaeng::job::CJobOutput& output,
                      const fs::path& target, mediaeng::job::IFrameEditStage& edit, mediaeng::job::CRunControl& control,
                      const std::function<void(double)>& progress) {
            const bool first = source.path.find(L"/x.") != std::wstring::npos;
            if (!first) {
                std::unique_lock<std::mutex> lk(mutex);
                ended.wait(lk, [this] { return firstEnded; });
            } else if (stop == EStop::kDuringFirst) {
                control.RequestStop();
            }
            mediaeng::job::CTranscodeResult r =
                mediaeng::job::CFileTranscoder(source, output, edit, control).Run(target, progress);
            if (first) {
                if (stop == EStop::kAfterFirstOutput) control.RequestStop();
                std::lock_guard<std::mutex> lk(mutex);
                firstEnded = true;
                ended.notify_all();
            }
            return r;
        };
    }
};

// The source named by a line of the end's report ("/d/x.mkv: not started.").
std::wstring SourceOfStopLine(const std::wstring& line)
{
    const size_t colon = line.find(L": ");
    return colon == std::wstring::npos ? L"" : line.substr(0, colon);
}

// Whether the end's line on a source (empty: none) says the fate.
bool SaysFate(const std::wstring& line, char fate)
{
    const auto says = [&](const wchar_t* words) { return line.find(words) != std::wstring::npos; };
    switch (fate) {
    case 'C': return line.empty();
    case 'K': return says(L"stopped while converting; kept ");
    case 'S': return says(L"nothing of it was kept");
    case 'N': return says(L"not started");
    default: return says(L"not started") || says(L"nothing of it was kept");
    }
}

TEST(RunStory, EveryRouteKeepsEverySourceAndNamesWhatBecameOfIt)
{
    const fs::path root = TestFolder();
    int n = 0;
    for (const Row& row : kRows) {
        const Route& route = *std::find_if(std::begin(kRoutes), std::end(kRoutes),
                                           [&](const Route& r) { return r.route == row.route; });
        SCOPED_TRACE(std::string(route.name) + ", " + StopName(row.stop));
        const fs::path dir = root / std::to_string(n++);
        fs::create_directories(dir);

        CJobSettings s = SettingsFor(route);
        std::map<fs::path, std::string> before;
        std::vector<std::wstring> sources;
        for (const std::string& name : route.sources) {
            WriteShortSource(dir / name);
            s.sources.push_back(SourceOf(dir / name));
            s.sources.back().addToJoin = route.route == EStoryRoute::kMarkedJoin && name != "y.mkv";
            if (route.route == EStoryRoute::kSlideshow) {
                s.sources.back().virtualVideo = true;
                s.sources.back().virtualDuration = 1;
            }
            sources.push_back(s.sources.back().path);
        }
        // A file the program could not read: written over, it would be lost.
        fixtures::WriteTextFile(dir / route.leftOut, "a damaged recording kept for a repair tool");
        s.leftOut = 1;
        s.leftOutFiles = {Utf8ToWide((dir / route.leftOut).string())};
        for (const auto& e : fs::directory_iterator(dir)) before[e.path()] = Bytes(e.path());

        CRecordingHandler log;
        StoppingHandler handler(log, row.stop);
        CBatchRunner runner;
        FirstFileStop plainStop;
        plainStop.stop = row.stop;
        handler.runner = &runner;
        if (route.route == EStoryRoute::kPlain && row.stop != EStop::kBeforeFirst) {
            handler.byMessages = false;
            runner.SetFileConverter(plainStop.Converter());
        }
        // The other routes one file at a time, so a stop from the messages
        // falls where the row says (the picture route runs files side by side).
        if (route.route != EStoryRoute::kPlain) runner.SetMachine({1, mediaeng::job::CMachine::This().memoryBudget});
        bool first = true;  // the first file's edit is the first made
        if (route.route == EStoryRoute::kPictures && row.stop == EStop::kAfterFirstOutput) {
            runner.SetEditFactory([&]() -> std::unique_ptr<mediaeng::job::IFrameEditStage> {
                if (!std::exchange(first, false)) return nullptr;
                return std::make_unique<HoldSecondPicture>(handler.gate);
            });
        }
        ASSERT_EQ(runner.Start(s, &handler), S_OK);
        ASSERT_EQ(runner.Wait(240000), S_OK);

        for (const auto& [file, bytes] : before) EXPECT_TRUE(Bytes(file) == bytes) << file << " was written over";
        EXPECT_EQ(HiddenFiles(dir), 0);
        int saved = 0;
        std::map<std::wstring, std::wstring> stopLines;  // by source
        std::wstring last;
        for (const auto& l : log.Lines()) {
            if (l.flags & MSGF_ERROR) ADD_FAILURE() << WideToUtf8(l.text);
            if (l.flags & MSGF_FILE_DONE) {
                ++saved;
                const fixtures::MediaInfo info = fixtures::ReadMedia(fs::path(WideToUtf8(l.text)));
                EXPECT_TRUE(info.ok) << WideToUtf8(l.text) << ": " << info.error;
                EXPECT_EQ(info.decodeErrors, 0) << WideToUtf8(l.text);
                EXPECT_TRUE(fs::exists(WideToUtf8(l.text))) << WideToUtf8(l.text);
            }
            if (l.flags & MSGF_STOP_REPORT) {
                const std::wstring source = SourceOfStopLine(l.text);
                EXPECT_TRUE(stopLines.emplace(source, l.text).second) << "named twice: " << WideToUtf8(l.text);
            }
            if (l.flags & (MSGF_FINISHED | MSGF_ABORTED)) last = l.text;
        }
        int converted = 0;
        for (size_t i = 0; i < sources.size(); ++i) {
            const char fate = row.fates[i];
            const auto it = stopLines.find(sources[i]);
            const std::wstring line = it == stopLines.end() ? L"" : it->second;
            SCOPED_TRACE(WideToUtf8(sources[i]) + " " + fate + ": " + WideToUtf8(line));
            converted += fate == 'C';
            EXPECT_TRUE(SaysFate(line, fate));
            if (it != stopLines.end()) stopLines.erase(it);
        }
        EXPECT_TRUE(stopLines.empty()) << "a line of the stop names no source of the run";
        // The left-out source counts in the total, stopped or not.
        const std::wstring counts = std::to_wstring(converted) + L" of " + std::to_wstring(sources.size() + 1);
        EXPECT_NE(last.find(counts), std::wstring::npos) << WideToUtf8(last) << ", expected " << WideToUtf8(counts);
        // The count the program shows while the run goes is of sources, and
        // ends where the end line does, however many outputs there were.
        DWORD told = 0;
        for (const auto& e : log.Events()) {
            if (e.id != MSGE_FILES_CONVERTED) continue;
            told = e.value;
            EXPECT_EQ(e.extra, DWORD(sources.size() + 1));
        }
        EXPECT_EQ(told, DWORD(converted)) << saved << " outputs";
        EXPECT_EQ(last.find(L"stopped") != std::wstring::npos, row.stop != EStop::kNone) << WideToUtf8(last);
        if (row.stop == EStop::kBeforeFirst) {
            EXPECT_EQ(saved, 0);
        }
    }
}

}  // namespace
}  // namespace runstory
