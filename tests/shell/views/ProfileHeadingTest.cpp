// A group heading of the profile list is no profile: a click on it leaves
// the Profile box and the output on the profile they had.
#include "shell/ShellTestSupport.h"
#include "wx/WxTestSupport.h"
#include "controls/profile/ProfileListControl.h"
#include "model/profile/ProfilesMng.h"
#include "model/project/Project.h"
#include "shell/KestrelMediaApp.h"
#include "document/KestrelMediaDoc.h"
#include "shell/frame/KMRibbonBar.h"
#include "shell/frame/MainFrame.h"
#include "shell/frame/PageKinds.h"
#include "shell/views/OutputView.h"
#include <gtest/gtest.h>

namespace {

TEST(ProfileHeading, AClickOnAHeadingKeepsTheProfile)
{
    CKestrelMediaApp app;
    ASSERT_TRUE(shelltest::StartProgram(app));
    auto* frame = dynamic_cast<CMainFrame*>(app.GetMainFrame());
    ASSERT_NE(frame, nullptr);
    auto* view = dynamic_cast<COutputView*>(frame->FindMainView(kPageOutput));
    ASSERT_NE(view, nullptr);
    frame->GetRibbon()->SetActiveCategory(frame->GetCategory(kCategoryOutput));
    CProfileListControl& list = *view->GetProfileList();
    // Waits until the list is on screen and holds more than two rows, so that it can contain both
    // a heading and a profile. It is shown only once the ribbon's Output category has been made
    // active.
    ASSERT_TRUE(kmtest::PumpUntil([&] { return list.IsShownOnScreen() && list.GetItemCount() > 2; }));

    // A profile is chosen, as a user clicks it; then the first heading.
    int profile = -1, heading = -1;
    const auto& entries = view->GetProfiles().Entries();
    // Keeps the index of the first heading and of the first real profile, meaning one with a
    // relative path. The same index serves as the list row and the combo selection, which the
    // checks below rely on.
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i]->m_groupHeader && heading < 0)
            heading = static_cast<int>(i);
        else if (!entries[i]->m_groupHeader && !entries[i]->GetRelativePath().empty() && profile < 0)
            profile = static_cast<int>(i);
    }
    ASSERT_GE(profile, 0);
    ASSERT_GE(heading, 0);
    // Scrolls the row into view and lets the scroll settle before reading its rectangle. It then
    // clicks 20 px in from the row's left edge, at half its height. A failed ASSERT here returns
    // only from the lambda.
    const auto clickRow = [&](int row) {
        list.ScrollToRow(static_cast<size_t>(row));
        kmtest::PumpFor(std::chrono::milliseconds(20));  // the scroll settles
        const wxRect r = list.GetItemRect(static_cast<size_t>(row));
        ASSERT_FALSE(r.IsEmpty());
        kmtest::Click(list, wxPoint(r.x + 20, r.y + r.height / 2));
    };
    clickRow(profile);
    const std::wstring chosen = app.GetDocument()->GetProject()->GetActiveOutput()->profile_name;
    ASSERT_EQ(chosen, entries[static_cast<size_t>(profile)]->GetRelativePath());
    ASSERT_EQ(view->GetProfileCombo()->GetSelection(), profile);
    // The combo's text is kept so the heading click can be checked against it.
    const wxString shown = view->GetProfileCombo()->GetValue();

    clickRow(heading);
    EXPECT_EQ(view->GetProfileCombo()->GetSelection(), profile);
    EXPECT_EQ(view->GetProfileCombo()->GetValue(), shown);
    // The list's selection stays on the profile row rather than moving to the heading.
    EXPECT_EQ(list.GetSelectedIndex(), profile);
    EXPECT_EQ(app.GetDocument()->GetProject()->GetActiveOutput()->profile_name, chosen);
    shelltest::StopProgram(app);
}

}  // namespace
