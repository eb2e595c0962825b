// The crop, eraser and watermark panes' toolbars are reached by Tab from the
// pane's picture and pressed by their key tips, Enter and Space, as the
// Timeline's are: the keys are pressed on the X server as the user presses
// them, and each step waits on the focus or on the pane's state. The pointer
// and the focus are moved, so this runs alone.
#include "shell/panes/EditingPageFixture.h"
#include "controls/ids/CommandIds.h"
#include "controls/toolbar/KMToolbar.h"
#include "model/edit/WatermarksObj.h"
#include "controls/draw/ThemeColours.h"
#include "controls/editors/CropEditCtrl.h"
#include "controls/timeline/TimelineCtrl.h"
#include "controls/timeline/TimelineDragModel.h"
#include "shell/panes/CropPane.h"
#include "shell/panes/TimelinePane.h"
#include "shell/panes/EraserPane.h"
#include "shell/panes/WatermarkPane.h"
#include "wx/FocusByClick.h"
#include "wx/WxTestSupport.h"
#include <cwctype>
#include <wx/uiaction.h>

namespace {

using EditPaneToolbarKeysSerialTest = EditingPageFixture;

// What a pane shows its keys on.
struct PaneKeys {
    wxWindow* picture;
    CKMToolbar* toolbar;
};

class Keyboard {
public:
    // Tab until target has the keys, at most a page's worth.
    ::testing::AssertionResult TabTo(wxWindow& target)
    {
        // Up to twelve Tabs, stopping as soon as target has the keys; each waits up to two seconds
        // for the focus to leave the window it was on, so the next Tab is not sent before the last
        // has landed. A Tab that moves nothing only uses up one try.
        for (int i = 0; i < 12 && !target.HasFocus(); ++i) {
            const wxWindow* before = wxWindow::FindFocus();
            m_sim.Char(WXK_TAB);
            kmtest::PumpUntil([&] { return wxWindow::FindFocus() != before; }, std::chrono::seconds(2));
        }
        // One more wait catches focus that reaches target after the last Tab's own wait ended.
        if (kmtest::PumpUntil([&] { return target.HasFocus(); }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "Tab never reached the toolbar";
    }
    // The key of a button's tip, as typed.
    void PressTip(const CKMToolbar& bar, int command)
    {
        // Tips are indexed by position: the tip for a command is the one at that command's index
        // in Commands().
        const std::vector<int>& commands = bar.Keys()->Commands();
        // When command is missing, the distance equals commands.size(), which the assert below
        // catches.
        const size_t i = static_cast<size_t>(std::find(commands.begin(), commands.end(), command) - commands.begin());
        // An ASSERT in a void helper ends only this helper; the failure is recorded and the test
        // goes on.
        ASSERT_LT(i, commands.size()) << command;
        // Only the tip's first character is typed, lowered: a tip starting with R sends r.
        m_sim.Char(static_cast<int>(std::towlower(static_cast<wint_t>(bar.Keys()->Tip(i)[0]))));
    }
    void Press(int key) { m_sim.Char(key); }
    // Handed out so ClickToFocus moves the real pointer through the same simulator that types.
    wxUIActionSimulator& Sim() { return m_sim; }

private:
    wxUIActionSimulator m_sim;
};

// The crop and eraser panes run through the same key steps, the rows differing only in how the
// pane is shown, where its windows are, and where its shown picture is read.
TEST_F(EditPaneToolbarKeysSerialTest, CropAndEraserShowTheOriginalOrTheResultByKeys)
{
    // Raising the frame puts it on top, so that the keys and clicks the simulator sends on the X
    // server land on it.
    ShowEditing();
    frame->Raise();
    // A pane's way to be shown, the way to find its picture and toolbar once shown, and the way to
    // read which picture it shows.
    struct Row {
        const char* name;
        int show;
        std::function<PaneKeys()> keys;
        std::function<int()> editFlag;  // 1: the original with the frame, 0: the result
    };
    const Row rows[] = {
        {"crop", KM::Cmd::ShowCropPane,
         [&] {
             // The lookups run inside lambdas so the pane is found after Run has shown it, not
             // when the table is built.
             auto* pane = view->PaneOf<CCropPane>(kCropKey);
             return PaneKeys{pane->Editor(), pane->Toolbar()};
         },
         [&] { return view->PaneOf<CCropPane>(kCropKey)->EditFlag(); }},
        {"eraser", KM::Cmd::ShowEraserPane,
         [&] {
             auto* pane = view->PaneOf<CEraserPane>(kEraserKey);
             return PaneKeys{pane->Editor(), pane->Toolbar()};
         },
         [&] { return view->PaneOf<CEraserPane>(kEraserKey)->Editor()->EraserEdit(); }},
    };
    // One simulator serves both rows and also moves the pointer for the clicks.
    Keyboard keys;
    for (const Row& row : rows) {
        // A failure is labelled with the pane's name, since both rows run the same lines.
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(Run(row.show));
        const PaneKeys pane = row.keys();
        ASSERT_NE(pane.toolbar, nullptr);
        ASSERT_NE(pane.toolbar->Keys(), nullptr) << "the toolbar has its keys";
        // A click puts the keys on the picture, so Tab starts from a known window each round.
        ASSERT_TRUE(kmtest::ClickToFocus(keys.Sim(), *pane.picture));
        // The second row's loop starts here with flag 1, so each round must leave the original
        // shown; the last tip press below does that.
        ASSERT_EQ(row.editFlag(), 1);
        ASSERT_TRUE(keys.TabTo(*pane.toolbar));
        // Once Tab has brought the keys, the toolbar shows a tip on each of its two buttons.
        EXPECT_TRUE(kmtest::PumpUntil([&] { return pane.toolbar->ShownTips().size() == 2; })) << "both buttons show tips";
        EXPECT_TRUE(kmtest::PumpUntil([&] { return pane.toolbar->FramedCommand() != 0; })) << "a button is framed";
        // The tip's key presses the button directly, wherever the frame is.
        keys.PressTip(*pane.toolbar, KM::Cmd::ShowResultPicture);
        EXPECT_TRUE(kmtest::PumpUntil([&] { return row.editFlag() == 0; })) << "the tip shows the result";
        EXPECT_TRUE(kmtest::PumpUntil([&] { return pane.toolbar->GetToolState(KM::Cmd::ShowResultPicture); }));
        // Home frames the first button, which the next check expects to be ShowSourcePicture.
        keys.Press(WXK_HOME);
        EXPECT_TRUE(kmtest::PumpUntil([&] { return pane.toolbar->FramedCommand() == KM::Cmd::ShowSourcePicture; }));
        // Enter presses the framed button, whatever state the tip key left.
        keys.Press(WXK_RETURN);
        EXPECT_TRUE(kmtest::PumpUntil([&] { return row.editFlag() == 1; })) << "Enter shows the original";
        // End frames the last button, and Space presses it; with two buttons that is
        // ShowResultPicture again.
        keys.Press(WXK_END);
        keys.Press(WXK_SPACE);
        EXPECT_TRUE(kmtest::PumpUntil([&] { return row.editFlag() == 0; })) << "Space shows the result";
        // Read without a wait: the Space press must not have moved the keys off the toolbar.
        EXPECT_TRUE(pane.toolbar->HasFocus()) << "the keys stay on the toolbar";
        keys.PressTip(*pane.toolbar, KM::Cmd::ShowSourcePicture);
        EXPECT_TRUE(kmtest::PumpUntil([&] { return row.editFlag() == 1; }));
    }
}

TEST_F(EditPaneToolbarKeysSerialTest, WatermarksAreAddedAndMovedByTheToolbarsKeys)
{
    ShowEditing();
    frame->Raise();
    ASSERT_TRUE(Run(KM::Cmd::ShowWatermarkPane));
    auto* pane = view->PaneOf<CWatermarkPane>(kWatermarkKey);
    CKMToolbar* bar = pane->Toolbar();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->Keys(), nullptr) << "the toolbar has its keys";
    // The current output's watermark list is read directly, so each press is checked by its count.
    CWatermarksObj& list = Project().GetCurrentOutput()->m_watermarks;
    Keyboard keys;
    ASSERT_TRUE(kmtest::ClickToFocus(keys.Sim(), *pane->Editor()));
    ASSERT_TRUE(keys.TabTo(*bar));
    // Tips count all the bar's commands, greyed ones included, so sizes match only when every
    // button shows one.
    ASSERT_TRUE(kmtest::PumpUntil([&] { return bar->ShownTips().size() == bar->Keys()->Commands().size(); }))
        << "every button shows its tip, those that cannot be pressed greyed";
    EXPECT_FALSE(bar->GreyedTips().empty()) << "nothing is chosen to delete or move";

    // The added watermark becomes the chosen one, which is what lets Copy, and later Delete, be
    // enabled.
    keys.PressTip(*bar, KM::Cmd::AddTextWatermark);
    EXPECT_TRUE(kmtest::PumpUntil([&] { return list.GetCount() == 1; })) << "the tip adds a text watermark";
    // The toolbar enables Copy only after the add reaches it, so the wait comes before the Copy
    // tip is typed.
    EXPECT_TRUE(kmtest::PumpUntil([&] { return bar->GetToolEnabled(KM::Cmd::EditCopy); }));
    keys.PressTip(*bar, KM::Cmd::EditCopy);
    EXPECT_TRUE(kmtest::PumpUntil([&] { return bar->GetToolEnabled(KM::Cmd::EditPaste); })) << "copied";
    keys.PressTip(*bar, KM::Cmd::EditPaste);
    // Paste adds a second watermark, so the list goes from 1 to 2.
    EXPECT_TRUE(kmtest::PumpUntil([&] { return list.GetCount() == 2; })) << "and pasted";
    EXPECT_TRUE(bar->HasFocus()) << "the keys stay on the toolbar";

    // Enter on the marked button, the mark moved there by the arrows.
    ASSERT_TRUE(kmtest::PumpUntil([&] { return bar->GetToolEnabled(KM::Cmd::DeleteWatermark); }));
    // Home puts the mark on the first button, a known start for the walk to Delete.
    keys.Press(WXK_HOME);
    const std::vector<int>& commands = bar->Keys()->Commands();
    // At most one Right per button, so a mark that never reaches Delete ends the loop instead of
    // going on forever.
    for (size_t i = 0; i < commands.size() && bar->Keys()->MarkCommand() != KM::Cmd::DeleteWatermark; ++i) {
        const int before = bar->Keys()->MarkCommand();
        keys.Press(WXK_RIGHT);
        // Each Right waits for the mark to move before the next is sent; its result is left to the
        // check after the loop.
        kmtest::PumpUntil([&] { return bar->Keys()->MarkCommand() != before; });
    }
    ASSERT_EQ(bar->Keys()->MarkCommand(), KM::Cmd::DeleteWatermark);
    // Enter on the marked Delete removes the chosen watermark, taking the count from 2 to 1.
    keys.Press(WXK_RETURN);
    EXPECT_TRUE(kmtest::PumpUntil([&] { return list.GetCount() == 1; })) << "Enter deletes the chosen watermark";
}

// A picture, the crop editor and the ruler draw themselves: while one has
// the keys its edge carries a mark that stands out at 3:1 from what is
// drawn there without it.
TEST_F(EditPaneToolbarKeysSerialTest, APictureOrTheRulerWithTheKeysShowsAMark)
{
    ShowEditing();
    frame->Raise();
    struct Row {
        const char* name;
        int show;
        std::function<wxWindow*()> window;
        std::function<wxPoint(const wxSize&)> edge;  // a point of the mark
    };
    // The mark's point is on the window's left edge, a third of the way down: a client height of
    // 300 gives (0, 100).
    const auto leftEdge = [](const wxSize& size) { return wxPoint(0, size.y / 3); };
    const Row rows[] = {
        {"the Timeline's picture", KM::Cmd::ShowTimelinePane,
         [&] { return view->PaneOf<CTimelinePane>(kTimelineKey)->Preview(); }, leftEdge},
        {"the Timeline's ruler", KM::Cmd::ShowTimelinePane,
         [&] { return view->PaneOf<CTimelinePane>(kTimelineKey)->Ruler(); },
         [](const wxSize&) { return wxPoint(1, CTimelineDragModel::kCaptionHeight + 30); }},
        {"the crop editor", KM::Cmd::ShowCropPane, [&] { return view->PaneOf<CCropPane>(kCropKey)->Editor(); }, leftEdge},
    };
    // The first row's click and the later ones reuse one simulator, the same as the other tests.
    Keyboard keys;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(Run(row.show));
        // The window is looked up after Run shows the pane, as the lambdas in rows do.
        wxWindow& window = *row.window();
        // Painting to an image before the window is on screen would not show what the user sees.
        ASSERT_TRUE(kmtest::PumpUntil([&] { return window.IsShownOnScreen(); }));
        ASSERT_TRUE(kmtest::ClickToFocus(keys.Sim(), window));
        // The point is taken from the client size at this moment, before either picture is
        // painted.
        const wxPoint at = row.edge(window.GetClientSize());
        // The first picture is taken while the window holds the keys, so it carries the mark.
        const wxColour marked = kmtest::PixelAt(kmtest::PaintToImage(window), at.x, at.y);
        keys.Press(WXK_TAB);
        // Focus must have left before the second picture, or both would carry the mark.
        ASSERT_TRUE(kmtest::PumpUntil([&] { return !window.HasFocus(); }));
        const wxColour plain = kmtest::PixelAt(kmtest::PaintToImage(window), at.x, at.y);
        // The mark's colour is compared with the colour drawn there without it, by contrast ratio,
        // not by equality.
        EXPECT_GE(KM::Theme::ContrastRatio(marked, plain), KM::Theme::kIconContrast)
            << marked.GetAsString(wxC2S_HTML_SYNTAX) << " over " << plain.GetAsString(wxC2S_HTML_SYNTAX);
    }
}

}  // namespace
