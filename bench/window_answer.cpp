// How soon the window answers during a mixed batch: phone-like MP4 clips,
// MP3 songs, 12-megapixel photos and a damaged clip are converted from the
// conversion page to the "Phone HD 720p" profile. Every 50 ms a prober
// thread posts a call to the window thread, as a click is queued to it, and
// every second one of those calls switches the page, as a click on a tab does;
// the delay until the call has run is the window's answer time (percentiles,
// and how many waited over 100 ms and over 500 ms). A 10-ms heartbeat timer
// gives the longest stall of the window thread. The same batch is then
// converted by the project alone, with no window, for the conversion time
// beside it. Both runs share the cores with busy threads of the benchmark.
// The goal: a click answered within 100 ms at the 90th percentile, never
// after 500 ms. Run it on two cores, e.g.:
//   taskset -c 0,1 xvfb-run -a build/release/bench/window_answer [scale] [busy]
// scale (default 1) multiplies the batch of 12 clips, 12 songs and 15 photos;
// busy (default 2) is the number of threads that keep the cores busy; alone
// (default 1) 0 leaves out the run without a window. A call's answer is also
// parted into its wait in the queue and the tab switch's own work (painting
// included): calls posted faster than they are answered wait for each other.
// With KM_STALL_STACKS=file the window thread's stack is written there every
// 100 ms of a stall over 150 ms (module+offset lines, for addr2line).
#include "StallStacks.h"
#include "WindowBench.h"
#include "controls/ids/CommandIds.h"
#include "engine/MsgMng.h"
#include "fixtures/MediaFixtures.h"
#include "model/profile/ProfileEntry.h"
#include "model/project/Project.h"
#include "platform/ClassRegistry.h"
#include "platform/TextConv.h"
#include "shell/KestrelMediaApp.h"
#include "document/KestrelMediaDoc.h"
#include "shell/frame/KMRibbonBar.h"
#include "shell/frame/MainFrame.h"
#include "shell/frame/PageKinds.h"
#include "shell/views/ConvertView.h"
#include "shell/views/SourceTypeFileView.h"
#include <wx/app.h>
#include <wx/listctrl.h>
#include <wx/modalhook.h>
#include <wx/ribbon/bar.h>
#include <wx/timer.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// The "finished" message box is answered at once.
class CAnswerOk : public wxModalDialogHook {
protected:
    int Enter(wxDialog*) override { return wxID_OK; }
    void Exit(wxDialog*) override {}
};

// Ignores the engine's messages of the run without a window.
class CQuietHandler final : public IMsgHandler {
public:
    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    HRESULT OnTextMessage(const wchar_t*, DWORD) override { return S_OK; }
    HRESULT OnNotifyMessage(DWORD, DWORD, DWORD) override { return S_OK; }
};

// The shipped "Phone HD 720p" profile, as the Output page applies it.
bool SetVideoOutput(CProject& project, const fs::path& destination)
{
    const fs::path file = fs::path(KM_SOURCE_DIR) / "resources/profiles/Video/Phone/Phone HD 720p.vlprofile";
    CProfileEntry profile(L"Phone HD 720p", &project, 0, 0, 1);
    if (!profile.Load(Utf8ToWide(file.string())))
        return false;
    profile.Apply();
    CVideoFileObj* video = project.GetVideoOutput();
    video->profile_name = profile.GetRelativePath();
    video->SetValue(L"is_create", CVariant(int32_t{1}));
    video->SetValue(L"destination", CVariant(Utf8ToWide(destination.string())));
    video->SetValue(L"file_name", CVariant(L"*.*"));
    return true;
}

void AddSources(CProject& project, const std::vector<fs::path>& sources)
{
    project.m_sourceType = CParametersTransfer::kSourceFiles;
    for (const fs::path& source : sources) project.InputFiles().AddFile(Utf8ToWide(source.string()));
}

double ConvertWithoutWindow(const std::vector<fs::path>& sources, const fs::path& out)
{
    CQuietHandler handler;
    IMsgHandler* previous = __SetMessageHandler(&handler);
    double seconds = -1;
    {
        CProject project;
        AddSources(project, sources);
        if (!SetVideoOutput(project, out))
            return -1;
        const Clock::time_point start = Clock::now();
        if (project.Run() == S_OK && project.m_job && project.m_job->Wait(3600000) == S_OK)
            seconds = Ms(Clock::now() - start) / 1000.0;
        project.Stop();
    }
    __SetMessageHandler(previous);
    return seconds;
}

