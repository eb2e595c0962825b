// Adding many files to the source list, as a drop adds them: N copies of one
// one-second clip handed to the file page at once, for N = 1,000, 5,000 and
// 20,000 (or the counts given). For each: the time until the rows are in,
// the time until every file's facts are read, the window thread's longest
// stall meanwhile (a 10 ms timer's longest gap between ticks: the window
// answers a click within that), and the memory each listed file keeps. Then
// Convert from the ribbon: the time the command holds the window, and the
// time from Convert to the run's first "Converting" (the run is stopped
// there). The figures per file should not grow with the list, the stall
// should stay under 100 ms, and Convert's time should not grow with it.
// Run with a display, e.g.: xvfb-run -a build/release/bench/file_list_add [count...]
// With KM_STALL_STACKS=file the window thread's stack is written to file.N
// (N the count) every 100 ms of a stall over 60 ms while the files are added.
#include "StallStacks.h"
#include "WindowBench.h"
#include "controls/ids/CommandIds.h"
#include "engine/MsgMng.h"
#include "model/project/Project.h"
#include "platform/PathText.h"
#include "fixtures/MediaFixtures.h"
#include "shell/KestrelMediaApp.h"
#include "shell/frame/MainFrame.h"
#include "shell/frame/PageKinds.h"
#include "shell/views/SourceTypeFileView.h"
#include <wx/app.h>
#include <wx/listctrl.h>
#include <wx/modalhook.h>
#include <wx/timer.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// The process's resident memory in bytes.
long long ResidentBytes()
{
    std::ifstream statm("/proc/self/statm");
    long long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * ::sysconf(_SC_PAGESIZE);
}

struct Figures {
    int count = 0;
    long rows = 0;
    double rowsIn = -1;       // s, the add's call returned with the rows in
    double factsRead = -1;    // s, every file read
    double longestStall = 0;  // s
    double bytesPerFile = 0;
    double convertCommand = -1;     // s, the window held by Convert
    double toFirstConverting = -1;  // s, from Convert to the run's first "Converting"
    double convertStall = 0;        // s, the longest stall from Convert to it
};

// Every dialog a stop may bring is answered as its default would be.
class CAnswerOk : public wxModalDialogHook {
protected:
    int Enter(wxDialog*) override { return wxID_OK; }
    void Exit(wxDialog*) override {}
};

// Passes the engine's messages on to the window's handler and notes when the
// first "Converting" came (any thread).
class CConvertingWatch final : public IMsgHandler {
public:
    explicit CConvertingWatch(IMsgHandler* next) : m_next(next) {}
    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    HRESULT OnTextMessage(const wchar_t* text, DWORD flags) override
    {
        if (text && std::wstring_view(text).rfind(L"Converting", 0) == 0 && m_at.load() == Clock::time_point{})
            m_at.store(Clock::now());
        return m_next ? m_next->OnTextMessage(text, flags) : S_OK;
    }
    HRESULT OnNotifyMessage(DWORD a, DWORD b, DWORD c) override
    {
        return m_next ? m_next->OnNotifyMessage(a, b, c) : S_OK;
    }
    Clock::time_point At() const { return m_at.load(); }

private:
    IMsgHandler* m_next;
    std::atomic<Clock::time_point> m_at{Clock::time_point{}};
};

class CListApp : public wxApp {
public:
    CListApp(std::vector<std::wstring> files, fs::path out, Figures& figures)
        : m_files(std::move(files)), m_out(std::move(out)), m_figures(figures)
    {
    }

    bool OnInit() override
    {
        if (!bench::StartWindowProgram(m_app)) return false;
        m_hook.Register();
        CallAfter([this] { Add(); });
        return true;
    }

    int OnExit() override
    {
        m_timer.Stop();
        m_stacks.reset();
        m_hook.Unregister();
        if (m_watch) __SetMessageHandler(m_previous);
        bench::StopWindowProgram(m_app);
        return wxApp::OnExit();
    }

private:
    void Add()
    {
        auto* frame = dynamic_cast<CMainFrame*>(m_app.GetMainFrame());
        m_frame = frame;
        m_view = frame ? dynamic_cast<CSourceTypeFileView*>(frame->FindMainView(kPageFiles)) : nullptr;
        if (!m_view) {
            ExitMainLoop();
            return;
        }
        m_memoryBefore = ResidentBytes();
        m_start = Clock::now();
        m_view->AddFiles(m_files);
        m_figures.rowsIn = Seconds(Clock::now() - m_start);
        m_figures.longestStall = m_figures.rowsIn;
        if (const char* stacks = std::getenv("KM_STALL_STACKS")) {
            const std::string name = std::string(stacks) + "." + std::to_string(m_files.size());
            m_stacksFile.reset(std::fopen(name.c_str(), "w"));
        }
        m_stacks = std::make_unique<bench::CStallStacks>(m_stacksFile.get(), 60.0);
        m_lastTick = Clock::now();
        m_timer.Bind(wxEVT_TIMER, &CListApp::OnTick, this);
        m_timer.Start(10);
    }

