// From the file list of a program with empty settings, every edit pane is
// reached with keys alone, pressed on the X server as the user presses them:
// Alt with the Editing tab's key tip, then the pane bar's arrows and Enter,
// then Ctrl with the button's number. The pointer is moved, so this runs alone.
#include "shell/frame/WindowPlacementSupport.h"
#include "shell/ShellTestSupport.h"
#include "shell/KestrelMediaApp.h"
#include "shell/frame/KMRibbonBar.h"
#include "shell/frame/PageKinds.h"
#include "shell/panes/BaseEditPane.h"
#include "shell/frame/RibbonKeyboard.h"
#include "shell/panes/EditPaneBar.h"
#include "shell/views/EditingView.h"
#include "shell/views/SourceTypeFileView.h"
#include "wx/FocusByClick.h"
#include "wx/WxTestSupport.h"
#include <gtest/gtest.h>
#include <wx/listctrl.h>
#include <wx/ribbon/bar.h>
#include <wx/uiaction.h>

namespace {

using EditingPaneKeysSerialTest = windowtest::OwnSettingsTest;

TEST_F(EditingPaneKeysSerialTest, EveryPaneIsReachedWithKeysAlone)
{
    windowtest::WithProgram([&](CMainFrame& frame) {
        auto* files = dynamic_cast<CSourceTypeFileView*>(frame.FindMainView(kPageFiles));
        auto* editing = dynamic_cast<CEditingView*>(frame.FindMainView(kPageEditing));
        ASSERT_NE(files, nullptr);
        ASSERT_NE(editing, nullptr);
        CEditPaneBar* bar = editing->GetBar();
        const CRibbonKeyboard* keyboard = frame.GetRibbonKeyboard();
        ASSERT_NE(keyboard, nullptr);
        wxUIActionSimulator sim;

        wxListCtrl* list = files->GetList();
        ASSERT_TRUE(kmtest::ClickToFocus(sim, *list));

        // Alt with the tab's tip shows the Editing tab; Escape twice leaves the
        // ribbon, and the keys go to the page shown.
        const int editingTab = frame.GetRibbon()->GetPageNumber(frame.GetCategory(kCategoryEditing));
        ASSERT_GE(editingTab, 0);
        const std::wstring tip = keyboard->Keys().TabTip(static_cast<size_t>(editingTab));
        ASSERT_EQ(tip.size(), 1u);
        sim.Char(static_cast<int>(tip[0]), wxMOD_ALT);
        ASSERT_TRUE(kmtest::PumpUntil([&] { return editing->IsShownOnScreen(); })) << "the Editing tab shows";
        sim.Char(WXK_ESCAPE);
        sim.Char(WXK_ESCAPE);
        ASSERT_TRUE(kmtest::PumpUntil([&] { return keyboard->Keys().GetMode() == CRibbonKeys::Mode::Off; }));
        ASSERT_TRUE(kmtest::PumpUntil([&] {
            const wxWindow* focus = wxWindow::FindFocus();
            return focus && editing->IsDescendant(const_cast<wxWindow*>(focus));
        })) << "the page shown takes the keys back";
        for (int i = 0; i < 12 && !bar->HasFocus(); ++i) {
            const wxWindow* before = wxWindow::FindFocus();
            sim.Char(WXK_TAB);
            kmtest::PumpUntil([&] { return wxWindow::FindFocus() != before; });
        }
        ASSERT_TRUE(kmtest::PumpUntil([&] { return bar->HasFocus(); })) << "Tab reaches the pane bar";

        // Down then Enter goes to each pane in turn, End and Home to the ends.
        const std::vector<int> commands = bar->Commands();
        ASSERT_EQ(commands.size(), 6u);
        sim.Char(WXK_HOME);
        for (size_t i = 0; i < commands.size(); ++i) {
            SCOPED_TRACE(i);
            if (i > 0)
                sim.Char(WXK_DOWN);
            sim.Char(i % 2 ? WXK_SPACE : WXK_RETURN);
            const int key = PaneByCommand(commands[i])->key;
            EXPECT_TRUE(kmtest::PumpUntil([&] { return editing->Switch().Active() == key; }));
            EXPECT_TRUE(kmtest::PumpUntil([&] { return editing->ActivePane()->MainWindow()->IsShownOnScreen(); }));
            EXPECT_TRUE(bar->HasFocus()) << "the keys stay on the bar";
        }
        EXPECT_TRUE(kmtest::SaveWindowPng(frame, "pane-bar-keys"));

        // Ctrl with a button's number, from inside a pane.
        sim.Char(WXK_TAB);
        ASSERT_TRUE(kmtest::PumpUntil([&] { return !bar->HasFocus(); }));
        for (size_t i = commands.size(); i-- > 0;) {
            SCOPED_TRACE(i);
            sim.Char('1' + static_cast<int>(i), wxMOD_CONTROL);
            const int key = PaneByCommand(commands[i])->key;
            EXPECT_TRUE(kmtest::PumpUntil([&] { return editing->Switch().Active() == key; }));
            const wxWindow* focus = wxWindow::FindFocus();
            EXPECT_TRUE(focus && focus->IsShownOnScreen()) << "the keys stay on a control in sight";
        }
    });
}

}  // namespace