struct Figures {
    double seconds = -1;
    double startMs = 0;
    double longestStallMs = 0;
    std::vector<double> answersMs;
    std::vector<double> switchWorkMs;  // a tab switch's own run, painting included
    std::vector<double> waitsMs;       // the time each call stood in the queue
};

Figures g_figures;  // kept past the application object, which wxEntry deletes

class CAnswerApp : public wxApp {
public:
    CAnswerApp(std::vector<fs::path> sources, fs::path out) : m_sources(std::move(sources)), m_out(std::move(out)) {}

    bool OnInit() override
    {
        if (!bench::StartWindowProgram(m_app)) return false;
        m_hook.Register();
        CallAfter([this] { Start(); });
        return true;
    }

    int OnExit() override
    {
        StopProber();
        m_stacks.reset();
        g_figures = m_figures;
        {
            std::lock_guard<std::mutex> lock(m_answersLock);
            g_figures.answersMs = m_answers;
            g_figures.switchWorkMs = m_switchWork;
            g_figures.waitsMs = m_waits;
        }
        m_hook.Unregister();
        bench::StopWindowProgram(m_app);
        return wxApp::OnExit();
    }

private:
    // The files go on the Sources page's list as the user adds them; the
    // run starts once the list has read their facts.
    void Start()
    {
        auto* frame = dynamic_cast<CMainFrame*>(m_app.GetMainFrame());
        CProject& project = *m_app.GetDocument()->GetProject();
        if (!SetVideoOutput(project, m_out)) {
            std::fprintf(stderr, "the Phone HD 720p profile could not be read\n");
            ExitMainLoop();
            return;
        }
        m_frame = frame;
        m_files = dynamic_cast<CSourceTypeFileView*>(frame->FindMainView(kPageFiles));
        m_view = dynamic_cast<CConvertView*>(frame->FindMainView(kPageConversion));
        if (!m_files || !m_view) {
            std::fprintf(stderr, "the Sources or the Conversion page is missing\n");
            ExitMainLoop();
            return;
        }
        frame->ShowViewGroup(kPageFiles);
        std::vector<std::wstring> paths;
        for (const fs::path& source : m_sources)
            paths.push_back(Utf8ToWide(source.string()));
        m_files->AddFiles(paths);
        m_waitFacts.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            if (m_files->IsReadingFacts())
                return;
            m_waitFacts.Stop();
            StartRun();
        });
        m_waitFacts.Start(50);
    }

    // The heartbeat and the clicks begin before the start command, which is
    // the first thing a click may wait for.
    void StartRun()
    {
        m_heartbeat.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Beat(); });
        const char* stacks = std::getenv("KM_STALL_STACKS");
        m_stacksFile.reset(stacks ? std::fopen(stacks, "w") : nullptr);
        m_stacks = std::make_unique<bench::CStallStacks>(m_stacksFile.get(), 150.0);
        m_lastBeat = Clock::now();
        m_heartbeat.Start(10);
        m_prober = std::thread([this] { Probe(); });
        m_start = Clock::now();
        m_frame->DispatchCommand(KM::Cmd::StartConversionFromRibbon);
        m_figures.startMs = Ms(Clock::now() - m_start);
    }

    // Posts a call every 50 ms, as a click is queued, and notes how long it
    // waited and ran; every second call switches the page, as a tab's click.
    void Probe()
    {
        for (int n = 0; !m_stop.load(); ++n) {
            const Clock::time_point posted = Clock::now();
            const bool switchTab = n % 2 == 1;
            CallAfter([this, posted, switchTab] {
                const Clock::time_point started = Clock::now();
                if (switchTab)
                    SwitchTab();
                const Clock::time_point done = Clock::now();
                std::lock_guard<std::mutex> lock(m_answersLock);
                m_answers.push_back(Ms(done - posted));
                m_waits.push_back(Ms(started - posted));
                if (switchTab)
                    m_switchWork.push_back(Ms(done - started));
            });
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }

    // Between the Sources and the Conversion tab, shown at once as a click's
    // answer; on Sources the next file is clicked too, so its preview is read.
    void SwitchTab()
    {
        if (!m_frame || m_figures.seconds >= 0)
            return;
        m_onSources = !m_onSources;
        if (wxRibbonPage* tab = m_frame->GetCategory(m_onSources ? kCategorySource : kCategoryConversion)) {
            m_frame->GetRibbon()->SetActivePage(tab);
            m_frame->OnRibbonCategoryChanged();
        }
        wxListCtrl* list = m_files->GetList();
        if (m_onSources && list->GetItemCount() > 0) {
            m_row = (m_row + 1) % list->GetItemCount();
            const long both = wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED;
            list->SetItemState(m_row, both, both);
        }
        m_frame->Update();
    }

    void StopProber()
    {
        m_stop = true;
        if (m_prober.joinable()) m_prober.join();
    }

    void Beat()
    {
        const Clock::time_point now = Clock::now();
        m_figures.longestStallMs = std::max(m_figures.longestStallMs, Ms(now - m_lastBeat));
        m_lastBeat = now;
        m_stacks->Beat();
        if (m_view && m_view->IsFinished() && m_figures.seconds < 0) {
            m_figures.seconds = Ms(now - m_start) / 1000.0;
            m_heartbeat.Stop();
            StopProber();
            m_stacks.reset();
            ExitMainLoop();
        }
    }

    struct FileClose {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };

    CKestrelMediaApp m_app;
    CAnswerOk m_hook;
    std::vector<fs::path> m_sources;
    fs::path m_out;
    CMainFrame* m_frame = nullptr;
    CConvertView* m_view = nullptr;
    CSourceTypeFileView* m_files = nullptr;
    wxTimer m_waitFacts;
    bool m_onSources = false;
    long m_row = -1;
    std::unique_ptr<std::FILE, FileClose> m_stacksFile;
    std::unique_ptr<bench::CStallStacks> m_stacks;
    wxTimer m_heartbeat;
    Clock::time_point m_lastBeat, m_start;
    std::thread m_prober;
    std::atomic<bool> m_stop{false};
    std::mutex m_answersLock;
    std::vector<double> m_answers;
    std::vector<double> m_switchWork;
    std::vector<double> m_waits;
    Figures m_figures;
};

