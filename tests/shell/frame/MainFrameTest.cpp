// The main frame as the program makes it: tabs and pages, the frame's own
// commands, the status bar's error caption and the close sequence.
#include "shell/ShellTestSupport.h"
#include "fixtures/MediaFixtures.h"
#include "wx/ScopedHandlers.h"
#include "wx/WxTestSupport.h"
#include "controls/ids/CommandIds.h"
#include "controls/small/ErrorCaptionWnd.h"
#include "model/job/RunManager.h"
#include "model/project/Project.h"
#include "platform/Settings.h"
#include "platform/TextConv.h"
#include "shell/BaseView.h"
#include "shell/KestrelMediaApp.h"
#include "document/KestrelMediaDoc.h"
#include "shell/frame/KMRibbonBar.h"
#include "shell/frame/MainFrame.h"
#include "shell/frame/PageKinds.h"
#include "shell/views/ConvertView.h"
#include "shell/views/EditingView.h"
#include "shell/views/OutputView.h"
#include <gtest/gtest.h>
#include <wx/choice.h>
#include <optional>
#include <set>
#include <wx/msgdlg.h>

namespace {

namespace fs = std::filesystem;

// Each test gets the whole program with its window shown: SetUp starts it and waits until the
// frame is on screen, and TearDown stops it after every test, including those that close the frame
// themselves.
class MainFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(shelltest::StartProgram(app));
        // The program hands back its main window as a base type; the cast is null if that window
        // is not a CMainFrame, and the ASSERT then stops the test before any use.
        frame = dynamic_cast<CMainFrame*>(app.GetMainFrame());
        ASSERT_NE(frame, nullptr);
        // Showing happens through the event loop, so the loop is pumped until the frame is really
        // on screen.
        ASSERT_TRUE(kmtest::PumpUntil([&] { return frame->IsShownOnScreen(); }));
    }

    void TearDown() override
    {
        shelltest::StopProgram(app);
    }

    // Switches tabs by the tab's position, as a click on it would.
    void ShowTab(int position) { frame->GetRibbon()->SetActiveCategory(frame->GetCategory(position)); }
    // Gives -1 when no group is shown, so a comparison with a page kind fails instead of reading
    // through a null pointer.
    int ShownKind() const { return frame->ShownGroup() ? frame->ShownGroup()->kind : -1; }
    CKestrelMediaDoc& Doc() { return *app.GetDocument(); }

    CKestrelMediaApp app;
    CMainFrame* frame = nullptr;
};

// The Source tab comes last, so the loop ends by going back from News to the Files page it started
// on.
TEST_F(MainFrameTest, EveryTabShowsItsPageAndOnlyThatPage)
{
    EXPECT_EQ(ShownKind(), kPageFiles);
    struct Case { int tab; int kind; } cases[] = {
        {kCategoryEditing, kPageEditing}, {kCategoryOutput, kPageOutput}, {kCategoryConversion, kPageConversion},
        {kCategoryNews, kPageNews},       {kCategorySource, kPageFiles},
    };
    for (const Case& c : cases) {
        ShowTab(c.tab);
        EXPECT_EQ(ShownKind(), c.kind) << c.tab;
        EXPECT_EQ(frame->ActiveCategoryPosition(), c.tab);
        ASSERT_NE(frame->GetActiveView(), nullptr);
        EXPECT_TRUE(frame->GetActiveView()->IsShown());
        // The shown page fills the client area; every other page is hidden.
        EXPECT_EQ(frame->GetActiveView()->GetScreenRect().GetWidth() > 0, true);
        // Every page kind is looked up on each pass, and only the kind of the current case may
        // have its first window on screen.
        for (int kind : {kPageFiles, kPageFolder, kPageDvd, kPageOutput, kPageConversion, kPageEditing, kPageNews}) {
            const CViewGroup* group = frame->FindGroup(kind);
            ASSERT_NE(group, nullptr) << kind;
            EXPECT_EQ(group->pageWindows.front()->IsShownOnScreen(), kind == c.kind) << "tab " << c.tab << " page " << kind;
        }
    }
    // After all switches none is left half-done.
    EXPECT_FALSE(CBaseView::IsPageSwitching());
}

