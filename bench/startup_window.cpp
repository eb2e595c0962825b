// Start-up of the program to its main window's first paint (no project),
// beside a separate bare wxWidgets frame program (startup_bare_frame, built
// beside this one, which links wxWidgets' core and base only). Each figure is
// the time from spawning a fresh process to the first paint of its main
// window, measured on the steady clock both share; the programs are run in
// turn, round after round, and the median of each is printed with their
// ratio (goal: at most 1.5). Whether the main window was the first window the
// program showed is checked in every run. The program skips GTK's OpenGL
// check, so the bare frame is also timed skipping it. Each program also
// notes when its OnInit starts: what comes before (loading the shared
// libraries, static constructors, starting the toolkit) is printed apart.
// Run with a display, e.g.: xvfb-run -a build/release/bench/startup_window [rounds]
#include "shell/KestrelMediaApp.h"
#include "shell/frame/MainFrame.h"
#include "platform/GlProbe.h"
#include "platform/Settings.h"
#include <wx/app.h>
#include <wx/log.h>
#include <wx/toplevel.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

long long SteadyNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The program as it starts, noting the first top-level window shown and the
// first paint inside its main window; it quits at the first idle moment after
// that paint and writes "<seconds since spawn> <seconds to OnInit> <1 when the
// main window was shown first>" to the file it was given.
class CProgramApp : public wxApp {
public:
    CProgramApp(long long spawnedNs, std::string report) : m_spawnedNs(spawnedNs), m_report(std::move(report)) {}

    int FilterEvent(wxEvent& event) override
    {
        if (event.GetEventType() == wxEVT_SHOW && !m_firstShown) {
            auto* window = dynamic_cast<wxTopLevelWindow*>(event.GetEventObject());
            if (window && static_cast<wxShowEvent&>(event).IsShown()) m_firstShown = window;
        }
        if (event.GetEventType() == wxEVT_PAINT && m_paintedNs == 0) {
            auto* window = dynamic_cast<wxWindow*>(event.GetEventObject());
            wxWindow* main = m_app.GetMainFrame();
            if (window && main && wxGetTopLevelParent(window) == main) m_paintedNs = SteadyNs();
        }
        return -1;
    }

    bool OnInit() override
    {
        m_initNs = SteadyNs();
        m_glProbeSkip.Restore();
        SetAppName("KestrelMedia");
        SetVendorName("KestrelMedia Soft");
        // Anything logged goes to the terminal, not to a message box that waits.
        delete wxLog::SetActiveTarget(new wxLogStderr);
        // No network in a measurement.
        CSettingsStore::Instance().SetInt(L"Settings", L"AutoCheck", 0);
        CKestrelMediaApp::StartupOptions options;
        options.resourceFolder = KM_RES_DIR;
        if (!m_app.InitInstance(options)) return false;
        Bind(wxEVT_IDLE, [this](wxIdleEvent&) {
            if (m_paintedNs != 0) ExitMainLoop();
        });
        return true;
    }

    int OnExit() override
    {
        if (m_paintedNs != 0) {
            std::ofstream out(m_report);
            out << double(m_paintedNs - m_spawnedNs) / 1e9 << ' ' << double(m_initNs - m_spawnedNs) / 1e9 << ' '
                << (m_firstShown == m_app.GetMainFrame() ? 1 : 0) << '\n';
        }
        m_app.ExitInstance();
        return wxApp::OnExit();
    }

private:
    KM::CGlProbeSkip m_glProbeSkip;  // as the program does
    CKestrelMediaApp m_app;
    long long m_spawnedNs;
    std::string m_report;
    wxWindow* m_firstShown = nullptr;
    long long m_paintedNs = 0;
    long long m_initNs = 0;
};

int RunApp(wxApp* app, int argc, char** argv)
{
    wxApp::SetInstance(app);
    return wxEntry(argc, argv);
}

struct Run {
    double seconds = -1;      // spawn to the main window's first paint
    double initSeconds = -1;  // spawn to OnInit: libraries loaded, toolkit started
    bool mainFirst = true;
};

