// Adding many files to the source list, as a drop adds them: N copies of one
// one-second clip handed to the file page at once, for N = 1,000, 5,000 and
// 20,000 (or the counts given). For each: the time until the rows are in,
// the time until every file's facts are read, the window thread's longest
// stall meanwhile (a 10 ms timer's longest gap between ticks: the window
// answers a click within that), and the memory each listed file keeps. The
// figures per file should not grow with the list; the stall should stay
// under 100 ms.
// Run with a display, e.g.: xvfb-run -a build/release/bench/file_list_add [count...]
#include "WindowBench.h"
#include "platform/PathText.h"
#include "fixtures/MediaFixtures.h"
#include "shell/KestrelMediaApp.h"
#include "shell/frame/MainFrame.h"
#include "shell/frame/PageKinds.h"
#include "shell/views/SourceTypeFileView.h"
#include <wx/app.h>
#include <wx/listctrl.h>
#include <wx/timer.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>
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
};

class CListApp : public wxApp {
public:
    CListApp(std::vector<std::wstring> files, Figures& figures) : m_files(std::move(files)), m_figures(figures) {}

    bool OnInit() override
    {
        if (!bench::StartWindowProgram(m_app)) return false;
        CallAfter([this] { Add(); });
        return true;
    }

    int OnExit() override
    {
        m_timer.Stop();
        bench::StopWindowProgram(m_app);
        return wxApp::OnExit();
    }

private:
    void Add()
    {
        auto* frame = dynamic_cast<CMainFrame*>(m_app.GetMainFrame());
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
        m_lastTick = Clock::now();
        m_timer.Bind(wxEVT_TIMER, &CListApp::OnTick, this);
        m_timer.Start(10);
    }

    void OnTick(wxTimerEvent&)
    {
        const Clock::time_point now = Clock::now();
        m_figures.longestStall = std::max(m_figures.longestStall, Seconds(now - m_lastTick));
        m_lastTick = now;
        if (m_view->IsReadingFacts()) return;
        m_timer.Stop();
        m_figures.factsRead = Seconds(now - m_start);
        m_figures.rows = m_view->GetList()->GetItemCount();
        m_figures.bytesPerFile = double(ResidentBytes() - m_memoryBefore) / std::max<size_t>(m_files.size(), 1);
        ExitMainLoop();
    }

    CKestrelMediaApp m_app;
    std::vector<std::wstring> m_files;
    Figures& m_figures;
    CSourceTypeFileView* m_view = nullptr;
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
    wxApp::SetInstance(new CListApp(std::move(names), figures));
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

    std::printf("%8s %12s %14s %14s %14s %16s\n", "files", "rows in (s)", "read (s)", "ms per file", "longest stall",
                "KB per file");
    std::fflush(stdout);
    int failures = 0;
    for (int count : counts) {
        const pid_t child = ::fork();
        if (child == 0) {
            Figures f;
            const int rc = RunOne(clip, dir / "src", count, f);
            if (rc != 0 || f.factsRead < 0 || f.rows != count) {
                std::fprintf(stderr, "FAILED at %d files: %ld rows listed (is there a display?)\n", count, f.rows);
                std::_Exit(1);
            }
            std::printf("%8d %12.3f %14.3f %14.3f %11.0f ms %16.1f\n", count, f.rowsIn, f.factsRead,
                        1000.0 * f.factsRead / count, 1000.0 * f.longestStall, f.bytesPerFile / 1024.0);
            std::fflush(stdout);
            std::_Exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failures;
    }
    std::printf("goals: the same ms per file at every count, the longest stall under 100 ms, at most 20 KB a file\n");
    std::error_code ec;
    fs::remove_all(dir, ec);
    return failures == 0 ? 0 : 1;
}