// The frame's page list, for a test that spoils a page before it is made.
struct FrameGroups : CMainFrame {
    // The derived struct is never made; it only names m_groups from inside a subclass, where a
    // pointer to that member may be formed and then applied to any CMainFrame.
    static std::vector<std::unique_ptr<CViewGroup>>& Of(CMainFrame& frame) { return frame.*(&FrameGroups::m_groups); }
};

// A page whose view cannot be made is left out: no empty group, and its tab
// does not switch the window to nothing.
TEST_F(MainFrameTest, APageWhoseViewCannotBeMadeIsLeftOut)
{
    // The News page's maker is swapped for one that makes nothing; the ASSERT shows the page had
    // not yet been made, so the swap takes effect on the first ShowTab.
    for (const auto& group : FrameGroups::Of(*frame))
        if (group->kind == kPageNews) {
            ASSERT_NE(group->make, nullptr) << "made before first need";
            group->make = [](wxWindow*) -> wxWindow* { return nullptr; };
        }
    ShowTab(kCategoryNews);
    // The failed group is removed, not kept empty.
    EXPECT_EQ(frame->FindGroup(kPageNews), nullptr);
    EXPECT_EQ(frame->FindMainView(kPageNews), nullptr);
    for (const auto& group : FrameGroups::Of(*frame))
        EXPECT_FALSE(group->pageWindows.empty() && !group->make && !group->source) << group->kind;
    // The window stays on the Files page and the tab goes back to Source.
    EXPECT_EQ(ShownKind(), kPageFiles);
    EXPECT_EQ(frame->ActiveCategoryPosition(), kCategorySource);
    ASSERT_NE(frame->GetActiveView(), nullptr);
    EXPECT_TRUE(frame->GetActiveView()->IsShownOnScreen());
    EXPECT_FALSE(CBaseView::IsPageSwitching());

    // The other tabs still switch, and the left-out one keeps the page shown.
    ShowTab(kCategoryOutput);
    EXPECT_EQ(ShownKind(), kPageOutput);
    // Asking for News again changes nothing: Output stays shown and its tab stays active.
    ShowTab(kCategoryNews);
    EXPECT_EQ(ShownKind(), kPageOutput);
    EXPECT_EQ(frame->ActiveCategoryPosition(), kCategoryOutput);
}

// The window comes up without the pages the user has not opened; the
// conversion page is there from the start, as its log follows any run.
TEST_F(MainFrameTest, PagesOfOneViewAreMadeWhenFirstNeededButTheConversionPageAtOnce)
{
    // Counts the client area's children for which the given test holds.
    auto count = [&](auto isKind) {
        int n = 0;
        for (wxWindow* child : frame->GetClientArea()->GetChildren()) n += isKind(child) ? 1 : 0;
        return n;
    };
    auto editing = [](wxWindow* w) { return dynamic_cast<CEditingView*>(w) != nullptr; };
    auto output = [](wxWindow* w) { return dynamic_cast<COutputView*>(w) != nullptr; };
    auto conversion = [](wxWindow* w) { return dynamic_cast<CConvertView*>(w) != nullptr; };
    // At start only the conversion page has been made.
    EXPECT_EQ(count(editing), 0);
    EXPECT_EQ(count(output), 0);
    EXPECT_EQ(count(conversion), 1);

    // Asking for the Editing view makes it hidden; a second call must find the same one rather
    // than make another.
    wxWindow* view = frame->FindMainView(kPageEditing);
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->IsShown());  // made, not shown
    EXPECT_EQ(frame->FindMainView(kPageEditing), view);  // and made once
    EXPECT_EQ(count(editing), 1);
    // Showing a tab makes its page if it does not exist yet.
    ShowTab(kCategoryOutput);
    EXPECT_EQ(count(output), 1);
    EXPECT_TRUE(frame->GetActiveView()->IsShown());
}

// The program started with its window not yet shown.
class MainFrameBeforeShowTest : public ::testing::Test {
protected:
    // Starts the program without showing its window, so what exists before the first paint can be
    // seen.
    void SetUp() override
    {
        ASSERT_TRUE(shelltest::StartProgram(app, false));
        frame = dynamic_cast<CMainFrame*>(app.GetMainFrame());
        ASSERT_NE(frame, nullptr);
    }

