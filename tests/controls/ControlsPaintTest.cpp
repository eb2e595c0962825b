/*
 * Tests for the small drawing controls, each built on a frame that FrameOwner destroys when the
 * test ends. Most tests paint a control to an image with kmtest::PaintToImage, or draw through a
 * DC with kmtest::RenderToImage, then count or probe pixels: the error caption's red text, a
 * toolbar label's text colour, the rectangle a CMemDC copies back, the key colour CBitmapDC leaves
 * out. Others send a made-up event straight to a control's handlers, such as a mouse release or a
 * scroll to the end, and check the command or scroll state that follows. Tests that compare tips
 * with KM::Res::LoadString hold a ResTestLibrary for their whole body.
 */
#include "ResTestLibrary.h"
#include "controls/draw/BitmapDC.h"
#include "controls/draw/MemDC.h"
#include "controls/small/ErrorCaptionWnd.h"
#include "controls/small/ScroolImplWnd.h"
#include "controls/res/ResourceBridge.h"
#include "controls/toolbar/KMToolbar.h"
#include "controls/toolbar/ToolBarComboEditBoxButton.h"
#include "controls/toolbar/ToolbarButtonLabel.h"
#include "wx/ScopedHandlers.h"
#include "wx/WxTestSupport.h"
#include <memory>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>

namespace {

// Counts the pixels for which match is true, row by row; an empty image gives 0.
int CountPixels(const wxImage& image, const std::function<bool(const wxColour&)>& match)
{
    int n = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (match(kmtest::PixelAt(image, x, y))) ++n;
    return n;
}

bool IsRed(const wxColour& c)
{
    // A loose test, so that strongly red anti-aliased edges of red text count too: (220, 30, 30)
    // counts, (180, 0, 0) does not.
    return c.Red() > 200 && c.Green() < 60 && c.Blue() < 60;
}

// Frames are destroyed at the end of each test.
struct FrameOwner {
    // Every control of a test is a child of this frame, so destroying the frame takes the controls
    // with it.
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "controls", wxDefaultPosition, wxSize(400, 200));
    // Destroy rather than delete, as wxWidgets wants for a top-level window.
    ~FrameOwner() { frame->Destroy(); }
};

TEST(ErrorCaption, PaintsItsTextInRedWhileShownAndNothingWhenHidden)
{
    FrameOwner owner;
    wxStatusBar* bar = owner.frame->CreateStatusBar();
    auto* caption = new CErrorCaptionWnd(bar);
    caption->SetCaption("Cannot read the file");
    caption->SetSize(caption->GetBestSize());
    caption->Move(2, 2);
    owner.frame->Show();

    // More than 5 red pixels, so one or two stray pixels do not pass as the caption's text.
    wxImage shown = kmtest::PaintToImage(*caption);
    ASSERT_TRUE(shown.IsOk());
    EXPECT_GT(CountPixels(shown, IsRed), 5);
    kmtest::SaveWindowPng(*bar, "error-caption-shown");

    // Once hidden, the whole status bar is painted, so a caption that still drew itself would show
    // up as red there.
    caption->Hide();
    wxImage barHidden = kmtest::PaintToImage(*bar);
    ASSERT_TRUE(barHidden.IsOk());
    EXPECT_EQ(CountPixels(barHidden, IsRed), 0);

    // Shown again, the red must come back; this shows that the hidden check did not pass only
    // because the bar never paints the caption.
    caption->Show();
    wxImage barShown = kmtest::PaintToImage(*bar);
    EXPECT_GT(CountPixels(barShown, IsRed), 5);
}

TEST(ToolbarButtonLabel, ADisabledLabelDrawsItsTextInTheNormalColour)
{
    FrameOwner owner;
    wxToolBar* toolbar = owner.frame->CreateToolBar();
    auto* label = new CToolbarButtonLabel(toolbar, "Source", 32832);
    toolbar->AddControl(label);
    toolbar->Realize();
    owner.frame->Show();
    label->SetSize(label->GetBestSize());

    // Only pixels in exactly the label's text colour are counted, not anti-aliased ones.
    wxColour text = CToolbarButtonLabel::TextColour();
    auto isText = [&](const wxColour& c) { return c == text; };
    wxImage enabled = kmtest::PaintToImage(*label);
    ASSERT_TRUE(enabled.IsOk());
    int enabledCount = CountPixels(enabled, isText);
    EXPECT_GT(enabledCount, 5);

    // A disabled label must not grey its text: the count of text-coloured pixels stays what it was
    // when enabled.
    label->Disable();
    wxImage disabled = kmtest::PaintToImage(*label);
    EXPECT_EQ(CountPixels(disabled, isText), enabledCount);
}