// One run of a program: spawned with the spawn time and a report file, which
// it fills at its main window's first paint.
Run RunOnce(const std::string& program, const std::string& mode, const std::filesystem::path& report)
{
    std::error_code ec;
    std::filesystem::remove(report, ec);
    const std::string spawned = std::to_string(SteadyNs());
    std::vector<std::string> words;
    words.push_back(program);
    if (!mode.empty()) words.push_back(mode);
    words.push_back(spawned);
    words.push_back(report.string());
    std::vector<char*> args;
    for (std::string& w : words) args.push_back(w.data());
    args.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, args.data(), environ) != 0) return {};
    int status = 0;
    waitpid(pid, &status, 0);
    Run run;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return run;
    std::ifstream in(report);
    int first = 1;
    if (!(in >> run.seconds >> run.initSeconds)) return Run{};
    in >> first;
    run.mainFirst = first != 0;
    return run;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "program") {
        if (argc < 4) return 2;
        // A fresh settings file for every run: a first start with no project.
        std::filesystem::path dir = std::filesystem::temp_directory_path() / ("km-startup-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        setenv("KM_SETTINGS_FILE", (dir / "settings.ini").c_str(), 1);
        setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
        setenv("XDG_DATA_HOME", dir.c_str(), 1);
        int childArgc = 1;
        int rc = RunApp(new CProgramApp(std::atoll(argv[2]), argv[3]), childArgc, argv);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        return rc;
    }
    const int rounds = std::max(3, mode.empty() ? 10 : std::atoi(mode.c_str()));
    const std::filesystem::path selfPath = std::filesystem::canonical("/proc/self/exe");
    const std::string self = selfPath.string();
    const std::string bareProgram = (selfPath.parent_path() / "startup_bare_frame").string();
    const std::filesystem::path report =
        std::filesystem::temp_directory_path() / ("km-startup-report-" + std::to_string(getpid()));
    // One run of each first, to warm the file cache.
    RunOnce(bareProgram, "", report);
    RunOnce(self, "program", report);
    std::vector<double> bare, bareNoGl, program, bareInit, programInit, bareAfter, programAfter;
    bool mainFirst = true;
    for (int i = 0; i < rounds; ++i) {
        const Run b = RunOnce(bareProgram, "", report);
        // The program skips GTK's OpenGL check; the same frame skipping it
        // shows what is left of the difference.
        setenv("GDK_GL", "disable", 1);
        const Run n = RunOnce(bareProgram, "", report);
        unsetenv("GDK_GL");
        const Run p = RunOnce(self, "program", report);
        if (b.seconds < 0 || n.seconds < 0 || p.seconds < 0) {
            std::fprintf(stderr, "a run failed (is there a display?)\n");
            return 1;
        }
        bare.push_back(b.seconds);
        bareNoGl.push_back(n.seconds);
        program.push_back(p.seconds);
        bareInit.push_back(b.initSeconds);
        programInit.push_back(p.initSeconds);
        bareAfter.push_back(b.seconds - b.initSeconds);
        programAfter.push_back(p.seconds - p.initSeconds);
        mainFirst = mainFirst && p.mainFirst;
    }
    std::error_code ec;
    std::filesystem::remove(report, ec);
    const double b = Median(bare), n = Median(bareNoGl), p = Median(program);
    std::printf("start-up to the main window's first paint, median of %d rounds run in turn\n", rounds);
    std::printf("  bare wxWidgets frame (a program of its own): %7.3f s\n", b);
    std::printf("  same, with GTK's OpenGL check skipped:        %7.3f s\n", n);
    std::printf("  KestrelMedia (skips that check):             %7.3f s  (%.2fx, %.2fx of the second; goal <= 1.50x)\n",
                p, p / b, p / n);
    std::printf("  spawn to OnInit (libraries loaded, toolkit started): bare %.3f s, KestrelMedia %.3f s\n",
                Median(bareInit), Median(programInit));
    std::printf("  OnInit to the first paint:                    bare %.3f s, KestrelMedia %.3f s\n", Median(bareAfter),
                Median(programAfter));
    std::printf("  the main window is the first window shown:   %s\n", mainFirst ? "yes, in every run" : "NO");
    return mainFirst ? 0 : 1;
}