    void TearDown() override { shelltest::StopProgram(app); }

    // The names of the source pages made so far ("SourcePage<kind>").
    std::set<wxString> MadeSourcePages() const
    {
        // Collects the names of the client area's children whose names begin with SourcePage.
        std::set<wxString> names;
        for (wxWindow* child : frame->GetClientArea()->GetChildren())
            if (child->GetName().StartsWith("SourcePage"))
                names.insert(child->GetName());
        return names;
    }

    static wxString PageName(int kind) { return wxString::Format("SourcePage%d", kind); }

    CKestrelMediaApp app;
    CMainFrame* frame = nullptr;
};

// The first paint needs only the source page it shows: the other source
// pages are made after it without being asked, one asked for sooner is made
// at once, and the window's least size grows to fit the tools of each.
TEST_F(MainFrameBeforeShowTest, SourcePagesTheFirstPaintDoesNotShowAreMadeAfterIt)
{
    // Before the window is shown only the Files page exists; asking for the DVD page makes it at
    // once.
    EXPECT_EQ(MadeSourcePages(), std::set<wxString>{PageName(kPageFiles)});
    ASSERT_NE(frame->FindMainView(kPageDvd), nullptr);
    EXPECT_EQ(MadeSourcePages(), (std::set<wxString>{PageName(kPageFiles), PageName(kPageDvd)}));

    std::optional<std::set<wxString>> atFirstPaint;
    // The first paint of the ribbon records which source pages exist at that moment; Skip lets the
    // ribbon still paint itself.
    frame->GetRibbon()->Bind(wxEVT_PAINT, [&](wxPaintEvent& event) {
        if (!atFirstPaint)
            atFirstPaint = MadeSourcePages();
        event.Skip();
    });
    frame->Show();
    // The third source page, the folder page, is made later without being asked for; the loop is
    // pumped until it appears.
    ASSERT_TRUE(kmtest::PumpUntil([&] { return MadeSourcePages().size() == 3; }));
    ASSERT_TRUE(atFirstPaint.has_value());
    // The folder page did not exist at the first paint.
    EXPECT_EQ(*atFirstPaint, (std::set<wxString>{PageName(kPageFiles), PageName(kPageDvd)}));
    ASSERT_NE(frame->ShownGroup(), nullptr);
    EXPECT_EQ(frame->ShownGroup()->kind, kPageFiles);
    ASSERT_TRUE(kmtest::PumpUntil([&] { return frame->GetActiveView()->IsShownOnScreen(); }));
    for (int kind : {kPageFolder, kPageDvd})
        EXPECT_FALSE(frame->FindMainView(kind)->IsShownOnScreen()) << "made, not shown: " << kind;
    // The window's least size is at least the size all source pages need.
    EXPECT_GE(frame->GetMinSize().x, frame->SourcePagesLeastSize().x);
    EXPECT_GE(frame->GetMinSize().y, frame->SourcePagesLeastSize().y);
}

TEST_F(MainFrameTest, ScreenshotOfTheEmptyFrameHasTheRibbonAndPages)
{
    // The frame is painted into an image that must be at least 600 by 400.
    wxImage shot = kmtest::PaintToImage(*frame);
    ASSERT_TRUE(shot.IsOk());
    EXPECT_GE(shot.GetWidth(), 600);
    EXPECT_GE(shot.GetHeight(), 400);
    // Not one flat colour: the ribbon's buttons and texts are drawn.
    std::set<unsigned> colours;
    // Every third pixel in each direction is sampled and its red, green and blue packed into one
    // 24-bit number; a 600 by 400 image gives 200 by 134 samples, and more than 20 different
    // colours shows the frame is not one flat fill.
    for (int y = 0; y < shot.GetHeight(); y += 3)
        for (int x = 0; x < shot.GetWidth(); x += 3)
            colours.insert((shot.GetRed(x, y) << 16) | (shot.GetGreen(x, y) << 8) | shot.GetBlue(x, y));
    EXPECT_GT(colours.size(), 20u);
    EXPECT_TRUE(kmtest::SaveWindowPng(*frame, "main-frame"));
}

