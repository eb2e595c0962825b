/*
 * Tests for the colour pop-up and the full colour dialog. The fixture shows a frame, puts a
 * CColorPickerCtrl on it and points the picker's callback at a Recorder, so each test can see
 * which colours were reported. Cells are hit at centres taken from the picker's layout. Closing is
 * driven by CheckClose, key, focus and click events, after which the event loop is pumped until
 * the pop-up hides; CPopupCloser's decisions are also tested without any window. The dialog tests
 * type into fields and leave them, press or drag on the plane, answer the modal run through
 * ModalHook, and read settings back from CSettingsStore.
 */
#include "controls/color/ColorFields.h"
#include "controls/color/ColorPickerCtrl.h"
#include "controls/color/ColorPickerDlg.h"
#include "controls/color/PopupCloser.h"
#include "platform/Settings.h"
#include "wx/ScopedHandlers.h"
#include "wx/WxTestSupport.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/textctrl.h>

namespace {

// Keeps each reported colour in order, so a test can tell one choice from none.
struct Recorder : IColorPickerCallback {
    std::vector<COLORREF> colors;
    void OnColorChanged(COLORREF c) override { colors.push_back(c); }
};

class ColorPopupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "colours", wxPoint(50, 50), wxSize(400, 300));
        frame->Show();
        // The pop-up is a child of the frame; TearDown destroys it before deleting the frame.
        popup = new CColorPickerCtrl(frame);
        popup->Picker().SetCallback(&recorder);
    }
    void TearDown() override
    {
        popup->Destroy();
        delete frame;
    }
    // The centre of the cell holding the colour: a cell from (10, 20) to (30, 40) gives (20, 30).
    // An absent colour fails the test and gives (0, 0).
    wxPoint CentreOf(COLORREF color)
    {
        for (const ColorCell& c : popup->Picker().Layout().cells)
            if (c.color == color) return wxPoint((c.rect.left + c.rect.right) / 2, (c.rect.top + c.rect.bottom) / 2);
        ADD_FAILURE() << "no cell " << color;
        return {};
    }
    // A point 3 pixels in from the top-left corner of the "more" cell.
    wxPoint MoreCell()
    {
        const GridRect r = popup->Picker().Layout().moreRect;
        return wxPoint(r.left + 3, r.top + 3);
    }

    wxFrame* frame = nullptr;
    CColorPickerCtrl* popup = nullptr;
    Recorder recorder;
};

}  // namespace

TEST_F(ColorPopupTest, PressAndReleaseOnOneCellChooseIt)
{
    CColorPicker& picker = popup->Picker();
    const auto& palette = picker.PaletteColors();
    ASSERT_GE(palette.size(), 2u);
    // Press and release are matched by cell: only a release on the pressed cell chooses it.
    picker.PressAt(CentreOf(palette[0]));
    picker.ReleaseAt(CentreOf(palette[1]));
    EXPECT_TRUE(recorder.colors.empty());  // pressed on one, released on another
    picker.PressAt(CentreOf(palette[1]));
    picker.ReleaseAt(CentreOf(palette[1]));
    EXPECT_EQ(recorder.colors, std::vector<COLORREF>{palette[1]});
    EXPECT_EQ(picker.GetColor(), palette[1]);
    EXPECT_TRUE(picker.RecentColors().empty());  // palette colours are not recent
}

