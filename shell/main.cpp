// Entry point of the window program: the wxWidgets application forwards its
// start and end to CKestrelMediaApp.
#include "shell/KestrelMediaApp.h"
#include "shell/LoopExceptions.h"
#include "shell/StartupDecision.h"
#include "platform/GlProbe.h"
#include "platform/HeapTuning.h"
#include "platform/Settings.h"
#include <wx/app.h>
#include <wx/cmdline.h>

namespace {
// The arguments as the system gave them: wxWidgets reads them through the
// locale and drops one whose bytes are not UTF-8.
int s_argc = 0;
const char* const* s_argv = nullptr;
}  // namespace

class CKestrelMediaWxApp : public wxApp {
public:
    bool OnInit() override
    {
        m_glProbeSkip.Restore();
        KM::KeepPictureBuffersOnHeap();
        SetAppName("KestrelMedia");
        SetVendorName("KestrelMedia Soft");
        SetAppDisplayName("KestrelMedia");
        // Settings are written once changes settle: a kill writes them first.
        CSettingsStore::FlushOnSignals();
        CKestrelMediaApp::StartupOptions options;
        // The framework's shell command: a project named on the command line.
        options.commandLineFile = CommandLineFile(s_argc, s_argv);
        return m_app.InitInstance(options);
    }

    // An exception that reached the loop is logged and the program goes on.
    bool OnExceptionInMainLoop() override { return ReportLoopException("event loop"); }
    void OnUnhandledException() override { ReportLoopException("event handler"); }

    int OnExit() override
    {
        m_app.ExitInstance();
        CSettingsStore::Instance().Flush();
        return wxApp::OnExit();
    }

private:
    KM::CGlProbeSkip m_glProbeSkip;  // before the toolkit opens the display
    CKestrelMediaApp m_app;
};

wxIMPLEMENT_APP_NO_MAIN(CKestrelMediaWxApp);

int main(int argc, char** argv)
{
    s_argc = argc;
    s_argv = argv;
    return wxEntry(argc, argv);
}