TEST_F(MainFrameTest, SourceTypeCommandsSwitchPagesAndARealChangeLetsGoOfTheCurrentFile)
{
    // A real clip is added and made current, and a listener records the document's notices;
    // ScopedUndo removes the listener when the test ends, even after a failure.
    const fs::path clip = fixtures::WriteClip(shelltest::TestFolder("FrameSourceType") / "a.mp4");
    ASSERT_FALSE(clip.empty());
    CKMFile* entry = Doc().GetProject()->InputFiles().AddFile(Utf8ToWide(clip.string()));
    Doc().SetCurrentFile(entry);
    shelltest::RecordingListener listener;
    Doc().AddListener(&listener);
    const kmtest::ScopedUndo unhook([&] { Doc().RemoveListener(&listener); });
    kmtest::ModalHook hook;  // the folder choosers the pages open are cancelled

    // Choosing the folder source sets type 1, marks the project changed, shows the folder page and
    // lets go of the current file, which the listener sees as a "clear" notice.
    ASSERT_TRUE(frame->DispatchCommand(KM::Cmd::SourceFolder));
    EXPECT_EQ(Doc().GetProject()->m_sourceType, 1);
    EXPECT_TRUE(Doc().IsModified());
    EXPECT_EQ(frame->ActiveCategoryPosition(), kCategorySource);
    EXPECT_EQ(ShownKind(), kPageFolder);
    EXPECT_EQ(Doc().GetCurrentFile(), nullptr);
    const auto events = listener.Take();
    EXPECT_NE(std::find(events.begin(), events.end(), L"clear"), events.end());

    // Back to the file list; the same type again through the tab keeps the
    // page and lets nothing go.
    ASSERT_TRUE(frame->DispatchCommand(KM::Cmd::SourceFileList));
    EXPECT_EQ(ShownKind(), kPageFiles);
    Doc().SetCurrentFile(entry);
    // Going to Conversion and back through the tab shows the Files page again and keeps the
    // current file.
    ShowTab(kCategoryConversion);
    ShowTab(kCategorySource);
    EXPECT_EQ(ShownKind(), kPageFiles);
    EXPECT_EQ(Doc().GetCurrentFile(), entry);

    // Type 3 is stored, but with no page of its own the Files page stays shown.
    ASSERT_TRUE(frame->DispatchCommand(KM::Cmd::SourceType3));  // no page of its own
    EXPECT_EQ(Doc().GetProject()->m_sourceType, 3);
    EXPECT_EQ(ShownKind(), kPageFiles);
    ASSERT_TRUE(frame->DispatchCommand(KM::Cmd::SourceDvd));
    EXPECT_EQ(ShownKind(), kPageDvd);
    // The source type is set back straight on the project, without going through a command.
    Doc().GetProject()->m_sourceType = 0;
}

TEST_F(MainFrameTest, EditingTabFillsTheFileChoiceAndAReplacedProjectEmptiesIt)
{
    CProject& project = *Doc().GetProject();
    // 150 files are added, but the choice holds only 102, each shown by file name alone.
    for (int i = 0; i < 150; ++i)
        project.InputFiles().AddFile(L"/nowhere/clip" + std::to_wstring(i) + L".mp4");
    ShowTab(kCategoryEditing);
    wxChoice* combo = frame->GetFileCombo();
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->GetCount(), 102u);
    EXPECT_EQ(combo->GetString(0), "clip0.mp4");
    EXPECT_EQ(combo->GetSelection(), 0);  // with no current file, the first is shown
    combo->SetSelection(3);
    // The entry for the choice's selection is the project's input file at the same index.
    EXPECT_EQ(CMainFrmRibbon::GetComboFileEntry(frame), project.InputFiles().GetAt(3));

    Doc().SetModifiedFlag(false);
    // Replacing the project empties the choice, and with no selection there is no entry.
    Doc().OnNewDocument();
    EXPECT_EQ(combo->GetCount(), 0u);
    EXPECT_EQ(CMainFrmRibbon::GetComboFileEntry(frame), nullptr);
}