TEST_F(ColorPopupTest, MoreCellTakesTheFullDialogsColourAndRemembersIt)
{
    CColorPicker& picker = popup->Picker();
    COLORREF answer = 0x123456;
    bool ok = true;
    // The test decides the dialog's answer: answer is written into c and ok says whether it was
    // accepted.
    picker.runFullDialog = [&](wxWindow*, COLORREF& c) {
        c = answer;
        return ok;
    };
    picker.PressAt(MoreCell());
    picker.ReleaseAt(MoreCell());
    // The dialog's colour is reported once and added to the recent colours.
    EXPECT_EQ(recorder.colors, std::vector<COLORREF>{0x123456u});
    EXPECT_EQ(picker.RecentColors(), std::vector<COLORREF>{0x123456u});

    ok = false;  // cancelled: nothing changes, nobody is told
    answer = 0x654321;
    picker.PressAt(MoreCell());
    picker.ReleaseAt(MoreCell());
    EXPECT_EQ(recorder.colors.size(), 1u);
    EXPECT_EQ(picker.GetColor(), 0x123456u);

    ok = true;
    answer = 0;  // black is never a recent colour
    picker.PressAt(MoreCell());
    picker.ReleaseAt(MoreCell());
    EXPECT_EQ(picker.GetColor(), 0u);
    EXPECT_EQ(picker.RecentColors(), std::vector<COLORREF>{0x123456u});
    // The recent colours are kept in the settings; Color0 still holds 0x123456, since black was
    // not added.
    EXPECT_EQ(CSettingsStore::Instance().GetInt(L"Colors", L"Color0", 0), 0x123456);
}

TEST_F(ColorPopupTest, EscapeClosesWithinOneTickAndTheTimerStops)
{
    popup->ShowPopup(wxRect(10, 10, 200, 20), POPUP_BELOW);
    ASSERT_TRUE(popup->IsShown());
    int closed = 0;
    popup->SetCloseListener([&] { ++closed; });
    // Clears the listener when the test ends, because the lambda refers to closed, a local of this
    // test, while the pop-up lives on until TearDown.
    const kmtest::ScopedUndo unhook(*popup, [this] { popup->SetCloseListener(nullptr); });
    // CheckClose(true) starts the close timer, whose tick closes the pop-up; PumpUntil runs the
    // event loop until it is hidden.
    popup->CheckClose(true);
    EXPECT_TRUE(popup->IsTimerRunning());
    ASSERT_TRUE(kmtest::PumpUntil([&] { return !popup->IsShown(); }));
    // Once closed, the timer is stopped and the listener has run exactly once.
    EXPECT_FALSE(popup->IsTimerRunning());
    EXPECT_EQ(closed, 1);

    // Shown again and closed by the row's second click: no timer is left behind.
    popup->ShowPopup(wxRect(10, 10, 200, 20), POPUP_BELOW);
    popup->CheckClose(true);
    // HidePopup while the close timer runs has to stop the timer too.
    popup->HidePopup();
    EXPECT_FALSE(popup->IsTimerRunning());
    EXPECT_FALSE(popup->IsShown());
}

// Keys as the toolkit hands them to the pop-up's cells: Enter and Escape
// close it within a tick, other keys leave it open.
TEST_F(ColorPopupTest, EnterAndEscapeCloseItAndOtherKeysDoNot)
{
    const struct {
        int key;
        bool closes;
    } cases[] = {{WXK_ESCAPE, true}, {WXK_RETURN, true}, {WXK_NUMPAD_ENTER, true}, {WXK_LEFT, false}, {'A', false}};
    int closed = 0;
    popup->SetCloseListener([&] { ++closed; });
    const kmtest::ScopedUndo unhook(*popup, [this] { popup->SetCloseListener(nullptr); });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        popup->ShowPopup(wxRect(10, 10, 200, 20), POPUP_BELOW);
        // Reset each round, so every closing key has to call the listener once.
        closed = 0;
        wxKeyEvent key(wxEVT_CHAR_HOOK);
        key.m_keyCode = c.key;
        key.SetEventObject(&popup->Picker());
        popup->Picker().GetEventHandler()->ProcessEvent(key);
        // A closing key starts the timer at once, before any pumping.
        EXPECT_EQ(popup->IsTimerRunning(), c.closes);
        if (c.closes) {
            EXPECT_TRUE(kmtest::PumpUntil([&] { return !popup->IsShown(); }));
            EXPECT_EQ(closed, 1);
        } else {
            EXPECT_TRUE(popup->IsShown());
            // Keys that do not close leave it shown, so it is hidden here before the next round
            // shows it again.
            popup->HidePopup();
        }
    }
}

