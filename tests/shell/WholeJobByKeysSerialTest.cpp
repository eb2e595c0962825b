// The whole job by keys alone, pressed on the X server as the user presses
// them, in a program with empty settings: paste a clip's path, choose
// "Phone HD 720p" in the profile list, set a trim on the Timeline with the
// ruler's keys and the range buttons' key tips, type a value into the
// settings grid, Start, then after a tab is clicked stop the run by keys.
// Every step waits on the focus or on the document, never on time. The
// pointer and the focus are moved, so this runs alone.
#include "shell/frame/WindowPlacementSupport.h"
#include "shell/ShellTestSupport.h"
#include "controls/grid/PropertiesEditCtrl.h"
#include "controls/ids/CommandIds.h"
#include "controls/profile/ProfileListControl.h"
#include "controls/timeline/TimelineCtrl.h"
#include "controls/toolbar/KMToolbar.h"
#include "document/KestrelMediaDoc.h"
#include "fixtures/MediaFixtures.h"
#include "model/job/RunManager.h"
#include "model/project/Project.h"
#include "model/source/KMFile.h"
#include "platform/PathText.h"
#include "shell/KestrelMediaApp.h"
#include "shell/frame/KMRibbonBar.h"
#include "shell/frame/PageKinds.h"
#include "shell/frame/RibbonKeyboard.h"
#include "shell/panes/TimelinePane.h"
#include "shell/views/EditingView.h"
#include "shell/views/OutputView.h"
#include "shell/views/SourceTypeFileView.h"
#include "wx/WxTestSupport.h"
#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/listctrl.h>
#include <wx/propgrid/propgrid.h>
#include <wx/uiaction.h>