    void OnTick(wxTimerEvent&)
    {
        const Clock::time_point now = Clock::now();
        if (!m_watch) m_figures.longestStall = std::max(m_figures.longestStall, Seconds(now - m_lastTick));
        if (m_watch) {
            m_figures.convertStall = std::max(m_figures.convertStall, Seconds(now - m_lastTick));
            m_lastTick = now;
            if (m_watch->At() == Clock::time_point{}) return;
            m_figures.toFirstConverting = Seconds(m_watch->At() - m_convertStart);
            m_timer.Stop();
            m_frame->DispatchCommand(KM::Cmd::ConversionStop);
            ExitMainLoop();
            return;
        }
        m_lastTick = now;
        if (m_stacks) m_stacks->Beat();
        if (m_view->IsReadingFacts()) return;
        m_stacks.reset();
        m_figures.factsRead = Seconds(now - m_start);
        m_figures.rows = m_view->GetList()->GetItemCount();
        m_figures.bytesPerFile = double(ResidentBytes() - m_memoryBefore) / std::max<size_t>(m_files.size(), 1);
        Convert();
    }

    // Convert from the ribbon, to an MP4 of each file.
    void Convert()
    {
        CProject& project = *m_app.GetDocument()->GetProject();
        CVideoFileObj* video = project.GetVideoOutput();
        video->SetValue(L"is_create", CVariant(int32_t{1}));
        video->SetValue(L"file_format", CVariant(int32_t{13}));
        video->SetValue(L"destination", CVariant(WideFromPath(m_out)));
        video->SetValue(L"file_name", CVariant(L"*.*"));
        m_previous = __GetMessageHandler();
        m_watch = std::make_unique<CConvertingWatch>(m_previous);
        __SetMessageHandler(m_watch.get());
        m_convertStart = Clock::now();
        m_frame->DispatchCommand(KM::Cmd::StartConversionFromRibbon);
        m_lastTick = Clock::now();
        m_figures.convertCommand = Seconds(m_lastTick - m_convertStart);
        m_figures.convertStall = m_figures.convertCommand;
    }

    struct FileClose {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };

    CKestrelMediaApp m_app;
    CAnswerOk m_hook;
    std::unique_ptr<std::FILE, FileClose> m_stacksFile;
    std::unique_ptr<bench::CStallStacks> m_stacks;
    std::vector<std::wstring> m_files;
    fs::path m_out;
    Figures& m_figures;
    CMainFrame* m_frame = nullptr;
    CSourceTypeFileView* m_view = nullptr;
    IMsgHandler* m_previous = nullptr;
    std::unique_ptr<CConvertingWatch> m_watch;
    Clock::time_point m_convertStart;
    wxTimer m_timer;
    Clock::time_point m_start, m_lastTick;
    long long m_memoryBefore = 0;
};

// One list of count copies, in a child process so each starts afresh.
int RunOne(const fs::path& clip, const fs::path& dir, int count, Figures& figures)
{
    std::vector<std::wstring> names;
    for (int i = 0; i < count; ++i) {
        const fs::path copy = dir / ("clip" + std::to_string(i) + ".mp4");
        std::error_code ec;
        if (!fs::exists(copy)) fs::copy_file(clip, copy, ec);
        if (ec) return std::fprintf(stderr, "could not copy the clip\n"), 1;
        names.push_back(WideFromPath(copy));
    }
    figures.count = count;
    wxApp::SetInstance(new CListApp(std::move(names), dir.parent_path() / ("out" + std::to_string(count)), figures));
    int argc = 1;
    char name[] = "file_list_add";
    char* argv[] = {name, nullptr};
    return wxEntry(argc, argv);
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<int> counts;
    for (int i = 1; i < argc; ++i) counts.push_back(std::max(1, std::atoi(argv[i])));
    if (counts.empty()) counts = {1000, 5000, 20000};
    const fs::path dir = fs::temp_directory_path() / ("km-bench-list-" + std::to_string(::getpid()));
    fs::create_directories(dir / "src");
    setenv("KM_SETTINGS_FILE", (dir / "settings.ini").c_str(), 1);
    setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    setenv("XDG_DATA_HOME", dir.c_str(), 1);

    fixtures::ClipDesc desc;
    desc.width = 320;
    desc.height = 240;
    desc.seconds = 1;
    const fs::path clip = fixtures::WriteClip(dir / "clip.mp4", desc);
    if (clip.empty()) return std::fprintf(stderr, "could not write the clip\n"), 1;

    std::printf("%8s %12s %14s %14s %14s %12s %14s %16s\n", "files", "rows in (s)", "read (s)", "ms per file",
                "longest stall", "KB per file", "Convert (ms)", "to Converting");
    std::fflush(stdout);
    int failures = 0;
    for (int count : counts) {
        const pid_t child = ::fork();
        if (child == 0) {
            Figures f;
            const int rc = RunOne(clip, dir / "src", count, f);
            if (rc != 0 || f.factsRead < 0 || f.rows != count || f.toFirstConverting < 0) {
                std::fprintf(stderr, "FAILED at %d files: %ld rows listed (is there a display?)\n", count, f.rows);
                std::_Exit(1);
            }
            std::printf("%8d %12.3f %14.3f %14.3f %11.0f ms %12.1f %14.0f %13.0f ms\n", count, f.rowsIn, f.factsRead,
                        1000.0 * f.factsRead / count, 1000.0 * f.longestStall, f.bytesPerFile / 1024.0,
                        1000.0 * f.convertCommand, 1000.0 * f.toFirstConverting);
            std::fflush(stdout);
            std::_Exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failures;
    }
    std::printf("goals: the same ms per file at every count, the longest stall under 100 ms, at most 20 KB a file,\n"
                "       Convert to the first \"Converting\" the same at every count\n");
    std::error_code ec;
    fs::remove_all(dir, ec);
    return failures == 0 ? 0 : 1;
}