// Threads that keep the cores the benchmark runs on busy, as other programs
// do on a loaded machine; they spin until destroyed.
class CBusyCores {
public:
    explicit CBusyCores(int count)
    {
        for (int i = 0; i < count; ++i)
            m_threads.emplace_back([this] {
                volatile uint64_t n = 0;
                while (!m_stop.load(std::memory_order_relaxed))
                    n = n + 1;
            });
    }
    ~CBusyCores()
    {
        m_stop = true;
        for (std::thread& t : m_threads)
            t.join();
    }
    CBusyCores(const CBusyCores&) = delete;
    CBusyCores& operator=(const CBusyCores&) = delete;

private:
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_threads;
};

double Percentile(std::vector<double> values, double p)
{
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t at = std::min(values.size() - 1, static_cast<size_t>(p / 100.0 * double(values.size())));
    return values[at];
}

std::vector<fs::path> WriteBatch(const fs::path& dir, int scale)
{
    std::vector<fs::path> sources;
    const fixtures::ClipDesc phone{.width = 1280, .height = 720, .fpsNum = 30, .seconds = 4, .noise = 20};
    for (int i = 0; i < 12 * scale; ++i)
        sources.push_back(fixtures::WriteClip(dir / ("phone" + std::to_string(i) + ".mp4"), phone));
    for (int i = 0; i < 12 * scale; ++i)
        sources.push_back(fixtures::WriteAudio(dir / ("song" + std::to_string(i) + ".mp3"), 20.0));
    for (int i = 0; i < 15 * scale; ++i)
        sources.push_back(fixtures::WritePicture(dir / ("photo" + std::to_string(i) + ".jpg"), 4000, 3000, i));
    const fs::path whole = fixtures::WriteClip(dir / "whole.mp4", phone);
    sources.push_back(fixtures::WriteTruncatedClip(dir / "damaged.mp4", 0.4));
    std::error_code ec;
    fs::remove(whole, ec);
    return sources;
}

}  // namespace