TEST(ToolbarButtonLabel, AClickSendsItsCommand)
{
    FrameOwner owner;
    wxToolBar* toolbar = owner.frame->CreateToolBar();
    auto* label = new CToolbarButtonLabel(toolbar, "Result", 32833);
    toolbar->AddControl(label);
    toolbar->Realize();
    int received = 0;
    // The hook sits on the frame, so the label's command has to travel up from the toolbar to be
    // seen.
    const kmtest::ScopedBind hook(*owner.frame, wxEVT_TOOL, [&](wxCommandEvent& e) { received = e.GetId(); });
    // A size is given so that the click at (5, 5) lies inside the label.
    label->SetSize(60, 20);
    wxMouseEvent up(wxEVT_LEFT_UP);
    up.SetPosition(wxPoint(5, 5));
    up.SetEventObject(label);
    // Only a release is sent, with no press before it, and the label still sends its command.
    label->ProcessWindowEvent(up);
    EXPECT_EQ(received, 32833);
}

TEST(KMToolbar, TableCommandsGetTheTableTipsOthersKeepTheirs)
{
    ResTestLibrary res;
    FrameOwner owner;
    auto* toolbar = new CKMToolbar(owner.frame, wxID_ANY);
    wxBitmap icon(16, 16);
    // Each tool is given the tip "given"; after Realize the first two show strings from the
    // resource table and the third keeps its own.
    toolbar->AddTool(431, "add", icon, "given");
    toolbar->AddTool(32784, "recursive", icon, "given");
    toolbar->AddTool(310, "link", icon, "given");
    toolbar->AddSeparator();
    toolbar->Realize();
    EXPECT_EQ(toolbar->GetToolShortHelp(431), KM::Res::LoadString(422));
    EXPECT_EQ(toolbar->GetToolShortHelp(32784), KM::Res::LoadString(443));
    EXPECT_EQ(toolbar->GetToolShortHelp(310), "given");
}

TEST(ToolBarComboEditBoxButton, TakesItsTipFromTheCommandsString)
{
    ResTestLibrary res;
    FrameOwner owner;
    wxToolBar* toolbar = owner.frame->CreateToolBar();
    auto* combo = new CToolBarComboEditBoxButton(toolbar, 479, 120);
    toolbar->AddControl(combo);
    toolbar->Realize();
    wxString tip;
    // The tip must also not be empty, so the equality cannot be met by two empty strings.
    EXPECT_TRUE(combo->GetTipText(tip));
    EXPECT_EQ(tip, KM::Res::LoadString(479));
    EXPECT_FALSE(tip.empty());
    EXPECT_EQ(combo->GetCommand(), 479);

    auto* high = new CToolBarComboEditBoxButton(toolbar, 32786, 120);  // not a valid window id
    EXPECT_EQ(high->GetCommand(), 32786);
    // The command is kept apart from the window id, so a command that cannot be a window id still
    // comes back from GetCommand.
    EXPECT_NE(high->GetId(), 32786);
}

TEST(MemDC, CopiesItsPictureToTheRectangleOnDestruction)
{
    // The image starts white; CMemDC draws into its own picture of the 20 by 20 rectangle at (10,
    // 10) and copies it there when it goes out of scope at the end of the lambda.
    wxImage image = kmtest::RenderToImage(wxSize(40, 40), [](wxDC& dc) {
        KM::CMemDC mem(dc, wxRect(10, 10, 20, 20));
        mem.SetBackground(*wxRED_BRUSH);
        mem.Clear();
        mem.SetBrush(*wxBLUE_BRUSH);
        mem.SetPen(*wxBLUE_PEN);
        mem.DrawRectangle(0, 0, 4, 4);  // relative to the rectangle's corner
    });
    // Traced: the blue 4 by 4 square lands at (10, 10) to (13, 13), so (11, 11) is blue, (15, 15)
    // is past it and red, (29, 29) is the rectangle's last pixel and red, and (30, 30) is outside
    // and white.
    EXPECT_EQ(kmtest::PixelAt(image, 11, 11), *wxBLUE);
    EXPECT_EQ(kmtest::PixelAt(image, 15, 15), *wxRED);
    EXPECT_EQ(kmtest::PixelAt(image, 29, 29), *wxRED);
    EXPECT_EQ(kmtest::PixelAt(image, 5, 5), *wxWHITE);
    EXPECT_EQ(kmtest::PixelAt(image, 30, 30), *wxWHITE);

    wxImage untouched = kmtest::RenderToImage(wxSize(10, 10), [](wxDC& dc) {
        KM::CMemDC mem(dc, wxRect(2, 2, 0, 0));  // an empty rectangle copies nothing
        mem.SetBrush(*wxRED_BRUSH);
        mem.DrawRectangle(0, 0, 5, 5);
    });
    EXPECT_EQ(kmtest::PixelAt(untouched, 2, 2), *wxWHITE);
}

