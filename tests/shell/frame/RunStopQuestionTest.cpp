// A running conversion stops only when the user says so, whichever way the
// project is replaced or the program ends, and a stopped run's report stays
// in the Conversion log.
#include "shell/views/ClipboardPaths.h"
#include "shell/views/PathsDropTarget.h"
#include "shell/ShellTestSupport.h"
#include "wx/WxTestSupport.h"
#include "controls/ids/CommandIds.h"
#include "model/job/RunManager.h"
#include "model/project/Project.h"
#include "platform/PathText.h"
#include "shell/KestrelMediaApp.h"
#include "document/KestrelMediaDoc.h"
#include "shell/RecentFileList.h"
#include "shell/frame/MainFrame.h"
#include "shell/frame/PageKinds.h"
#include "shell/views/BaseFilesView.h"
#include "shell/views/ConvertView.h"
#include "controls/convert/OutputRichEditCtrl.h"
#include <gtest/gtest.h>
#include <wx/dnd.h>
#include <wx/listctrl.h>

namespace {

namespace fs = std::filesystem;

// The five ways the user can replace the project or end the program while a run goes on; Replace
// maps each one to its command or call.
enum class Way { New, Open, Recent, DropOnFiles, Close };

struct WayCase {
    const char* name;
    Way way;
};
// Lets gtest print a case by its name in failure messages.
void PrintTo(const WayCase& c, std::ostream* os) { *os << c.name; }

class RunStopQuestionTest : public ::testing::TestWithParam<WayCase> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(shelltest::StartProgram(app));
        frame = dynamic_cast<CMainFrame*>(app.GetMainFrame());
        ASSERT_NE(frame, nullptr);
        // A folder per way, so the parametrised cases keep their files apart.
        dir = shelltest::TestFolder(std::string("RunStop") + GetParam().name);
        // Another project to open, listed among the recent ones.
        other = dir / "other.km";
        // Saved before OnNewDocument and the clip, so other.km and its recent-list entry name a
        // second project to switch to.
        ASSERT_TRUE(Doc().OnSaveDocument(WideFromPath(other)));
        app.GetRecentFiles().Add(WideFromPath(other));
        ASSERT_TRUE(Doc().OnNewDocument());
        ASSERT_FALSE(shelltest::AddClipToConvert(*Doc().GetProject(), dir).empty());
        Doc().SetModifiedFlag(false);  // nothing unsaved: only the run is at stake
    }
    void TearDown() override { shelltest::StopProgram(app); }
    CKestrelMediaDoc& Doc() { return *app.GetDocument(); }
    // Empty when the Conversion view or its log is missing, so the Contains checks fail instead of
    // dereferencing null.
    wxString Log()
    {
        auto* view = dynamic_cast<CConvertView*>(frame->FindMainView(kPageConversion));
        return view && view->GetLog() ? view->GetLog()->GetValue() : wxString();
    }
    // The user's way of replacing the project or ending the program; hook
    // answers the question (and the Open chooser).
    void Replace(Way way, kmtest::ModalHook& hook)
    {
        switch (way) {
        case Way::New: EXPECT_TRUE(frame->DispatchCommand(KM::Cmd::FileNew)); break;
        case Way::Open:
            // Queued before the command that opens the chooser; the hook picks other.km in it.
            hook.AnswerDialog("filedialog", wxID_OK,
                              [&](wxDialog& d) { EXPECT_TRUE(kmtest::AcceptChooser(d, wxString(WideFromPath(other)))); });
            EXPECT_TRUE(frame->DispatchCommand(KM::Cmd::FileOpen));
            break;
        case Way::Recent: app.OpenRecentProject(0); break;  // the pick of the Recent menu
        case Way::DropOnFiles: {
            auto* files = dynamic_cast<CBaseFilesView*>(frame->FindMainView(kPageFiles));
            auto* target = files ? dynamic_cast<CPathsDropTarget*>(files->GetList()->GetDropTarget()) : nullptr;
            ASSERT_NE(target, nullptr);
            // Drops other.km as a URI list at point 10,10 of the Files list.
            EXPECT_TRUE(target->DropUriList(10, 10, UriListFromPaths({WideFromPath(other)})));
            break;
        }
        // Not forced, so the frame can refuse; with No answered, the window must stay.
        case Way::Close: frame->Close(false); break;
        }
    }

    CKestrelMediaApp app;
    CMainFrame* frame = nullptr;
    fs::path dir, other;
};

// Two rounds. After No, the window, the project, the run and the stop count must be untouched.
// After Yes, the run must stop at least once and the replace or close must then go through.
TEST_P(RunStopQuestionTest, TheRunStopsOnlyWhenTheUserSaysSoAndItsReportStays)
{
    const Way way = GetParam().way;
    shelltest::FakeRunnerScope runner;
    ASSERT_TRUE(frame->DispatchCommand(KM::Cmd::StartConversionFromRibbon));
    ASSERT_EQ(Doc().GetRunState(), CRunManager::kRunning);
    CProject* running = Doc().GetProject();
    {
        kmtest::ModalHook hook;
        hook.AnswerMessageBox(wxID_NO);
        Replace(way, hook);
        // Pending reaching 0 shows the queued answer was used, so the question was asked.
        ASSERT_TRUE(kmtest::PumpUntil([&] { return hook.Pending() == 0; })) << "no question was asked";
        // A short extra pump lets any further dialog appear and count as Unexpected.
        kmtest::PumpFor(std::chrono::milliseconds(20));
        EXPECT_EQ(hook.Unexpected(), 0);
        ASSERT_NE(app.GetMainFrame(), nullptr) << "the window stays";
        EXPECT_EQ(Doc().GetProject(), running);
        EXPECT_EQ(Doc().GetRunState(), CRunManager::kRunning);
        EXPECT_EQ(shelltest::FakeRunnerScope::counts.stops, 0);
    }
    // A new hook for the second round, now that the first one's scope has ended.
    kmtest::ModalHook hook;
    hook.AnswerMessageBox(wxID_YES);
    Replace(way, hook);
    ASSERT_TRUE(kmtest::PumpUntil([&] { return hook.Pending() == 0; }));
    EXPECT_GE(shelltest::FakeRunnerScope::counts.stops, 1);
    // On Close the frame and its log are gone, so only the frame's disappearance is checked.
    if (way == Way::Close) {
        EXPECT_TRUE(kmtest::PumpUntil([&] { return app.GetMainFrame() == nullptr; }));
        return;
    }
    // Compared by pointer: a new CProject replaces the running one.
    ASSERT_TRUE(kmtest::PumpUntil([&] { return Doc().GetProject() != running; }));
    EXPECT_EQ(Doc().GetRunState(), CRunManager::kIdle);
    // The stop went the Stop button's way, and the new project keeps its report.
    EXPECT_TRUE(kmtest::PumpUntil([&] { return Log().Contains("Conversion stopped."); })) << Log();
    EXPECT_TRUE(Log().Contains("Conversion started")) << Log();
}

const WayCase kWays[] = {
    {"New", Way::New}, {"Open", Way::Open}, {"Recent", Way::Recent}, {"DropOnFiles", Way::DropOnFiles},
    {"Close", Way::Close},
};
// Each instance is named after its way, such as New or DropOnFiles.
INSTANTIATE_TEST_SUITE_P(EveryWay, RunStopQuestionTest, ::testing::ValuesIn(kWays),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