int main(int argc, char** argv)
{
    const int scale = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1;
    const int busy = argc > 2 ? std::max(0, std::atoi(argv[2])) : 2;
    const bool convertAlone = argc > 3 ? std::atoi(argv[3]) != 0 : true;
    // Without the built texts the program would wait on a message box at start.
    if (!fs::exists(fs::path(KM_RES_DIR) / "strings.tsv"))
        return std::fprintf(stderr, "no resource folder at %s: build the km_resources target\n", KM_RES_DIR), 1;
    const fs::path dir = fs::temp_directory_path() / ("km-bench-answer-" + std::to_string(::getpid()));
    fs::create_directories(dir / "src");
    setenv("KM_SETTINGS_FILE", (dir / "settings.ini").c_str(), 1);
    setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    setenv("XDG_DATA_HOME", dir.c_str(), 1);

    std::printf("generating %d phone clips, %d songs, %d photos of 12 MP and a damaged clip...\n", 12 * scale,
                12 * scale, 15 * scale);
    const std::vector<fs::path> sources = WriteBatch(dir / "src", scale);
    if (std::any_of(sources.begin(), sources.end(), [](const fs::path& p) { return p.empty(); }))
        return std::fprintf(stderr, "could not write the batch\n"), 1;

    CoInitialize();
    std::printf("converting from the window, then alone, beside %d busy threads...\n", busy);
    std::optional<CBusyCores> load(std::in_place, busy);
    auto* app = new CAnswerApp(sources, dir / "window");
    wxApp::SetInstance(app);
    int wxArgc = 1;
    char* wxArgv[] = {argv[0], nullptr};
    if (wxEntry(wxArgc, wxArgv) != 0) return std::fprintf(stderr, "the window run failed (is there a display?)\n"), 1;
    const Figures window = g_figures;
    const double alone = convertAlone ? ConvertWithoutWindow(sources, dir / "alone") : 0;
    load.reset();
    std::error_code ec;
    fs::remove_all(dir, ec);
    if (window.seconds < 0 || alone < 0) return std::fprintf(stderr, "a conversion failed\n"), 1;
    const auto maxOf = [](const std::vector<double>& v) { return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end()); };

    const std::vector<double>& a = window.answersMs;
    const auto over = [&](double ms) { return std::count_if(a.begin(), a.end(), [ms](double v) { return v > ms; }); };
    std::printf("mixed batch of %zu sources, %zu calls posted to the window during the run\n", sources.size(), a.size());
    std::printf("  answer to a queued call:  p50 %6.1f ms  p90 %6.1f ms  p99 %6.1f ms  max %6.1f ms  (goal: p90 under 100, max under 500)\n",
                Percentile(a, 50), Percentile(a, 90), Percentile(a, 99), a.empty() ? 0.0 : *std::max_element(a.begin(), a.end()));
    std::printf("  calls that waited over 100 ms: %ld, over 500 ms: %ld\n", long(over(100)), long(over(500)));
    const std::vector<double>& w = window.waitsMs;
    const std::vector<double>& s = window.switchWorkMs;
    std::printf("    of it, in the queue:    p50 %6.1f ms  p90 %6.1f ms  p99 %6.1f ms  max %6.1f ms\n", Percentile(w, 50),
                Percentile(w, 90), Percentile(w, 99), maxOf(w));
    std::printf("    a tab switch's own run: p50 %6.1f ms  p90 %6.1f ms  p99 %6.1f ms  max %6.1f ms  (%zu switches)\n",
                Percentile(s, 50), Percentile(s, 90), Percentile(s, 99), maxOf(s), s.size());
    std::printf("  longest stall of the window thread: %6.1f ms; the start command: %6.1f ms\n", window.longestStallMs,
                window.startMs);
    std::printf("  conversion from the page:        %6.2f s\n", window.seconds);
    if (convertAlone)
        std::printf("  the same batch without a window: %6.2f s  (page %.2fx)\n", alone, window.seconds / alone);
    const bool met = Percentile(a, 90) <= 100 && !a.empty() && *std::max_element(a.begin(), a.end()) <= 500;
    std::printf("  goal %s\n", met ? "met" : "NOT met");
    return 0;
}