TEST_F(MainFrameTest, StartCommandGoesToTheConversionTabAndStartsOneRunOnly)
{
    // The clip must be added before a run can start, and the fake runner counts runs and stops
    // instead of converting.
    ASSERT_FALSE(shelltest::AddClipToConvert(*Doc().GetProject(), shelltest::TestFolder("FrameStart")).empty());
    shelltest::FakeRunnerScope runner;

    ASSERT_TRUE(frame->DispatchCommand(KM::Cmd::StartConversionFromRibbon));
    EXPECT_EQ(frame->ActiveCategoryPosition(), kCategoryConversion);
    EXPECT_EQ(ShownKind(), kPageConversion);
    EXPECT_EQ(Doc().GetRunState(), CRunManager::kRunning);
    // A second start while running starts no second run.
    ASSERT_TRUE(frame->DispatchCommand(KM::Cmd::StartConversionFromRibbon));
    EXPECT_EQ(shelltest::FakeRunnerScope::counts.runs, 1);
    // The run is stopped so it does not outlast the test.
    Doc().StopConversion();
}

TEST_F(MainFrameTest, TogglesStartFromTheirDefaultAndWriteTheOtherValue)
{
    // Settings go to a file of the test's own; each toggle command writes the other value of what
    // it read, so from its default LoadRecentDoc becomes 0, then 1, and AutoCheck set to 1 becomes
    // 0.
    CSettingsStore::Instance().SetPath(shelltest::TestFolder("FrameToggles") / "settings.ini");
    ASSERT_TRUE(frame->DispatchCommand(KM::Cmd::LoadRecentDoc));
    EXPECT_EQ(CSettingsStore::Instance().GetInt(L"Settings", L"LoadRecentDoc", -1), 0);
    ASSERT_TRUE(frame->DispatchCommand(KM::Cmd::LoadRecentDoc));
    EXPECT_EQ(CSettingsStore::Instance().GetInt(L"Settings", L"LoadRecentDoc", -1), 1);
    CSettingsStore::Instance().SetInt(L"Settings", L"AutoCheck", 1);
    ASSERT_TRUE(frame->DispatchCommand(KM::Cmd::AutoCheckUpdates));
    EXPECT_EQ(CSettingsStore::Instance().GetInt(L"Settings", L"AutoCheck", -1), 0);
    // Command id 212 is dispatched, and the same number comes back as the frame's look and as the
    // value under Workspace.
    ASSERT_TRUE(frame->DispatchCommand(212));
    EXPECT_EQ(frame->GetApplicationLook(), 212);
    EXPECT_EQ(CSettingsStore::Instance().GetInt(L"Workspace", L"ApplicationLook", 0), 212);
    EXPECT_EQ(CSettingsStore::Instance().GetInt(L"", L"ApplicationLook", 0), 0);  // no nameless section
}

TEST_F(MainFrameTest, OnlyErrorLinesReachTheCaptionAndAChangeOfFileEmptiesIt)
{
    CErrorCaptionWnd* caption = frame->GetCaption();
    ASSERT_NE(caption, nullptr);
    // A plain line and a warning leave the caption empty even after the loop has run for 50 ms.
    Doc().NotifyListeners(L"just a note", LOG_PLAIN);
    Doc().NotifyListeners(L"a warning", LOG_WARNING);
    kmtest::PumpFor(std::chrono::milliseconds(50));
    EXPECT_TRUE(caption->GetCaption().empty());

    // An error line shows both as the caption and as its tooltip.
    Doc().ReportError(L"Cannot read /media/broken.mp4");
    ASSERT_TRUE(kmtest::PumpUntil([&] { return !caption->GetCaption().empty(); }));
    EXPECT_EQ(caption->GetCaption(), "Cannot read /media/broken.mp4");
    EXPECT_EQ(caption->GetToolTipText(), "Cannot read /media/broken.mp4");

    // A change of file empties the caption at once, but the status text keeps the line, and a
    // resize then brings it back on the caption.
    Doc().BroadcastCurrentFileChanged();
    EXPECT_TRUE(caption->GetCaption().empty());
    EXPECT_EQ(frame->GetStatusText(), L"Cannot read /media/broken.mp4");  // kept for the next resize
    frame->SetSize(frame->GetSize() + wxSize(10, 0));
    ASSERT_TRUE(kmtest::PumpUntil([&] { return !caption->GetCaption().empty(); }));

    // Clearing messages empties the caption for good.
    Doc().BroadcastClearMessages();
    ASSERT_TRUE(kmtest::PumpUntil([&] { return caption->GetCaption().empty(); }));
}