// The focus going to a window outside the pop-up closes it at the next tick.
TEST_F(ColorPopupTest, TheFocusLeavingClosesIt)
{
    auto* elsewhere = new wxTextCtrl(frame, wxID_ANY);
    popup->ShowPopup(wxRect(10, 10, 200, 20), POPUP_BELOW);
    ASSERT_TRUE(popup->IsShown());
    // The real focus moves to the text control, and the kill-focus event names it as the new
    // window, so the pop-up sees the focus leave.
    elsewhere->SetFocus();
    wxFocusEvent lost(wxEVT_KILL_FOCUS, popup->Picker().GetId());
    lost.SetWindow(elsewhere);
    lost.SetEventObject(&popup->Picker());
    popup->Picker().GetEventHandler()->ProcessEvent(lost);
    EXPECT_TRUE(kmtest::PumpUntil([&] { return !popup->IsShown(); }));
    EXPECT_FALSE(popup->IsTimerRunning());
}

TEST(PopupCloser, TimerTicksAlwaysEndTheClose)
{
    // The closer with no window: OnMessage answers whether to start a timer, and OnTimer what a
    // tick should do.
    CPopupCloser closer;
    EXPECT_FALSE(closer.OnMessage(false, true));  // focus inside, no key: nothing
    EXPECT_TRUE(closer.OnMessage(false, false));  // focus left
    EXPECT_FALSE(closer.OnMessage(true, false));  // already closing: no second timer
    EXPECT_EQ(closer.OnTimer(true), CPopupCloser::TimerAction::Stay);  // the focus came back
    EXPECT_FALSE(closer.Closing());
    EXPECT_TRUE(closer.OnMessage(true, true));  // Escape with the focus inside
    // A tick after Escape hides even with the focus inside; after either tick Closing is false
    // again, so a later message can start a new close.
    EXPECT_EQ(closer.OnTimer(true), CPopupCloser::TimerAction::Hide);
    EXPECT_FALSE(closer.Closing());
}

TEST(ColorPickerDlg, FieldsClampPadAndStayInStep)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "dlg");
    {
        CColorPickerDlg dlg(frame);
        dlg.SetColor(RGB(255, 0, 0));
        EXPECT_EQ(dlg.Field(IDC_COLOR_HUE)->GetValue(), "360");
        EXPECT_EQ(dlg.Field(IDC_COLOR_HEX)->GetValue(), "FF0000");
        dlg.Field(IDC_COLOR_RED)->SetValue("300");  // typed: the groups follow what reads
        dlg.LeaveField(IDC_COLOR_RED);
        // Leaving the field clamps 300 to 255.
        EXPECT_EQ(dlg.Field(IDC_COLOR_RED)->GetValue(), "255");
        // Three hex digits are padded on the left to six: "ABC" becomes 000ABC, so blue is 0xBC,
        // which is 188.
        dlg.Field(IDC_COLOR_HEX)->SetValue("ABC");
        dlg.LeaveField(IDC_COLOR_HEX);
        EXPECT_EQ(dlg.Field(IDC_COLOR_HEX)->GetValue(), "000ABC");
        EXPECT_EQ(dlg.GetNewColor(), RGB(0x00, 0x0A, 0xBC));
        EXPECT_EQ(dlg.Field(IDC_COLOR_BLUE)->GetValue(), "188");

        dlg.SetAxis(0);  // plane: green across, blue down
        // Dragging to (400, 300) clamps both plane coordinates to 255; red is still 0 from the
        // last colour, so the colour becomes 00FFFF.
        dlg.Plane().DragTo(wxPoint(400, 300));  // beyond the window: clamped
        EXPECT_EQ(dlg.GetNewColor(), RGB(0x00, 0xFF, 0xFF));
        EXPECT_EQ(dlg.Field(IDC_COLOR_GREEN)->GetValue(), "255");
        EXPECT_EQ(dlg.Strip().Color().rgb, dlg.GetNewColor());  // the strip follows the plane
        dlg.SetAxis(4);
    }
    // The axis last set, 4, is found in the settings after the dialog is gone.
    EXPECT_EQ(CSettingsStore::Instance().GetInt(L"Options", L"ColorPickerAxis", -1), 4);
    delete frame;
}