TEST(BitmapDC, DrawsOpaqueOrWithoutTheKeyColour)
{
    // A 16 by 16 picture: a magenta ground with a blue 8 by 8 square at (4, 4).
    wxBitmap picture(16, 16);
    {
        wxMemoryDC dc(picture);
        dc.SetBackground(wxBrush(wxColour(255, 0, 255)));
        dc.Clear();
        dc.SetBrush(*wxBLUE_BRUSH);
        dc.SetPen(*wxBLUE_PEN);
        dc.DrawRectangle(4, 4, 8, 8);
    }
    KM::CBitmapDC bitmap;
    bitmap.Attach(picture);

    // Drawn at (2, 2): image (3, 3) is picture (1, 1), magenta, so the white under it shows; image
    // (10, 10) is picture (8, 8), inside the blue square.
    wxImage keyed = kmtest::RenderToImage(wxSize(20, 20), [&](wxDC& dc) {
        EXPECT_TRUE(bitmap.DrawTransparent(dc, 2, 2, 16, 16, wxColour(255, 0, 255)));
    });
    EXPECT_EQ(kmtest::PixelAt(keyed, 3, 3), *wxWHITE);   // magenta left out
    EXPECT_EQ(kmtest::PixelAt(keyed, 10, 10), *wxBLUE);

    wxImage opaque = kmtest::RenderToImage(wxSize(20, 20), [&](wxDC& dc) { EXPECT_TRUE(bitmap.Draw(dc, wxRect(0, 0, 16, 16))); });
    // Without a key colour the magenta is drawn as it is.
    EXPECT_EQ(kmtest::PixelAt(opaque, 1, 1), wxColour(255, 0, 255));
    EXPECT_EQ(kmtest::PixelAt(opaque, 18, 18), *wxWHITE);  // only the picture's size
}

TEST(BitmapDC, AnIdWithoutAPictureDrawsNothing)
{
    ResTestLibrary res;
    // Both draw calls report false and leave the image white.
    KM::CBitmapDC missing(3999999);
    wxImage image = kmtest::RenderToImage(wxSize(10, 10), [&](wxDC& dc) {
        EXPECT_FALSE(missing.Draw(dc, wxRect(0, 0, 10, 10)));
        EXPECT_FALSE(missing.DrawTransparent(dc, 0, 0, 10, 10, wxColour(255, 0, 255)));
    });
    EXPECT_EQ(kmtest::PixelAt(image, 5, 5), *wxWHITE);
}

// A scrolling window whose content width the test sets, and whose redraws it counts instead of
// painting anything.
class WideContent : public CScroolImplWnd {
public:
    explicit WideContent(wxWindow* parent) : CScroolImplWnd(parent, wxID_ANY, wxDefaultPosition, wxSize(300, 60)) {}
    void RedrawNow() override { ++redraws; }
    int GetContentWidth() override { return width; }
    // Read through GetContentWidth; a change takes effect at the next UpdateScrollBars.
    int width = 100;
    int redraws = 0;
};

TEST(ScroolImplWnd, MirrorsTheScrollArithmeticOnItsBar)
{
    FrameOwner owner;
    auto* wnd = new WideContent(owner.frame);
    owner.frame->Show();
    // The content is 60000 pixels wider than the window, which the test expects to give a scale of
    // 2.0.
    wnd->width = wnd->GetClientSize().GetWidth() + 60000;
    wnd->UpdateScrollBars();
    EXPECT_DOUBLE_EQ(wnd->GetScale(), 2.0);
    // The toolkit's own bar must carry the range and thumb of the model the window keeps.
    EXPECT_EQ(wnd->GetScrollRange(wxHORIZONTAL), wnd->ScrollModel().Bar().max);
    EXPECT_EQ(wnd->GetScrollThumb(wxHORIZONTAL), wnd->ScrollModel().Bar().page);

    // A scroll to the end as the toolkit would send it: one redraw, an offset that times the scale
    // covers all 60000 pixels of overflow, and the bar at the model's last position.
    wxScrollWinEvent toEnd(wxEVT_SCROLLWIN_BOTTOM, 0, wxHORIZONTAL);
    toEnd.SetEventObject(wnd);
    wnd->ProcessWindowEvent(toEnd);
    EXPECT_EQ(wnd->redraws, 1);
    EXPECT_NEAR(wnd->GetScrollOffset() * wnd->GetScale(), 60000, 1e-3);
    EXPECT_EQ(wnd->GetScrollPos(wxHORIZONTAL), wnd->ScrollModel().MaxPos());

    wnd->width = 10;  // content now fits
    wnd->UpdateScrollBars();
    EXPECT_FALSE(wnd->ScrollModel().Bar().enabled);
    EXPECT_EQ(wnd->GetScrollPos(wxHORIZONTAL), 0);
}

}  // namespace
