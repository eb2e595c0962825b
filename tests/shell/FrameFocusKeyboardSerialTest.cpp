// Where the keys go in a program with empty settings, pressed on the X server
// as the user presses them: at the start, after a tab is clicked and after a
// run, a control of the shown page has them and the frame's keys work. The
// pointer and the focus are moved, so this runs alone.
#include "shell/frame/WindowPlacementSupport.h"
#include "shell/ShellTestSupport.h"
#include "document/KestrelMediaDoc.h"
#include "model/job/RunManager.h"
#include "model/project/Project.h"
#include "platform/PathText.h"
#include "shell/KestrelMediaApp.h"
#include "shell/frame/KMRibbonBar.h"
#include "shell/frame/PageKinds.h"
#include "shell/frame/RibbonKeyboard.h"
#include "shell/views/SourceTypeFileView.h"
#include "wx/FocusByClick.h"
#include "wx/WindowManager.h"
#include "wx/WxTestSupport.h"
#include <fstream>
#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/listctrl.h>
#include <wx/uiaction.h>

namespace {

using FrameFocusKeyboardSerialTest = windowtest::OwnSettingsTest;

// A window of the shown page has the keys.
bool KeysOnShownPage(CMainFrame& frame)
{
    wxWindow* focus = wxWindow::FindFocus();
    wxWindow* page = frame.GetActiveView();
    return focus && page && focus->IsShownOnScreen() && (focus == page || page->IsDescendant(focus));
}

// Clicks the ribbon's tab at position as the user clicks it.
void ClickTab(wxUIActionSimulator& sim, CMainFrame& frame, int position)
{
    CKMRibbonBar& ribbon = *frame.GetRibbon();
    wxRect tab;
    for (size_t i = 0; i < ribbon.GetPageCount(); ++i)
        if (ribbon.GetPage(i) == frame.GetCategory(position))
            tab = ribbon.TabRect(i);
    ASSERT_FALSE(tab.IsEmpty());
    const wxPoint at = ribbon.ClientToScreen(wxPoint(tab.x + tab.width / 2, tab.y + tab.height / 2));
    sim.MouseMove(at);
    kmtest::PumpFor(std::chrono::milliseconds(30));  // the X server settles the pointer
    sim.MouseClick();
    ASSERT_TRUE(kmtest::PumpUntil([&] { return frame.ActiveCategoryPosition() == position; }));
}

TEST_F(FrameFocusKeyboardSerialTest, AClickedTabGivesItsPageTheKeysAndTheRibbonKeysWork)
{
    windowtest::WithProgram([&](CMainFrame& frame) {
        auto* files = dynamic_cast<CSourceTypeFileView*>(frame.FindMainView(kPageFiles));
        ASSERT_NE(files, nullptr);
        const CRibbonKeyboard* keyboard = frame.GetRibbonKeyboard();
        wxUIActionSimulator sim;
        const struct {
            const char* what;
            int position;
        } tabs[] = {{"Conversion", kCategoryConversion},
                    {"Output", kCategoryOutput},
                    {"Editing", kCategoryEditing}};
        for (const auto& t : tabs) {
            SCOPED_TRACE(t.what);
            frame.GetRibbon()->SetActiveCategory(frame.GetCategory(kCategorySource));
            ASSERT_TRUE(kmtest::ClickToFocus(sim, *files->GetList()));
            ClickTab(sim, frame, t.position);
            EXPECT_TRUE(kmtest::PumpUntil([&] { return KeysOnShownPage(frame); })) << "the page's control has the keys";

            sim.Char(WXK_F10);
            EXPECT_TRUE(kmtest::PumpUntil([&] { return keyboard->Keys().GetMode() != CRibbonKeys::Mode::Off; }))
                << "F10 enters the ribbon";
            sim.Char(WXK_F10);
            EXPECT_TRUE(kmtest::PumpUntil([&] { return keyboard->Keys().GetMode() == CRibbonKeys::Mode::Off; }))
                << "F10 leaves it";
            EXPECT_TRUE(kmtest::PumpUntil([&] { return KeysOnShownPage(frame); })) << "the keys are back on the page";

            sim.Char('s', wxMOD_ALT);
            EXPECT_TRUE(kmtest::PumpUntil([&] { return keyboard->Keys().GetMode() == CRibbonKeys::Mode::Items; }))
                << "Alt with the Sources tab's tip enters it";
            EXPECT_EQ(frame.ActiveCategoryPosition(), kCategorySource);
            sim.Char(WXK_F10);
            EXPECT_TRUE(kmtest::PumpUntil([&] { return keyboard->Keys().GetMode() == CRibbonKeys::Mode::Off; }));
        }
    });
}

// Under a window manager, as a user starts it: the file list has the keys
// before anything is clicked, so Ctrl+V adds the files on the clipboard.
TEST_F(FrameFocusKeyboardSerialTest, AtTheStartTheFileListHasTheKeysAndCtrlVAddsTheClipboardsFiles)
{
    kmtest::WindowManager manager;
    ASSERT_TRUE(manager.Running());
    const auto folder = shelltest::TestFolder("FrameFocusStart");
    const auto file = folder / "clip.mp4";
    std::ofstream(file) << "not really a clip";
    windowtest::WithProgram([&](CMainFrame& frame) {
        auto* files = dynamic_cast<CSourceTypeFileView*>(frame.FindMainView(kPageFiles));
        ASSERT_NE(files, nullptr);
        // The list can hold the frame's focus before the window manager gives
        // the frame the X server's keys; the user presses keys once it has them.
        // A window manager that has only just started may leave a new window
        // unfocused, as after a click elsewhere: the user then brings it forward.
        if (!kmtest::PumpUntil([&] { return frame.IsActive(); }, std::chrono::seconds(3)))
            frame.Raise();
        ASSERT_TRUE(kmtest::PumpUntil([&] { return frame.IsActive(); })) << "the window manager activates the window";
        EXPECT_TRUE(kmtest::PumpUntil([&] { return files->GetList()->HasFocus(); })) << "the file list has the keys";
        {
            wxClipboardLocker lock;
            ASSERT_TRUE(!!lock);
            ASSERT_TRUE(wxTheClipboard->SetData(new wxTextDataObject(wxString(WideFromPath(file)))));
        }
        ASSERT_TRUE(kmtest::PumpUntil([] { return !CSourceTypeFileView::ClipboardFiles().empty(); }));
        wxUIActionSimulator sim;
        sim.Char('v', wxMOD_CONTROL);
        CProject& project = *CKestrelMediaApp::Get()->GetDocument()->GetProject();
        EXPECT_TRUE(kmtest::PumpUntil([&] { return project.InputFiles().GetCount() == 1; })) << "Ctrl+V adds the file";
        CKestrelMediaApp::Get()->GetDocument()->SetModifiedFlag(false);  // closed without the question
    });
}

}  // namespace
