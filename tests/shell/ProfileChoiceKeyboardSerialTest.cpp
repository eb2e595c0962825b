// Every profile of the Output page is chosen by keys, in the list and in the
// drop-down, pressed on the X server as the user presses them
// in a program with empty settings. The focus is moved, so this runs alone.
#include "shell/frame/WindowPlacementSupport.h"
#include "shell/ShellTestSupport.h"
#include "controls/profile/ProfileListControl.h"
#include "document/KestrelMediaDoc.h"
#include "model/project/Project.h"
#include "shell/KestrelMediaApp.h"
#include "shell/frame/KMRibbonBar.h"
#include "shell/frame/PageKinds.h"
#include "shell/views/OutputView.h"
#include "wx/WxTestSupport.h"
#include <gtest/gtest.h>
#include <wx/uiaction.h>

namespace {

using ProfileChoiceKeyboardSerialTest = windowtest::OwnSettingsTest;

std::wstring ChosenProfile()
{
    CProject* project = CKestrelMediaApp::Get()->GetDocument()->GetProject();
    return project && project->GetActiveOutput() ? project->GetActiveOutput()->profile_name : L"";
}

bool EndsWith(const std::wstring& s, const std::wstring& end)
{
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

TEST_F(ProfileChoiceKeyboardSerialTest, DownReachesAProfileOfALaterGroupAndTheBoxShowsItsName)
{
    windowtest::WithProgram([&](CMainFrame& frame) {
        struct Unmodified {  // the window closes without the question, whatever failed
            ~Unmodified() { CKestrelMediaApp::Get()->GetDocument()->SetModifiedFlag(false); }
        } unmodified;
        frame.GetRibbon()->SetActiveCategory(frame.GetCategory(kCategoryOutput));
        auto* output = dynamic_cast<COutputView*>(frame.FindMainView(kPageOutput));
        ASSERT_NE(output, nullptr);
        CProfileListControl& list = *output->GetProfileList();
        CProfileComboBox& combo = *output->GetProfileCombo();
        ASSERT_TRUE(kmtest::PumpUntil([&] { return list.IsShownOnScreen() && list.GetItemCount() > 8; }));
        wxUIActionSimulator sim;
        // With no window manager the keys go to the window under the pointer.
        const wxRect over = list.GetScreenRect();
        sim.MouseMove(over.x + over.width / 2, over.y + over.height / 2);
        const std::wstring wanted = L"Phone HD 720p.vlprofile";

        const struct {
            const char* what;
            wxWindow* keys;
        } choosers[] = {{"the list", &list}, {"the drop-down", &combo}};
        for (const auto& c : choosers) {
            SCOPED_TRACE(c.what);
            c.keys->SetFocus();
            ASSERT_TRUE(kmtest::PumpUntil([&] { return c.keys->HasFocus(); }));
            sim.Char(WXK_END);
            ASSERT_TRUE(kmtest::PumpUntil([&] { return list.GetSelection() > 0 && !list.IsHeading(list.GetSelection()); }))
                << "End takes the last profile";
            sim.Char(WXK_HOME);
            ASSERT_TRUE(kmtest::PumpUntil([&] { return list.GetSelection() >= 0 && !list.IsHeading(list.GetSelection()); }))
                << "Home takes the first profile";
            for (size_t press = 0; press < list.GetItemCount() && !EndsWith(ChosenProfile(), wanted); ++press) {
                const int before = list.GetSelection();
                sim.Char(WXK_DOWN);
                if (!kmtest::PumpUntil([&] { return list.GetSelection() != before; }, std::chrono::milliseconds(300)))
                    break;  // the keys stopped
                EXPECT_FALSE(list.IsHeading(list.GetSelection())) << "Down stops on a heading";
            }
            EXPECT_TRUE(EndsWith(ChosenProfile(), wanted)) << "Phone HD 720p is reached";
            EXPECT_EQ(combo.GetValue(), "Phone HD 720p") << "the box shows the name without its indent";
        }
    });
}

}  // namespace
