// The band under the Advanced pane's operations tells of the output at
// hand: when the operations are listed again for an image output, the words
// of a video's split chosen before are painted over.
#include "shell/panes/EditingPageFixture.h"
#include "wx/WxTestSupport.h"
#include "controls/format/ListViewFrame.h"
#include "controls/ids/CommandIds.h"
#include "controls/res/ResourceBridge.h"
#include "shell/frame/KMRibbonBar.h"
#include "shell/frame/PageKinds.h"
#include "shell/panes/AdvancedPane.h"
#include "shell/views/OutputKinds.h"
#include <wx/listctrl.h>

namespace {

using AdvancedBandTest = EditingPageFixture;

TEST_F(AdvancedBandTest, AnImageOutputsBandIsPaintedAfterAVideosSplit)
{
    ShowEditing();
    ASSERT_TRUE(Run(KM::Cmd::ShowAdvancedPane));
    auto* pane = view->PaneOf<CAdvancedPane>(kAdvancedKey);
    CListViewFrameAdv* operations = pane->Operations();
    ASSERT_TRUE(kmtest::PumpUntil([&] { return operations->IsShownOnScreen(); }));
    ASSERT_EQ(operations->GetList()->GetItemCount(), 2);  // Split and Join
    kmtest::ClickListRow(*operations->GetList(), 0);
    wxString title, description;
    operations->GetSelectionText(title, description);
    ASSERT_EQ(description, KM::Res::LoadString(61393));
    kmtest::PumpFor(std::chrono::milliseconds(50));  // the band shows the split

    // Counts the paints that reach the band (the bottom of the window) while it lives.
    struct PaintCount {
        explicit PaintCount(wxWindow& w) : window(w) { window.Bind(wxEVT_PAINT, &PaintCount::OnPaint, this); }
        ~PaintCount() { window.Unbind(wxEVT_PAINT, &PaintCount::OnPaint, this); }
        void OnPaint(wxPaintEvent& e)
        {
            const wxSize size = window.GetClientSize();
            const wxRect bandText(10, size.y - 60, size.x - 20, 40);
            if (window.GetUpdateRegion().Contains(bandText) != wxOutRegion)
                ++paints;
            e.Skip();
        }
        wxWindow& window;
        int paints = 0;
    } band(*operations);
    // The output becomes an image output (as the Output tab makes it) and
    // the pane binds to it while it is shown.
    ASSERT_TRUE(ApplyOutputKind(Project(), kKindImage));
    pane->BindCurrentFile();
    ASSERT_EQ(operations->GetList()->GetItemCount(), 1);  // Extract from Video
    EXPECT_TRUE(kmtest::PumpUntil([&] { return band.paints > 0; })) << "the band is painted again";
}

}  // namespace