// Its own namespace: the suite's files are compiled together.
namespace wholejobkeys {

using WholeJobByKeysSerialTest = windowtest::OwnSettingsTest;
constexpr int64_t kSecond = 10'000'000;

bool EndsWith(const std::wstring& s, const std::wstring& end)
{
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

class Keys {
public:
    explicit Keys(CMainFrame& frame) : m_frame(frame), m_keyboard(*frame.GetRibbonKeyboard()) {}

    // Alt with the tab's key tip shows the tab; Escape twice leaves the ribbon
    // and the page shown has the keys.
    ::testing::AssertionResult ShowTab(int category)
    {
        const int tab = m_frame.GetRibbon()->GetPageNumber(m_frame.GetCategory(category));
        if (tab < 0)
            return ::testing::AssertionFailure() << "no such tab";
        m_sim.Char(static_cast<int>(m_keyboard.Keys().TabTip(static_cast<size_t>(tab))[0]), wxMOD_ALT);
        if (!kmtest::PumpUntil([&] { return m_frame.ActiveCategoryPosition() == category; }))
            return ::testing::AssertionFailure() << "the tab is not shown";
        m_sim.Char(WXK_ESCAPE);
        m_sim.Char(WXK_ESCAPE);
        if (!kmtest::PumpUntil([&] { return m_keyboard.Keys().GetMode() == CRibbonKeys::Mode::Off && OnShownPage(); }))
            return ::testing::AssertionFailure() << "the page shown did not take the keys back";
        return ::testing::AssertionSuccess();
    }
    // Alt with the Conversion tab's tip, then the tip of the item of command.
    void PressConversionItem(int command)
    {
        const int tab = m_frame.GetRibbon()->GetPageNumber(m_frame.GetCategory(kCategoryConversion));
        ASSERT_GE(tab, 0);
        const RibbonKeyTab& keys = m_keyboard.Keys().Tabs().at(static_cast<size_t>(tab));
        std::wstring tip;
        for (size_t i = 0; i < keys.items.size(); ++i)
            if (keys.items[i].command == command)
                tip = m_keyboard.Keys().ItemTip(static_cast<size_t>(tab), i);
        ASSERT_EQ(tip.size(), 1u) << command;
        m_sim.Char(static_cast<int>(m_keyboard.Keys().TabTip(static_cast<size_t>(tab))[0]), wxMOD_ALT);
        ASSERT_TRUE(kmtest::PumpUntil([&] { return m_keyboard.Keys().GetMode() == CRibbonKeys::Mode::Items; }));
        m_sim.Char(static_cast<int>(std::towlower(static_cast<wint_t>(tip[0]))));
    }
    // Tab (or Shift+Tab) until target has the keys, at most a page's worth.
    ::testing::AssertionResult TabTo(wxWindow& target, bool forward = true)
    {
        for (int i = 0; i < 16 && !target.HasFocus(); ++i) {
            const wxWindow* before = wxWindow::FindFocus();
            m_sim.Char(WXK_TAB, forward ? wxMOD_NONE : wxMOD_SHIFT);
            kmtest::PumpUntil([&] { return wxWindow::FindFocus() != before; });
        }
        return kmtest::PumpUntil([&] { return target.HasFocus(); }) ? ::testing::AssertionSuccess()
                                                                   : ::testing::AssertionFailure() << "Tab never got there";
    }
    void Press(int key, int modifiers = wxMOD_NONE) { m_sim.Char(key, modifiers); }
    bool OnShownPage() const
    {
        wxWindow* focus = wxWindow::FindFocus();
        wxWindow* page = m_frame.GetActiveView();
        return focus && page && focus->IsShownOnScreen() && (focus == page || page->IsDescendant(focus));
    }
    wxUIActionSimulator& Sim() { return m_sim; }

private:
    CMainFrame& m_frame;
    const CRibbonKeyboard& m_keyboard;
    wxUIActionSimulator m_sim;
};

TEST_F(WholeJobByKeysSerialTest, PasteChooseTrimSetStartAndStopWithKeysAlone)
{
    const auto folder = shelltest::TestFolder("WholeJobByKeys");
    fixtures::ClipDesc desc;
    desc.fpsNum = 50;  // a frame is 20 ms
    desc.seconds = 4.0;
    const auto clip = fixtures::WriteClip(folder / "clip.mp4", desc);
    ASSERT_FALSE(clip.empty());
    windowtest::WithProgram([&](CMainFrame& frame) {
        CKestrelMediaDoc& doc = *CKestrelMediaApp::Get()->GetDocument();
        struct Unmodified {  // the window closes without the question, whatever failed
            CKestrelMediaDoc& doc;
            ~Unmodified() { doc.SetModifiedFlag(false); }
        } unmodified{doc};
        shelltest::FakeRunnerScope runner;
        CProject& project = *doc.GetProject();
        auto* files = dynamic_cast<CSourceTypeFileView*>(frame.FindMainView(kPageFiles));
        auto* output = dynamic_cast<COutputView*>(frame.FindMainView(kPageOutput));
        auto* editing = dynamic_cast<CEditingView*>(frame.FindMainView(kPageEditing));
        ASSERT_TRUE(files && output && editing);
        Keys keys(frame);
        // With no window manager the keys go to the window under the pointer.
        const wxRect over = frame.GetScreenRect();
        keys.Sim().MouseMove(over.x + over.width / 2, over.y + over.height / 2);

        // Paste: the file list has the keys from the start.
        ASSERT_TRUE(kmtest::PumpUntil([&] { return files->GetList()->HasFocus(); })) << "the file list has the keys";
        {
            wxClipboardLocker lock;
            ASSERT_TRUE(!!lock);
            ASSERT_TRUE(wxTheClipboard->SetData(new wxTextDataObject(wxString(WideFromPath(clip)))));
        }
        ASSERT_TRUE(kmtest::PumpUntil([] { return !CSourceTypeFileView::ClipboardFiles().empty(); }));
        keys.Press('v', wxMOD_CONTROL);
        ASSERT_TRUE(kmtest::PumpUntil([&] { return project.InputFiles().GetCount() == 1; })) << "Ctrl+V adds the clip";
        CKMFile* file = project.InputFiles().GetAt(0);
        ASSERT_TRUE(kmtest::PumpUntil([&] { return file->m_hasVideo && file->m_duration > 3 * kSecond; }))
            << "the clip is read";

        // The profile list, reached by Tab on the Output page.
        ASSERT_TRUE(keys.ShowTab(kCategoryOutput));
        CProfileListControl& list = *output->GetProfileList();
        ASSERT_TRUE(keys.TabTo(list));
        keys.Press(WXK_HOME);
        const std::wstring wanted = L"Phone HD 720p.vlprofile";
        auto chosen = [&] {
            return project.GetActiveOutput() && EndsWith(project.GetActiveOutput()->profile_name, wanted);
        };
        for (size_t press = 0; press < list.GetItemCount() && !chosen(); ++press) {
            const int before = list.GetSelection();
            keys.Press(WXK_DOWN);
            if (!kmtest::PumpUntil([&] { return list.GetSelection() != before; }))
                break;
        }
        ASSERT_TRUE(chosen()) << "Phone HD 720p is chosen";

        // A value typed into the settings grid: its row chosen with the
        // arrows, typed, Enter. A shipped profile leaves the output's name to
        // the user.
        CPropertiesEditCtrl& grid = *output->GetGrid();
        ASSERT_TRUE(keys.TabTo(grid));
        auto onName = [&] { return grid.GetSelection() && grid.GetSelection()->GetLabel() == "File name"; };
        for (int press = 0; press < 40 && !onName(); ++press) {
            const wxPGProperty* before = grid.GetSelection();
            keys.Press(WXK_DOWN);
            if (!kmtest::PumpUntil([&] { return grid.GetSelection() != before; }))
                break;
        }
        ASSERT_TRUE(onName()) << "Down reaches the output's file name";
        wxPGProperty* row = grid.GetSelection();
        for (const char c : std::string("trimmed"))
            keys.Press(c);
        keys.Press(WXK_RETURN);
        EXPECT_TRUE(kmtest::PumpUntil([&] { return row->GetValueAsString() == "trimmed"; }))
            << "the typed name is kept: " << row->GetValueAsString();
        EXPECT_TRUE(kmtest::PumpUntil([&] { return grid.HasFocus(); })) << "and the grid has the keys again";

        // The trim on the Timeline: the ruler's keys move the play position,
        // the range buttons' key tips set the range's start and end there.
        ASSERT_TRUE(keys.ShowTab(kCategoryEditing));
        ASSERT_TRUE(kmtest::PumpUntil([&] { return doc.GetCurrentFile() == file; }));
        auto* timeline = dynamic_cast<CTimelinePane*>(editing->ActivePane());
        ASSERT_NE(timeline, nullptr) << "the Timeline shows first";
        CTimelineCtrl& ruler = *timeline->Ruler();
        CKMToolbar& buttons = *timeline->LowerToolbar();
        ASSERT_TRUE(kmtest::PumpUntil([&] { return ruler.GetItem() == file; }));
        ASSERT_TRUE(keys.TabTo(ruler));
        keys.Press(WXK_HOME);
        ASSERT_TRUE(kmtest::PumpUntil([&] { return file->m_resumePosition == 0; }));
        keys.Press(WXK_RIGHT, wxMOD_SHIFT);
        for (int i = 0; i < 5; ++i)
            keys.Press(WXK_RIGHT);
        const int64_t start = kSecond + 5 * kSecond / 50;
        ASSERT_TRUE(kmtest::PumpUntil([&] { return file->m_resumePosition == start; }))
            << "a second and five frames of the clip's own rate: " << file->m_resumePosition;
        ASSERT_TRUE(kmtest::PumpUntil([&] { return file->m_currentPosition == start; })) << "the player stands there";
        ASSERT_TRUE(keys.TabTo(buttons));
        ASSERT_TRUE(kmtest::PumpUntil([&] { return !buttons.ShownTips().empty(); })) << "the buttons show their tips";
        const std::vector<int>& commands = buttons.Keys()->Commands();
        auto tipOf = [&](int command) {
            const size_t i = static_cast<size_t>(std::find(commands.begin(), commands.end(), command) - commands.begin());
            return i < commands.size() ? static_cast<int>(std::towlower(static_cast<wint_t>(buttons.Keys()->Tip(i)[0]))) : 0;
        };
        ASSERT_TRUE(kmtest::PumpUntil([&] { return buttons.GetToolEnabled(KM::Cmd::SetRangeStart); }));
        keys.Press(tipOf(KM::Cmd::SetRangeStart));
        EXPECT_TRUE(kmtest::PumpUntil([&] { return file->GetStartTime() == start; })) << "the range starts there";
        ASSERT_TRUE(keys.TabTo(ruler, false));
        keys.Press(WXK_RIGHT, wxMOD_SHIFT);
        const int64_t end = start + kSecond;
        ASSERT_TRUE(kmtest::PumpUntil([&] { return file->m_currentPosition == end; }));
        ASSERT_TRUE(keys.TabTo(buttons));
        ASSERT_TRUE(kmtest::PumpUntil([&] { return buttons.GetToolEnabled(KM::Cmd::SetRangeEnd); }));
        keys.Press(tipOf(KM::Cmd::SetRangeEnd));
        EXPECT_TRUE(kmtest::PumpUntil([&] { return file->GetEndTime() == end; })) << "and ends a second later";
        EXPECT_TRUE(kmtest::SaveWindowPng(frame, "whole-job-trim-by-keys"));

        // Start by the Conversion tab's key tips.
        keys.PressConversionItem(KM::Cmd::ConversionStart);
        ASSERT_TRUE(kmtest::PumpUntil([&] { return doc.GetRunState() == CRunManager::kRunning; })) << "the run starts";

        // A tab clicked with the mouse, then Stop by keys.
        CKMRibbonBar& ribbon = *frame.GetRibbon();
        wxRect tab;
        for (size_t i = 0; i < ribbon.GetPageCount(); ++i)
            if (ribbon.GetPage(i) == frame.GetCategory(kCategorySource))
                tab = ribbon.TabRect(i);
        ASSERT_FALSE(tab.IsEmpty());
        keys.Sim().MouseMove(ribbon.ClientToScreen(wxPoint(tab.x + tab.width / 2, tab.y + tab.height / 2)));
        kmtest::PumpFor(std::chrono::milliseconds(30));  // the X server settles the pointer
        keys.Sim().MouseClick();
        ASSERT_TRUE(kmtest::PumpUntil([&] { return frame.ActiveCategoryPosition() == kCategorySource; }));
        ASSERT_TRUE(kmtest::PumpUntil([&] { return keys.OnShownPage(); })) << "the clicked tab's page has the keys";
        keys.PressConversionItem(KM::Cmd::ConversionStop);
        EXPECT_TRUE(kmtest::PumpUntil([&] { return doc.GetRunState() == CRunManager::kIdle; })) << "the run stops";
    });
}

}  // namespace wholejobkeys
