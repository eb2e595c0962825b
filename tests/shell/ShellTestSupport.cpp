/*
 * Builds the scoped doubles and helpers that the shell tests share. ResourceScope and
 * FakeRunnerScope each install something global in their constructor and put the saved value back
 * in their destructor. RecordingListener turns each callback into one string in `events`, and Take
 * hands those strings over. The free functions give each test an empty folder and a project with
 * one clip to convert, and they start and stop the application with its prompts turned off.
 */
#include "ShellTestSupport.h"
#include "fixtures/MediaFixtures.h"
#include "model/project/Project.h"
#include "platform/TextConv.h"
#include "platform/Settings.h"
#include "shell/frame/MainFrame.h"
#include "document/KestrelMediaDoc.h"
#include "shell/KestrelMediaApp.h"
#include <cstdio>
#include <cstdlib>

namespace shelltest {

// The loaded library is owned by m_library for the scope's lifetime; m_previous captures whichever
// library was current before it, since members initialise in declaration order.
ResourceScope::ResourceScope()
    : m_library(CResourceLibrary::Load(KM_RES_DIR)), m_previous(GetCurrentResourceLibrary())
{
    SetCurrentResourceLibrary(m_library.get());
}

ResourceScope::~ResourceScope()
{
    // Runs before the members are destroyed, so the global pointer is back on the old library
    // before m_library frees the loaded one.
    SetCurrentResourceLibrary(m_previous);
}

void RecordingListener::OnMessage(const std::wstring& text, DWORD code)
{
    wchar_t hex[16];
    // Upper-case hex with no prefix, e.g. code 0x8004 gives "8004"; 16 wide characters hold any
    // 32-bit value and the terminator.
    std::swprintf(hex, 16, L"%X", static_cast<unsigned>(code));
    Add(L"msg|" + std::wstring(hex) + L"|" + text);
}

std::vector<std::wstring> RecordingListener::Take()
{
    // Swapping leaves `events` empty, so a later Take returns only what arrived after this one.
    std::vector<std::wstring> out;
    out.swap(events);
    return out;
}

// One set of counters shared by every CountingRunner; each FakeRunnerScope constructor resets it.
RunnerCounts FakeRunnerScope::counts;

namespace {
struct CountingRunner : IConversionRunner {
    CountingRunner() { ++FakeRunnerScope::counts.live; }
    ~CountingRunner() override { --FakeRunnerScope::counts.live; }
    // The comma operator counts the call, then returns S_OK.
    HRESULT Init(LONG) override { return ++FakeRunnerScope::counts.inits, S_OK; }
    HRESULT Run(LONG, LONG, LONG, IMsgHandler* handler) override
    {
        ++FakeRunnerScope::counts.runs;
        FakeRunnerScope::counts.handler = handler;
        return FakeRunnerScope::counts.runResult;
    }
    HRESULT Pause() override { return ++FakeRunnerScope::counts.pauses, S_OK; }
    HRESULT Stop() override
    {
        ++FakeRunnerScope::counts.stops;
        // onStop runs inside Stop, before it returns, so a test can send a worker's last messages
        // at that point.
        if (FakeRunnerScope::counts.onStop) FakeRunnerScope::counts.onStop();
        return S_OK;
    }
    // Always reports a running job, whatever calls came before.
    LONG GetState() override { return JOB_RUNNING; }
    HRESULT Wait(DWORD) override { return FakeRunnerScope::counts.waitResult; }
    HRESULT GetResult() override { return S_OK; }
};
}

FakeRunnerScope::FakeRunnerScope() : m_saved(GetConversionRunnerFactory())
{
    // Resetting also clears onStop and handler and puts runResult and waitResult back to S_OK, so
    // no earlier test's setup leaks in.
    counts = RunnerCounts{};
    SetConversionRunnerFactory(
        [](IConversionJob*) -> std::unique_ptr<IConversionRunner> { return std::make_unique<CountingRunner>(); });
}

FakeRunnerScope::~FakeRunnerScope()
{
    SetConversionRunnerFactory(m_saved);
}

std::filesystem::path TestFolder(const std::string& name)
{
    // Without KM_TEST_DIR the base is /tmp, e.g. name "X" gives /tmp/shell/X; it is removed and
    // recreated so files from an earlier run never remain.
    const char* base = std::getenv("KM_TEST_DIR");
    std::filesystem::path dir = std::filesystem::path(base ? base : "/tmp") / "shell" / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

std::filesystem::path AddClipToConvert(CProject& project, const std::filesystem::path& dir)
{
    const std::filesystem::path clip = fixtures::WriteClip(dir / "a.mp4");
    project.InputFiles().AddFile(Utf8ToWide(clip.string()));
    // Turning the video output on is what makes a start create a real conversion job for the clip.
    project.GetVideoOutput()->is_create = 1;
    project.GetVideoOutput()->destination = Utf8ToWide((dir / "out").string());
    return clip;
}

bool StartProgram(CKestrelMediaApp& app, bool showMainWindow)
{
    // Written before InitInstance so start-up reads it and skips the update check.
    CSettingsStore::Instance().SetInt(L"Settings", L"AutoCheck", 0);
    CKestrelMediaApp::StartupOptions options;
    options.resourceFolder = KM_RES_DIR;
    options.showSplash = false;
    options.showMainWindow = showMainWindow;
    return app.InitInstance(options);
}

void StopProgram(CKestrelMediaApp& app)
{
    // Clearing the modified flag first keeps ExitInstance from asking to save.
    if (app.GetDocument())
        app.GetDocument()->SetModifiedFlag(false);
    app.ExitInstance();
}

}  // namespace shelltest
