// A toolbar given its keys, pressed on the X server as the user presses them:
// Tab from the control before it gives it the keys, its buttons show their
// key tips and the marked one its focus mark; Enter and the tips press the
// buttons; Tab and Shift+Tab go on from it. The focus is moved, so this runs alone.
#include "controls/toolbar/KMToolbar.h"
#include "wx/WxTestSupport.h"
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/uiaction.h>

namespace {

struct Bar {
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "toolbar", wxPoint(40, 40), wxSize(420, 200));
    wxPanel* panel = new wxPanel(frame);
    wxButton* before = new wxButton(panel, wxID_ANY, "before", wxPoint(0, 0));
    CKMToolbar* bar = new CKMToolbar(panel, wxID_ANY, wxPoint(0, 50), wxSize(300, 40));
    wxButton* after = nullptr;
    std::vector<int> pressed;

    Bar()
    {
        wxImage white(16, 16);
        white.SetRGB(wxRect(0, 0, 16, 16), 255, 255, 255);
        bar->AddTool(101, "", wxBitmap(white), "Set the start");
        bar->AddTool(102, "", wxBitmap(white), "Set the end");
        bar->AddTool(103, "", wxBitmap(white), "Zoom in", wxITEM_CHECK);
        bar->Realize();
        bar->EnableKeys();
        after = new wxButton(panel, wxID_ANY, "after", wxPoint(0, 120));
        bar->Bind(wxEVT_TOOL, [this](wxCommandEvent& e) { pressed.push_back(e.GetId()); });
        frame->Show();
    }
    ~Bar() { delete frame; }
    // The marked button's picture carries the mark at its edge, the others not.
    bool Marked(int command) const
    {
        const wxToolBarToolBase* tool = bar->FindById(command);
        const wxImage picture = tool ? tool->GetNormalBitmap().ConvertToImage() : wxImage();
        return picture.IsOk() && picture.HasAlpha() && picture.GetAlpha(0, 0) == 255;
    }
};

bool Has(const wxWindow* w)
{
    return wxWindow::FindFocus() == w;
}

TEST(ToolbarKeysSerialTest, TabReachesTheBarWhoseKeysAndTipsPressItsButtons)
{
    Bar b;
    ASSERT_TRUE(kmtest::PumpUntil([&] { return b.bar->IsShownOnScreen(); }));
    wxUIActionSimulator sim;
    // With no window manager the keys go to the window under the pointer.
    const wxRect over = b.frame->GetScreenRect();
    sim.MouseMove(over.x + over.width / 2, over.y + over.height / 2);
    b.before->SetFocus();
    ASSERT_TRUE(kmtest::PumpUntil([&] { return Has(b.before); }));

    sim.Char(WXK_TAB);
    ASSERT_TRUE(kmtest::PumpUntil([&] { return Has(b.bar); })) << "Tab gives the bar the keys";
    EXPECT_TRUE(kmtest::PumpUntil([&] { return b.bar->ShownTips() == std::vector<wxString>{"S", "E", "Z"}; }))
        << "every button shows its key tip";
    EXPECT_TRUE(b.Marked(101)) << "the first button carries the focus mark";
    EXPECT_FALSE(b.Marked(102));

    sim.Char(WXK_RIGHT);
    EXPECT_TRUE(kmtest::PumpUntil([&] { return b.Marked(102) && !b.Marked(101); })) << "Right moves the mark";
    sim.Char(WXK_RETURN);
    EXPECT_TRUE(kmtest::PumpUntil([&] { return b.pressed == std::vector<int>{102}; })) << "Enter presses it";
    sim.Char('s');
    EXPECT_TRUE(kmtest::PumpUntil([&] { return b.pressed == std::vector<int>{102, 101}; })) << "a tip presses its button";
    sim.Char('z');
    EXPECT_TRUE(kmtest::PumpUntil([&] { return b.pressed.size() == 3 && b.bar->GetToolState(103); }))
        << "a check button's tip checks it";

    b.bar->EnableTool(101, false);
    EXPECT_TRUE(kmtest::PumpUntil([&] { return b.bar->ShownTips() == std::vector<wxString>{"E", "Z"}; }))
        << "a button that cannot be pressed shows no tip";
    sim.Char('s');
    sim.Char(WXK_SPACE);  // on the zoom button, marked by its tip
    EXPECT_TRUE(kmtest::PumpUntil([&] { return b.pressed.size() == 4; }));
    EXPECT_EQ(b.pressed.back(), 103) << "a disabled button's tip presses nothing";
    EXPECT_FALSE(b.bar->GetToolState(103));

    sim.Char(WXK_TAB);
    EXPECT_TRUE(kmtest::PumpUntil([&] { return Has(b.after); })) << "Tab goes on from the bar";
    EXPECT_TRUE(kmtest::PumpUntil([&] { return b.bar->ShownTips().empty(); })) << "the tips go with the keys";
    EXPECT_TRUE(kmtest::PumpUntil([&] { return !b.Marked(102) && !b.Marked(103); })) << "and so does the mark";
    sim.Char(WXK_TAB, wxMOD_SHIFT);
    EXPECT_TRUE(kmtest::PumpUntil([&] { return Has(b.bar); })) << "Shift+Tab comes back to the bar";
    sim.Char(WXK_TAB, wxMOD_SHIFT);
    EXPECT_TRUE(kmtest::PumpUntil([&] { return Has(b.before); })) << "and goes on to the control before it";
}

}  // namespace
