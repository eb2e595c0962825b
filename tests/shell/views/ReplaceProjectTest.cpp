// Every way of putting another project in place of a modified one asks to
// save it first: Cancel keeps the project and its changes, No opens the other.
#include "shell/views/ClipboardPaths.h"
#include "shell/views/PathsDropTarget.h"
#include "shell/ShellTestSupport.h"
#include "wx/WxTestSupport.h"
#include "model/project/Project.h"
#include "platform/TextConv.h"
#include "shell/KestrelMediaApp.h"
#include "document/KestrelMediaDoc.h"
#include "shell/frame/MainFrame.h"
#include "shell/frame/PageKinds.h"
#include "shell/views/SourceTypeFileView.h"
#include <gtest/gtest.h>
#include <wx/dnd.h>
#include <wx/filedlg.h>

namespace {

namespace fs = std::filesystem;

// One way of putting another project in place of the current one. Both tests run every route in
// turn on the same program.
struct Route {
    const char* name;
    // Starts the route towards other; the test's hook answers what it shows.
    void (*take)(CKestrelMediaApp& app, const std::wstring& other);
    bool chooser;    // File > Open shows its chooser once the question is answered No
    bool opensOther;  // false: New, which opens an untitled project
};

// Feeds a URI list holding the one path to the Files list's drop target at point (10,10). It then
// pumps events for 100 ms, because the save question is asked after the drop returns.
void Drop(CKestrelMediaApp& app, const std::wstring& other)
{
    auto* frame = dynamic_cast<CMainFrame*>(app.GetMainFrame());
    ASSERT_NE(frame, nullptr);
    auto* view = dynamic_cast<CSourceTypeFileView*>(frame->FindMainView(kPageFiles));
    ASSERT_NE(view, nullptr);
    auto* target = dynamic_cast<CPathsDropTarget*>(view->GetList()->GetDropTarget());
    ASSERT_NE(target, nullptr);
    EXPECT_TRUE(target->DropUriList(10, 10, UriListFromPaths({other})));
    kmtest::PumpFor(std::chrono::milliseconds(100));  // the drop's question comes after it
}

const Route kRoutes[] = {
    {"New", [](CKestrelMediaApp& app, const std::wstring&) { app.OnFileNew(); }, false, false},
    {"Open", [](CKestrelMediaApp& app, const std::wstring&) { app.OnFileOpen(); }, true, true},
    {"a recent project",
     [](CKestrelMediaApp& app, const std::wstring& other) {
         // Adds the path to the recent list and opens entry 0, which the test takes to be that
         // path.
         app.GetRecentFiles().Add(other);
         app.OpenRecentProject(0);
     },
     false, true},
    {"a project handed to the program", [](CKestrelMediaApp& app, const std::wstring& other) { app.OpenProject(other); },
     false, true},
    {"a project dropped on the window", Drop, false, true},
};

class ReplaceProjectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Saves a project with exactly one input file as other.km and then starts a new document.
        // Routes that open other therefore end with one file, and New ends with none.
        dir = shelltest::TestFolder("ReplaceProject");
        other = Utf8ToWide((dir / "other.km").string());
        ASSERT_TRUE(shelltest::StartProgram(app));
        // The other project, saved and then replaced by a new modified one.
        app.GetDocument()->GetProject()->InputFiles().AddFile(L"/m/other.mp4");
        ASSERT_TRUE(app.GetDocument()->OnSaveDocument(other));
        app.GetDocument()->OnNewDocument();
    }
    void TearDown() override { shelltest::StopProgram(app); }

    // Adds two files and sets the modified flag, so that each route must ask before the project is
    // replaced.
    void Modify()
    {
        app.GetDocument()->GetProject()->InputFiles().AddFile(L"/m/unsaved-a.mp4");
        app.GetDocument()->GetProject()->InputFiles().AddFile(L"/m/unsaved-b.mp4");
        app.GetDocument()->SetModifiedFlag(true);
    }

    CKestrelMediaApp app;
    fs::path dir;
    std::wstring other;
};

TEST_F(ReplaceProjectTest, CancelKeepsTheModifiedProject)
{
    for (const Route& route : kRoutes) {
        SCOPED_TRACE(route.name);
        // Each route starts by modifying the project again. Cancel leaves it modified, so the
        // unsaved changes carry into the next route.
        Modify();
        CProject* before = app.GetDocument()->GetProject();
        const size_t files = before->InputFiles().GetCount();
        kmtest::ModalHook hook;
        hook.AnswerMessageBox(wxID_CANCEL);
        route.take(app, other);
        // A count of 1 means only the save question was shown; the Open route showed no chooser
        // after Cancel.
        EXPECT_EQ(hook.Count(), 1) << "asked once, and no chooser after Cancel";
        EXPECT_EQ(hook.Pending(), 0) << "never asked";
        EXPECT_EQ(hook.Unexpected(), 0);
        EXPECT_EQ(app.GetDocument()->GetProject(), before);
        EXPECT_EQ(app.GetDocument()->GetProject()->InputFiles().GetCount(), files);
        // The path stays empty because the modified project was never saved.
        EXPECT_TRUE(app.GetDocument()->GetPathName().empty());
        EXPECT_TRUE(app.GetDocument()->IsModified());
    }
}

TEST_F(ReplaceProjectTest, NoOpensTheOtherWithoutSaving)
{
    for (const Route& route : kRoutes) {
        SCOPED_TRACE(route.name);
        // Begins each route with a new document, since the previous route has just opened other
        // and its path would otherwise still be set.
        app.GetDocument()->OnNewDocument();
        Modify();
        kmtest::ModalHook hook;
        hook.AnswerMessageBox(wxID_NO);
        // Only File > Open shows a chooser after No, and it is answered with the other project's
        // path.
        if (route.chooser)
            hook.AnswerDialog("filedialog", wxID_OK,
                              [&](wxDialog& d) { EXPECT_TRUE(kmtest::AcceptChooser(d, wxString(other))); });
        route.take(app, other);
        EXPECT_EQ(hook.Pending(), 0);
        EXPECT_EQ(hook.Unexpected(), 0);
        // Answering No throws the changes away, so the project that replaces it is unmodified.
        EXPECT_FALSE(app.GetDocument()->IsModified());
        if (route.opensOther) {
            EXPECT_EQ(app.GetDocument()->GetPathName(), other);
            // One file: the one saved into other.km in SetUp, not the two unsaved additions.
            EXPECT_EQ(app.GetDocument()->GetProject()->InputFiles().GetCount(), 1u);
        } else {
            EXPECT_TRUE(app.GetDocument()->GetPathName().empty());
            EXPECT_EQ(app.GetDocument()->GetProject()->InputFiles().GetCount(), 0u);
        }
    }
}

}  // namespace