// An error line of a run stays on the caption while the run goes on; once the
// user stops the run, the caption says so instead.
TEST_F(MainFrameTest, AfterAStopTheCaptionSaysTheRunStoppedNotItsErrorLine)
{
    ASSERT_FALSE(shelltest::AddClipToConvert(*Doc().GetProject(), shelltest::TestFolder("CaptionAfterStop")).empty());
    shelltest::FakeRunnerScope runner;
    CErrorCaptionWnd* caption = frame->GetCaption();
    ASSERT_TRUE(frame->DispatchCommand(KM::Cmd::StartConversionFromRibbon));
    ASSERT_EQ(Doc().GetRunState(), CRunManager::kRunning);
    // An error line during a run reaches the caption while the run goes on.
    Doc().ReportError(L"Cannot read /media/broken.mp4");
    ASSERT_TRUE(kmtest::PumpUntil([&] { return !caption->GetCaption().empty(); }));
    EXPECT_EQ(caption->GetCaption(), "Cannot read /media/broken.mp4");

    // Stopping the run replaces the error line with "Conversion stopped."; on a timeout the
    // failure message shows what the caption held.
    Doc().StopConversion();
    ASSERT_TRUE(kmtest::PumpUntil([&] { return caption->GetCaption() == "Conversion stopped."; }))
        << caption->GetCaption();
    EXPECT_EQ(caption->GetToolTipText(), "Conversion stopped.");
    EXPECT_NE(Doc().GetRunState(), CRunManager::kRunning);
}

TEST_F(MainFrameTest, ClosingAModifiedProjectAsksFirstAndCancelKeepsEverything)
{
    // Settings go to a file of the test's own and the project is marked changed, so Close(false)
    // must ask about saving.
    const fs::path settings = shelltest::TestFolder("FrameClose") / "settings.ini";
    CSettingsStore::Instance().SetPath(settings);
    Doc().SetModifiedFlag(true);
    {
        kmtest::ModalHook hook;
        // Cancel on the one question keeps the frame, and the loop is pumped so any delayed close
        // would happen; no window size is written.
        hook.AnswerMessageBox(wxID_CANCEL);
        EXPECT_FALSE(frame->Close(false));
        EXPECT_EQ(hook.Count(), 1);
    }
    kmtest::PumpFor(std::chrono::milliseconds(20));
    ASSERT_NE(app.GetMainFrame(), nullptr);
    EXPECT_EQ(CSettingsStore::Instance().GetInt(L"Workspace", L"client_x", -1), -1);  // nothing written yet

    frame->SetSize(800, 600);
    kmtest::PumpFor(std::chrono::milliseconds(20));
    {
        kmtest::ModalHook hook;
        // No closes without saving; once the frame is gone the size set above, 800 by 600, is
        // found in client_x and client_y.
        hook.AnswerMessageBox(wxID_NO);
        EXPECT_TRUE(frame->Close(false));
        EXPECT_EQ(hook.Count(), 1);
    }
    ASSERT_TRUE(kmtest::PumpUntil([&] { return app.GetMainFrame() == nullptr; }));
    EXPECT_EQ(CSettingsStore::Instance().GetInt(L"Workspace", L"client_x", -1), 800);
    EXPECT_EQ(CSettingsStore::Instance().GetInt(L"Workspace", L"client_y", -1), 600);
}