TEST(ColorPickerDlg, PickColorRoundTripsThroughTheModalHook)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "dlg");
    kmtest::ModalHook hook;
    // The hook checks that the dialog opened with the given colour, types a new one and accepts.
    hook.AnswerDialog(CColorPickerDlg::kTemplateId, wxID_OK, [](wxDialog& d) {
        auto& dlg = dynamic_cast<CColorPickerDlg&>(d);
        EXPECT_EQ(dlg.Field(IDC_COLOR_HEX)->GetValue(), "112233");
        dlg.Field(IDC_COLOR_HEX)->SetValue("445566");
    });
    COLORREF color = RGB(0x11, 0x22, 0x33);
    {
        CColorPickerDlg dlg(frame);
        // PickColor gives 1 and writes the dialog's colour back when accepted; after Cancel it
        // gives 0 and the colour stays as it was.
        EXPECT_EQ(dlg.PickColor(color), 1);
    }
    EXPECT_EQ(color, RGB(0x44, 0x55, 0x66));
    // The second run is answered Cancel, with no callback.
    hook.AnswerDialog(CColorPickerDlg::kTemplateId, wxID_CANCEL);
    {
        CColorPickerDlg dlg(frame);
        EXPECT_EQ(dlg.PickColor(color), 0);
    }
    EXPECT_EQ(color, RGB(0x44, 0x55, 0x66));
    delete frame;
}

namespace {
void PressOn(wxWindow& w)
{
    wxMouseEvent down(wxEVT_LEFT_DOWN);
    down.SetEventObject(&w);
    down.SetPosition(wxPoint(1, 1));
    w.ProcessWindowEvent(down);
}
}  // namespace

// Under Wayland a pop-up never holds the keyboard focus, so no focus change
// tells it that the user clicked elsewhere: the click itself closes it, and
// one inside it does not.
TEST_F(ColorPopupTest, AClickOnAnotherWindowClosesItAndOneInsideDoesNot)
{
    auto* other = new wxPanel(frame, wxID_ANY, wxPoint(0, 200), wxSize(100, 50));
    popup->ShowPopup(wxRect(10, 10, 200, 20), POPUP_BELOW);
    ASSERT_TRUE(popup->IsShown());
    int closed = 0;
    popup->SetCloseListener([&] { ++closed; });
    const kmtest::ScopedUndo unhook(*popup, [this] { popup->SetCloseListener(nullptr); });
    PressOn(*popup);
    // 50 ms of pumping, to give any close time to happen.
    kmtest::PumpFor(std::chrono::milliseconds(50));
    EXPECT_TRUE(popup->IsShown()) << "a click inside keeps it open";
    PressOn(*other);
    ASSERT_TRUE(kmtest::PumpUntil([&] { return !popup->IsShown(); }));
    EXPECT_EQ(closed, 1);
    // Once hidden, the pop-up does not react to clicks elsewhere, so the count stays at 1.
    PressOn(*other);
    kmtest::PumpFor(std::chrono::milliseconds(50));
    EXPECT_EQ(closed, 1) << "a hidden pop-up watches no clicks";
}

