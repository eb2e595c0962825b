// A toolbar given its keys, pressed on the X server as the user presses them:
// Tab from the control before it gives it the keys, its buttons show their
// key tips and the marked one its focus mark; Enter and the tips press the
// buttons; a disabled button's tip stays, greyed, and presses nothing; Tab
// and Shift+Tab go on from it. A bar of pictures and a bar of text alone
// (which shows no pictures, so its mark is a frame) answer alike. The focus
// is moved, so this runs alone.
#include "controls/draw/ThemeColours.h"
#include "controls/toolbar/KMToolbar.h"
#include "wx/WxTestSupport.h"
#include <gtest/gtest.h>
#include <map>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/uiaction.h>

namespace {

struct BarKind {
    const char* name;
    long style;
};

struct Bar {
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "toolbar", wxPoint(40, 40), wxSize(420, 200));
    wxPanel* panel = new wxPanel(frame);
    wxButton* before = new wxButton(panel, wxID_ANY, "before", wxPoint(0, 0));
    CKMToolbar* bar;
    wxButton* after = nullptr;
    std::vector<int> pressed;
    bool textOnly;

    explicit Bar(const BarKind& kind)
        : bar(new CKMToolbar(panel, wxID_ANY, wxPoint(0, 50), wxSize(300, 40), kind.style)),
          textOnly((kind.style & wxTB_NOICONS) != 0)
    {
        wxImage white(16, 16);
        white.SetRGB(wxRect(0, 0, 16, 16), 255, 255, 255);
        const auto label = [&](const char* text) { return textOnly ? wxString(text) : wxString(); };
        bar->AddTool(101, label("Start"), wxBitmap(white), "Set the start");
        bar->AddTool(102, label("End"), wxBitmap(white), "Set the end");
        bar->AddTool(103, label("Zoom"), wxBitmap(white), "Zoom in", wxITEM_CHECK);
        bar->Realize();
        bar->EnableKeys();
        after = new wxButton(panel, wxID_ANY, "after", wxPoint(0, 120));
        bar->Bind(wxEVT_TOOL, [this](wxCommandEvent& e) { pressed.push_back(e.GetId()); });
        frame->Show();
    }
    ~Bar() { delete frame; }
    // The marked button carries the mark: a picture's at its edge, a text
    // button's as a frame.
    bool Marked(int command) const
    {
        if (textOnly)
            return bar->FramedCommand() == command;
        const wxToolBarToolBase* tool = bar->FindById(command);
        const wxImage picture = tool ? tool->GetNormalBitmap().ConvertToImage() : wxImage();
        return picture.IsOk() && picture.HasAlpha() && picture.GetAlpha(0, 0) == 255;
    }
};

// The colour most of r shows.
wxColour MostCommon(const wxImage& image, const wxRect& r)
{
    std::map<unsigned long, int> counts;
    for (int y = r.y; y <= r.GetBottom(); ++y)
        for (int x = r.x; x <= r.GetRight(); ++x)
            if (const wxColour c = kmtest::PixelAt(image, x, y); c.IsOk())
                ++counts[c.GetRGB()];
    wxColour best;
    int most = 0;
    for (const auto& [rgb, n] : counts)
        if (n > most) {
            most = n;
            best.SetRGB(static_cast<wxUint32>(rgb));
        }
    return best;
}

bool Has(const wxWindow* w)
{
    return wxWindow::FindFocus() == w;
}

class ToolbarKeysSerialTest : public ::testing::TestWithParam<BarKind> {};

TEST_P(ToolbarKeysSerialTest, TabReachesTheBarWhoseKeysAndTipsPressItsButtons)
{
    Bar b(GetParam());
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
    EXPECT_TRUE(kmtest::PumpUntil([&] { return b.Marked(101); })) << "the first button carries the focus mark";
    EXPECT_FALSE(b.Marked(102));
    if (b.textOnly) {
        // The frame is seen: its edge stands out of the bar as a picture's line does.
        const wxImage shown = kmtest::PaintToImage(*b.panel);
        const wxRect button = b.bar->ButtonRect(101);
        ASSERT_FALSE(button.IsEmpty());
        const wxColour back = MostCommon(shown, b.bar->GetRect());
        const wxColour edge = kmtest::PixelAt(shown, button.x, button.y + button.height / 2);
        EXPECT_GE(KM::Theme::ContrastRatio(edge, back), KM::Theme::kIconContrast)
            << edge.GetAsString(wxC2S_HTML_SYNTAX) << " on " << back.GetAsString(wxC2S_HTML_SYNTAX);
        const wxColour unmarked = kmtest::PixelAt(shown, b.bar->ButtonRect(102).x, button.y + button.height / 2);
        EXPECT_LT(KM::Theme::ContrastRatio(unmarked, back), 1.5) << "only the marked button is framed";
    }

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
    EXPECT_TRUE(kmtest::PumpUntil([&] { return b.bar->GreyedTips() == std::vector<wxString>{"S"}; }))
        << "a button that cannot be pressed keeps its tip, greyed";
    EXPECT_EQ(b.bar->ShownTips(), (std::vector<wxString>{"S", "E", "Z"}));
    sim.Char('s');
    sim.Char(WXK_SPACE);  // on the zoom button, marked by its tip
    EXPECT_TRUE(kmtest::PumpUntil([&] { return b.pressed.size() == 4; }));
    EXPECT_EQ(b.pressed.back(), 103) << "a disabled button's tip presses nothing";
    EXPECT_FALSE(b.bar->GetToolState(103));
    b.bar->EnableTool(101, true);
    EXPECT_TRUE(kmtest::PumpUntil([&] { return b.bar->GreyedTips().empty(); })) << "enabled again, its tip is plain";

    sim.Char(WXK_TAB);
    EXPECT_TRUE(kmtest::PumpUntil([&] { return Has(b.after); })) << "Tab goes on from the bar";
    EXPECT_TRUE(kmtest::PumpUntil([&] { return b.bar->ShownTips().empty(); })) << "the tips go with the keys";
    EXPECT_TRUE(kmtest::PumpUntil([&] { return !b.Marked(102) && !b.Marked(103); })) << "and so does the mark";
    sim.Char(WXK_TAB, wxMOD_SHIFT);
    EXPECT_TRUE(kmtest::PumpUntil([&] { return Has(b.bar); })) << "Shift+Tab comes back to the bar";
    sim.Char(WXK_TAB, wxMOD_SHIFT);
    EXPECT_TRUE(kmtest::PumpUntil([&] { return Has(b.before); })) << "and goes on to the control before it";
}

INSTANTIATE_TEST_SUITE_P(Kinds, ToolbarKeysSerialTest,
                         ::testing::Values(BarKind{"Pictures", wxTB_HORIZONTAL | wxTB_FLAT},
                                           BarKind{"TextAlone", wxTB_HORIZONTAL | wxTB_FLAT | wxTB_TEXT | wxTB_NOICONS}),
                         [](const ::testing::TestParamInfo<BarKind>& info) { return std::string(info.param.name); });

}  // namespace