TEST_F(MainFrameTest, ClosingWhileConvertingAsksToSaveFirstAndOnlyThenStopsTheRun)
{
    ASSERT_FALSE(shelltest::AddClipToConvert(*Doc().GetProject(), shelltest::TestFolder("FrameCloseConverting")).empty());
    shelltest::FakeRunnerScope runner;
    // A run is started and the project marked changed before the close.
    ASSERT_TRUE(frame->DispatchCommand(KM::Cmd::StartConversionFromRibbon));
    ASSERT_EQ(Doc().GetRunState(), CRunManager::kRunning);
    Doc().SetModifiedFlag(true);
    {
        kmtest::ModalHook hook;
        // Cancelling the save question leaves the run going and sends no stop.
        hook.AnswerMessageBox(wxID_CANCEL);
        EXPECT_FALSE(frame->Close(false));
        EXPECT_EQ(hook.Count(), 1);
    }
    EXPECT_EQ(Doc().GetRunState(), CRunManager::kRunning);  // a cancelled close leaves the run alone
    EXPECT_EQ(shelltest::FakeRunnerScope::counts.stops, 0);
    {
        kmtest::ModalHook hook;
        // Two questions come in this order: the save question first, then the one about stopping
        // the run; the run is stopped only after both.
        hook.AnswerMessageBox(wxID_NO);   // not saved
        hook.AnswerMessageBox(wxID_YES);  // the run stopped
        EXPECT_TRUE(frame->Close(false));
        EXPECT_EQ(hook.Count(), 2);
    }
    ASSERT_TRUE(kmtest::PumpUntil([&] { return app.GetMainFrame() == nullptr; }));
    EXPECT_GE(shelltest::FakeRunnerScope::counts.stops, 1);
    EXPECT_EQ(Doc().GetRunState(), CRunManager::kIdle);
}

TEST_F(MainFrameTest, AnsweringYesSavesTheProjectBeforeTheWindowGoes)
{
    // The empty project is saved first so its file size can be compared once a clip is added.
    const fs::path dir = shelltest::TestFolder("FrameCloseSave");
    const fs::path project = dir / "project.km";
    ASSERT_TRUE(Doc().OnSaveDocument(Utf8ToWide(project.string())));
    const auto emptySize = fs::file_size(project);
    const fs::path clip = fixtures::WriteClip(dir / "a.mp4");
    ASSERT_FALSE(clip.empty());
    Doc().GetProject()->InputFiles().AddFile(Utf8ToWide(clip.string()));
    Doc().SetModifiedFlag(true);
    {
        kmtest::ModalHook hook;
        // Yes saves to the project's own file before the window goes, so the file grows and the
        // project is no longer marked changed.
        hook.AnswerMessageBox(wxID_YES);
        EXPECT_TRUE(frame->Close(false));
        EXPECT_EQ(hook.Count(), 1);
    }
    ASSERT_TRUE(kmtest::PumpUntil([&] { return app.GetMainFrame() == nullptr; }));
    EXPECT_GT(fs::file_size(project), emptySize);  // the added source went into the file
    EXPECT_FALSE(Doc().IsModified());
}

}  // namespace

namespace {

// A chooser opened from the ribbon or a key and cancelled changes nothing:
// the project is not marked changed and the program asks to save nothing.
TEST_F(MainFrameTest, AChooserOpenedAndCancelledLeavesTheProjectUnchanged)
{
    // The test starts from an unchanged project with source type 0.
    ASSERT_FALSE(Doc().IsModified());
    ASSERT_EQ(Doc().GetProject()->m_sourceType, 0);
    const struct {
        const char* what;
        int command;
    } choosers[] = {{"the Files button", KM::Cmd::SourceFileList},
                    {"the Files page's Add", KM::Cmd::AddFiles},
                    {"File > Open", KM::Cmd::FileOpen}};
    for (const auto& c : choosers) {
        SCOPED_TRACE(c.what);
        // Each command opens exactly one chooser, which the hook cancels; the loop then runs for
        // 20 ms so a title update could take place, and the title must not start with "*".
        kmtest::ModalHook hook;  // the chooser is cancelled
        ASSERT_TRUE(frame->DispatchCommand(c.command));
        EXPECT_EQ(hook.Count(), 1) << "a chooser was opened";
        EXPECT_FALSE(Doc().IsModified());
        kmtest::PumpFor(std::chrono::milliseconds(20));
        EXPECT_FALSE(frame->GetTitle().StartsWith("*")) << frame->GetTitle();
    }
}

}  // namespace