namespace {

// Whether any pixel of the 9 x 9 box around (x, y) of the painted window
// differs from the picture under it.
bool MarkedAround(const wxImage& painted, const wxImage& picture, int dx, int x, int y)
{
    // u - dx maps a painted column to a picture column; columns off the picture and rows outside 0
    // to 255 are skipped. For (100, 50) the box spans columns 96 to 104 and rows 46 to 54.
    for (int v = y - 4; v <= y + 4; ++v)
        for (int u = x - 4; u <= x + 4; ++u)
            if (u - dx >= 0 && u - dx < picture.GetWidth() && v >= 0 && v < 256 &&
                kmtest::PixelAt(painted, u, v) != kmtest::PixelAt(picture, u - dx, v))
                return true;
    return false;
}

}  // namespace

// Row 0 of the plane and the strip is position 0, so the component grows
// downwards; a press at (x, y) sets the plane's components to x and y.
TEST(ColorPickerDlg, PlaneAndStripRunFromPositionZeroAtTheTop)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "dlg");
    {
        CColorPickerDlg dlg(frame);
        dlg.SetColor(RGB(0, 100, 50));
        dlg.SetAxis(0);  // strip: red; plane: green across, blue down
        // Built without a marker: with axis 0 red is 0 everywhere, x is green and y is blue, so
        // the corners read black, green and blue.
        const wxImage plane = dlg.Plane().BuildImage();
        EXPECT_EQ(kmtest::PixelAt(plane, 0, 0), wxColour(0, 0, 0));
        EXPECT_EQ(kmtest::PixelAt(plane, 255, 0), wxColour(0, 255, 0));
        EXPECT_EQ(kmtest::PixelAt(plane, 0, 255), wxColour(0, 0, 255));
        const wxImage strip = dlg.Strip().BuildImage();
        // The strip's red grows down its rows, while green 100 and blue 50 of the colour stay.
        EXPECT_EQ(kmtest::PixelAt(strip, 5, 0), wxColour(0, 100, 50));
        EXPECT_EQ(kmtest::PixelAt(strip, 5, 255), wxColour(255, 100, 50));

        dlg.Show();
        // The plane's marker at (green, blue), the strip's at red.
        const wxImage shownPlane = kmtest::PaintToImage(dlg.Plane());
        ASSERT_TRUE(shownPlane.IsOk());
        // The marker at (green 100, blue 50) changes pixels there, and there are none at (100,
        // 205), where it would be if rows ran upwards (255 - 50 = 205).
        EXPECT_TRUE(MarkedAround(shownPlane, plane, 0, 100, 50));
        EXPECT_FALSE(MarkedAround(shownPlane, plane, 0, 100, 205));
        // With red at 40 the triangle sits at row 40, and row 215 (255 - 40) shows only the face,
        // which is taken at row 128, away from both.
        dlg.Strip().SetValues(0, ColorState::FromRgb(RGB(40, 100, 50)));
        const wxImage shownStrip = kmtest::PaintToImage(dlg.Strip());
        ASSERT_TRUE(shownStrip.IsOk());
        const wxColour face = kmtest::PixelAt(shownStrip, 3, 128);
        EXPECT_NE(kmtest::PixelAt(shownStrip, 3, 40), face);  // the left triangle
        EXPECT_EQ(kmtest::PixelAt(shownStrip, 3, 215), face);

        wxMouseEvent press(wxEVT_LEFT_DOWN);
        press.SetPosition(wxPoint(10, 20));
        press.SetLeftDown(true);
        press.SetEventObject(&dlg.Plane());
        dlg.Plane().ProcessWindowEvent(press);
        wxMouseEvent release(wxEVT_LEFT_UP);
        release.SetPosition(wxPoint(10, 20));
        release.SetEventObject(&dlg.Plane());
        dlg.Plane().ProcessWindowEvent(release);
        // A press and release at (10, 20) set green to 10 and blue to 20; red stays 0.
        EXPECT_EQ(dlg.GetNewColor(), RGB(0, 10, 20));
        EXPECT_EQ(dlg.Field(IDC_COLOR_BLUE)->GetValue(), "20");
        dlg.Hide();
    }
    delete frame;
}
