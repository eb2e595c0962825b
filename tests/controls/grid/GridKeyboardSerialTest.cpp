// A chosen row of the settings grid takes a typed value from the keyboard,
// pressed on the X server as the user presses them: typing, F2 or Enter opens
// the value, Enter keeps it and Escape drops it. The pointer and the focus
// are moved, so this runs alone.
#include "controls/grid/PropertiesEditCtrl.h"
#include "GridOwnerRecorder.h"
#include "GridTestSchema.h"
#include "wx/WxTestSupport.h"
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/uiaction.h>

namespace {

TEST(GridKeyboardSerialTest, TypingF2OrEnterOpensAChosenRowsValueEnterKeepsItEscapeDropsIt)
{
    const struct {
        const char* what;
        std::vector<int> keys;  // after the row is chosen with the grid focused
        int32_t bitrate;        // the field afterwards
    } cases[] = {
        {"typing opens the value with the typed digit", {'3', '2', '1', WXK_RETURN}, 321},
        {"F2 opens it", {WXK_F2, '4', '5', WXK_RETURN}, 45},
        {"Enter opens it", {WXK_RETURN, '6', '7', WXK_RETURN}, 67},
        {"Escape drops the typed value", {WXK_F2, '8', '9', WXK_ESCAPE}, 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GridTestSchema schema;
        schema.bitrate = 1000;
        auto* frame = new wxFrame(nullptr, wxID_ANY, "grid", wxPoint(40, 40), wxSize(420, 560));
        auto* owner = new GridOwnerRecorder(frame);
        auto* grid = new CPropertiesEditCtrl(owner, wxID_ANY, wxPoint(0, 0), wxSize(400, 520));
        frame->Show();
        grid->BuildRowsFromParameterTree(&schema, nullptr, true);
        ASSERT_TRUE(kmtest::PumpUntil([&] { return grid->IsShownOnScreen(); }));
        wxUIActionSimulator sim;
        // With no window manager the keys go to the window under the pointer.
        const wxRect over = grid->GetScreenRect();
        sim.MouseMove(over.x + over.width / 2, over.GetBottom() - 4);
        grid->SetFocus();
        ASSERT_TRUE(kmtest::PumpUntil([&] { return grid->HasFocus(); }));
        grid->SelectProperty(grid->FindRow(schema.bitrateP), false);  // chosen as the arrows choose it
        ASSERT_EQ(CPropertiesEditCtrl::RowProperty(grid->GetSelection()), schema.bitrateP);
        for (int key : c.keys) {
            sim.Char(key);
            kmtest::PumpFor(std::chrono::milliseconds(20));  // the key is handled before the next
        }
        EXPECT_TRUE(kmtest::PumpUntil([&] { return schema.bitrate == c.bitrate; })) << "bitrate " << schema.bitrate;
        EXPECT_TRUE(kmtest::PumpUntil([&] {
            wxWindow* focus = wxWindow::FindFocus();
            return focus && (focus == grid || grid->IsDescendant(focus));
        })) << "the grid keeps the keys";
        grid->BuildRowsFromParameterTree(nullptr, nullptr, true);
        delete frame;
    }
}

}  // namespace
