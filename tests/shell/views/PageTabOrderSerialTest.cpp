// Tab goes round the controls of the Sources and Output pages, and no control
// keeps it, pressed on the X server as the
// user presses it in a program with empty settings. The pointer is moved, so
// this runs alone.
#include "shell/frame/WindowPlacementSupport.h"
#include "shell/ShellTestSupport.h"
#include "controls/grid/PropertiesCtrl.h"
#include "controls/ids/CommandIds.h"
#include "controls/grid/PropertiesEditCtrl.h"
#include "controls/preview/PreviewPlayerCtrl.h"
#include "controls/profile/ProfileListControl.h"
#include "shell/KestrelMediaApp.h"
#include "shell/frame/KMRibbonBar.h"
#include "shell/frame/PageKinds.h"
#include "shell/views/OutputView.h"
#include "shell/views/SourceTypeFileView.h"
#include "wx/FocusByClick.h"
#include "wx/WxTestSupport.h"
#include <gtest/gtest.h>
#include <wx/listctrl.h>
#include <wx/uiaction.h>

namespace {

using PageTabOrderSerialTest = windowtest::OwnSettingsTest;

template <class T>
T* FindShown(wxWindow* root)
{
    for (wxWindow* child : root->GetChildren()) {
        if (auto* found = dynamic_cast<T*>(child); found && found->IsShownOnScreen())
            return found;
        if (T* found = FindShown<T>(child))
            return found;
    }
    return nullptr;
}

// The windows Tab gives the keys to, from the focused one until it is back
// (at most presses); the last is the start again when Tab went round.
std::vector<wxWindow*> TabRound(wxUIActionSimulator& sim, int presses)
{
    wxWindow* start = wxWindow::FindFocus();
    std::vector<wxWindow*> seen;
    for (int i = 0; i < presses; ++i) {
        wxWindow* before = wxWindow::FindFocus();
        sim.Char(WXK_TAB);
        kmtest::PumpUntil([&] { return wxWindow::FindFocus() != before; });
        wxWindow* now = wxWindow::FindFocus();
        seen.push_back(now);
        if (now == start)
            break;
    }
    return seen;
}

size_t Place(const std::vector<wxWindow*>& seen, const wxWindow* window)
{
    return static_cast<size_t>(std::find(seen.begin(), seen.end(), window) - seen.begin());
}

TEST_F(PageTabOrderSerialTest, TabGoesRoundTheSourcesAndOutputPages)
{
    windowtest::WithProgram([&](CMainFrame& frame) {
        wxUIActionSimulator sim;
        auto* files = dynamic_cast<CSourceTypeFileView*>(frame.FindMainView(kPageFiles));
        ASSERT_NE(files, nullptr);
        wxListCtrl* list = files->GetList();
        ASSERT_TRUE(kmtest::ClickToFocus(sim, *list));
        {
            SCOPED_TRACE("Sources");
            auto* preview = FindShown<CPreviewPlayerCtrl>(&frame);
            auto* facts = FindShown<CPropertiesCtrl>(&frame);
            ASSERT_NE(preview, nullptr);
            ASSERT_NE(facts, nullptr);
            const std::vector<wxWindow*> seen = TabRound(sim, 12);
            ASSERT_FALSE(seen.empty());
            EXPECT_EQ(seen.back(), list) << "Tab comes back to the file list";
            EXPECT_LT(Place(seen, preview), Place(seen, facts)) << "the preview, then the file's facts";
            EXPECT_LT(Place(seen, facts), seen.size() - 1) << "the facts are reached and let Tab go";
        }

        frame.GetRibbon()->SetActiveCategory(frame.GetCategory(kCategoryOutput));
        auto* output = dynamic_cast<COutputView*>(frame.FindMainView(kPageOutput));
        ASSERT_NE(output, nullptr);
        ASSERT_TRUE(kmtest::PumpUntil([&] { return output->IsShownOnScreen(); }));
        output->GetProfileCombo()->SetFocus();
        ASSERT_TRUE(kmtest::PumpUntil([&] { return output->GetProfileCombo()->HasFocus(); }));
        {
            SCOPED_TRACE("Output");
            const std::vector<wxWindow*> seen = TabRound(sim, 16);
            ASSERT_FALSE(seen.empty());
            EXPECT_EQ(seen.back(), output->GetProfileCombo()) << "Tab comes back to the profile box";
            EXPECT_LT(Place(seen, output->GetGrid()), seen.size() - 1) << "the settings are reached and let Tab go";
            EXPECT_LT(Place(seen, output->GetProfileList()), seen.size() - 1) << "the profiles are reached and let Tab go";
        }
    });
}

// The window that has the keys once a Tab press has moved them from before.
// The toolkit may give a choice's button the keys without telling which
// window has them (FindFocus is null then): the next press shows where.
wxWindow* PressTab(wxUIActionSimulator& sim, bool forward)
{
    wxWindow* before = wxWindow::FindFocus();
    sim.Char(WXK_TAB, forward ? wxMOD_NONE : wxMOD_SHIFT);
    kmtest::PumpUntil([&] { return wxWindow::FindFocus() != before; });
    return wxWindow::FindFocus();
}

bool Within(wxWindow& page, wxWindow* w)
{
    return w && (w == &page || page.IsDescendant(w));
}

TEST_F(PageTabOrderSerialTest, TabWalksTheOutputPageAsItReadsAndGoesOnToTheWindow)
{
    windowtest::WithProgram([&](CMainFrame& frame) {
        wxUIActionSimulator sim;
        frame.GetRibbon()->SetActiveCategory(frame.GetCategory(kCategoryOutput));
        auto* output = dynamic_cast<COutputView*>(frame.FindMainView(kPageOutput));
        ASSERT_NE(output, nullptr);
        ASSERT_TRUE(kmtest::PumpUntil([&] { return output->IsShownOnScreen(); }));
        output->UpdateWindowUI(wxUPDATE_UI_RECURSE);  // the profile buttons as the idle pass sets them
        // Left to right, top to bottom: the row (kind, profile box, the
        // profile buttons that are on), the profiles under it, then the
        // settings on the right.
        std::vector<wxWindow*> order{output->GetKindChoice(), output->GetProfileCombo()};
        for (int command : {KM::Cmd::SaveProfile, KM::Cmd::DetachProfile, KM::Cmd::DeleteProfile})
            if (wxWindow* button = output->FindWindow(command); button && button->IsEnabled())
                order.push_back(button);
        order.push_back(output->GetProfileList());
        order.push_back(output->GetGrid());
        for (size_t i = 1; i + 2 < order.size(); ++i) {
            const wxRect a = order[i - 1]->GetScreenRect(), b = order[i]->GetScreenRect();
            EXPECT_TRUE(b.x > a.x || b.y >= a.GetBottom()) << "the row reads left to right, then down, at " << i;
        }
        // A click would open the choice's list: the keys are handed to it.
        output->GetKindChoice()->SetFocus();
        ASSERT_TRUE(kmtest::PumpUntil([&] { return output->GetKindChoice()->HasFocus(); }));

        for (size_t i = 1; i < order.size(); ++i)
            EXPECT_EQ(PressTab(sim, true), order[i]) << "Tab " << i;
        wxWindow* after = PressTab(sim, true);
        EXPECT_FALSE(Within(*output, after)) << "after the settings Tab goes on to the window's next control";
        EXPECT_EQ(PressTab(sim, false), output->GetGrid()) << "and Shift+Tab comes back";
        for (size_t i = order.size() - 1; i-- > 0;)
            EXPECT_EQ(PressTab(sim, false), order[i]) << "Shift+Tab to " << i;
        wxWindow* before = PressTab(sim, false);
        EXPECT_FALSE(Within(*output, before)) << "before the kind Shift+Tab goes on to the window's control before";
        PressTab(sim, true);  // back onto the kind choice
        EXPECT_EQ(PressTab(sim, true), output->GetProfileCombo()) << "Tab from before the page enters it at the kind";
    });
}

}  // namespace
