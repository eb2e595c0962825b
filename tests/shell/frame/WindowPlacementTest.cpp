// The window comes back as it was left, at its size fitted to the screen,
// and the source pages' panes at their shares of the window, never below a
// usable size, however slowly the window is resized. Each test keeps its
// values in a settings file of its own.
#include "shell/frame/WindowPlacementSupport.h"
#include "controls/ids/CommandIds.h"
#include "platform/Settings.h"
#include "wx/WxTestSupport.h"
#include "document/KestrelMediaDoc.h"
#include "shell/KMSplitterWnd.h"
#include "shell/KestrelMediaApp.h"
#include "shell/frame/PageKinds.h"
#include "shell/views/SourceTypeFolderViewFiles.h"
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/display.h>

namespace {

using windowtest::Resize;
using windowtest::WithProgram;
using WindowPlacementTest = windowtest::OwnSettingsTest;

struct Panes {
    CKMSplitterWnd* outer = nullptr;  // the list column | the preview and properties
    CKMSplitterWnd* inner = nullptr;  // the preview over the properties
    double Column() const { return static_cast<double>(outer->GetSashPosition()) / outer->GetClientSize().x; }
    double Row() const { return static_cast<double>(inner->GetSashPosition()) / inner->GetClientSize().y; }
    wxSize Preview() const { return inner->GetWindow1()->GetSize(); }
};

Panes FilePagePanes(CMainFrame& frame)
{
    const CViewGroup* group = frame.FindGroup(kPageFiles);
    if (!group || group->layoutWindows.size() < 2)
        return {};
    return {dynamic_cast<CKMSplitterWnd*>(group->layoutWindows[0]),
            dynamic_cast<CKMSplitterWnd*>(group->layoutWindows[1])};
}

// A drag of the sash ends as the splitter's own mouse handling ends it.
void DragSash(CKMSplitterWnd& splitter, int position)
{
    splitter.SetSashPosition(position);  // kept within the panes' least sizes
    wxSplitterEvent moved(wxEVT_SPLITTER_SASH_POS_CHANGED, &splitter);
    moved.SetSashPosition(splitter.GetSashPosition());
    splitter.ProcessWindowEvent(moved);
}

TEST_F(WindowPlacementTest, PanesKeepTheirSharesThroughASlowResizeAndARestartAtAnotherSize)
{
    double column = 0.0, row = 0.0;
    WithProgram([&](CMainFrame& frame) {
        ASSERT_TRUE(Resize(frame, wxSize(800, 600)));
        Panes panes = FilePagePanes(frame);
        ASSERT_NE(panes.outer, nullptr);
        DragSash(*panes.outer, panes.outer->GetClientSize().x / 2);
        DragSash(*panes.inner, panes.inner->GetClientSize().y / 4);
        column = panes.Column();
        row = panes.Row();
        // A slow drag-resize: one pixel a step.
        for (int step = 1; step <= 60; ++step)
            ASSERT_TRUE(Resize(frame, wxSize(800 + step, 600 + step)));
        EXPECT_NEAR(panes.Column(), column, 1.0 / panes.outer->GetClientSize().x);
        EXPECT_NEAR(panes.Row(), row, 1.0 / panes.inner->GetClientSize().y);
    });
    WithProgram([&](CMainFrame& frame) {
        EXPECT_EQ(frame.GetSize(), wxSize(860, 660)) << "the size the window was closed at";
        ASSERT_TRUE(Resize(frame, wxSize(1200, 900)));
        const Panes panes = FilePagePanes(frame);
        ASSERT_NE(panes.outer, nullptr);
        EXPECT_NEAR(panes.Column(), column, 1.0 / panes.outer->GetClientSize().x);
        EXPECT_NEAR(panes.Row(), row, 1.0 / panes.inner->GetClientSize().y);
    });
}

TEST_F(WindowPlacementTest, NoPaneIsSqueezedBelowAUsablePreview)
{
    WithProgram([&](CMainFrame& frame) {
        Panes panes = FilePagePanes(frame);
        ASSERT_NE(panes.outer, nullptr);
        // Dragged as far as the sashes go: the preview keeps its least size.
        DragSash(*panes.outer, panes.outer->GetClientSize().x);
        DragSash(*panes.inner, 0);
        kmtest::PumpFor(std::chrono::milliseconds(50));
        EXPECT_GE(panes.Preview().x, 160);
        EXPECT_GE(panes.Preview().y, 120);
        ASSERT_TRUE(Resize(frame, wxSize(1000, 760)));
        EXPECT_GE(panes.Preview().x, 160);
        EXPECT_GE(panes.Preview().y, 120);
    });
}

// The views remember their pixel sizes; a list 640 pixels wide in a window
// closed maximised once left the preview 60 pixels of a 700-pixel window.
TEST_F(WindowPlacementTest, PixelSizesLeftByALargerWindowDoNotSqueezeThePreview)
{
    CSettingsStore::Instance().SetInt(L"Workspace", L"SourceTypeFile_x", 640);
    CSettingsStore::Instance().SetInt(L"Workspace", L"SourceTypeFilePreview_y", 700);
    CSettingsStore::Instance().SetInt(L"Workspace", L"SourceTypeFileProperties_y", 200);
    WithProgram([&](CMainFrame& frame) {
        ASSERT_TRUE(Resize(frame, wxSize(700, 525)));
        const Panes panes = FilePagePanes(frame);
        ASSERT_NE(panes.outer, nullptr);
        EXPECT_NEAR(panes.Column(), 0.4, 0.01);
        EXPECT_GE(panes.Preview().x, 160);
        EXPECT_GE(panes.Preview().y, 120);
        EXPECT_GE(panes.inner->GetWindow2()->GetSize().y, 120) << "the properties keep a usable height too";
    });
}

wxRect WorkArea(const wxWindow& w)
{
    const int display = wxDisplay::GetFromWindow(&w);
    return wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
}

// Stored on a 3840x2160 screen, nothing stored yet, a size of 0, a 2x1
// sliver: the window opens inside the work area, centred, at a usable size.
TEST_F(WindowPlacementTest, TheWindowOpensCentredInsideTheWorkAreaWhateverSizeWasStored)
{
    struct Case {
        const char* what;
        int width, height;  // -1: nothing stored
    } cases[] = {{"stored on a larger screen", 3800, 2100}, {"nothing stored", -1, -1}, {"a size of 0", 0, 0},
                 {"a sliver", 2, 1}, {"a size below zero", -4, 300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CSettingsStore& store = CSettingsStore::Instance();
        store.Remove(L"Workspace", L"client_x");
        store.Remove(L"Workspace", L"client_y");
        if (c.width != -1) {
            store.SetInt(L"Workspace", L"client_x", c.width);
            store.SetInt(L"Workspace", L"client_y", c.height);
        }
        WithProgram([&](CMainFrame& frame) {
            const wxRect area = WorkArea(frame);
            const wxRect window = frame.GetScreenRect();
            EXPECT_TRUE(area.Contains(window)) << "window " << window.x << "," << window.y << " " << window.width << "x"
                                               << window.height << " in " << area.width << "x" << area.height;
            EXPECT_GE(window.width, frame.GetMinSize().x);
            EXPECT_GE(window.height, frame.GetMinSize().y);
            EXPECT_NEAR(window.x + window.width / 2, area.x + area.width / 2, 2) << "centred across";
            EXPECT_NEAR(window.y + window.height / 2, area.y + area.height / 2, 2) << "centred down";
        });
        // A sliver is not stored again as the window closes.
        EXPECT_GE(store.GetInt(L"Workspace", L"client_x", -1), 0);
        EXPECT_NE(store.GetInt(L"Workspace", L"client_x", -1), 2);
    }
}

// At its least size the window still shows the Folder page's folder box,
// mask box and subfolder box whole; made smaller, it keeps its least size.
TEST_F(WindowPlacementTest, AtItsLeastSizeTheFolderPageShowsAllItsTools)
{
    WithProgram([&](CMainFrame& frame) {
        const wxSize least = frame.GetMinSize();
        ASSERT_GT(least.x, 0) << "the window has a least size";
        ASSERT_GT(least.y, 0);
        frame.SetSize(wxSize(520, 400));
        ASSERT_TRUE(kmtest::PumpUntil([&] { return frame.GetSize() == least; }))
            << frame.GetSize().x << "x" << frame.GetSize().y << " for a least size of " << least.x << "x" << least.y;
        {
            kmtest::ModalHook hook;  // the folder chooser the page opens with, cancelled
            ASSERT_TRUE(frame.DispatchCommand(KM::Cmd::SourceFolder));
        }
        auto* view = dynamic_cast<CSourceTypeFolderViewFiles*>(frame.FindMainView(kPageFolder));
        ASSERT_NE(view, nullptr);
        wxComboBox* mask = view->GetMaskCombo();
        ASSERT_TRUE(kmtest::PumpUntil([&] { return mask->IsShownOnScreen(); }));
        kmtest::PumpFor(std::chrono::milliseconds(50));
        wxCheckBox* subfolders = nullptr;
        for (wxWindow* child : mask->GetParent()->GetChildren())
            if (auto* box = dynamic_cast<wxCheckBox*>(child))
                subfolders = box;
        ASSERT_NE(subfolders, nullptr);
        const wxRect page = view->GetScreenRect();
        const wxRect client = frame.GetClientArea()->GetScreenRect();
        EXPECT_TRUE(client.Contains(page)) << "the page inside the window";
        for (wxWindow* tool : {static_cast<wxWindow*>(view->GetPathCombo()), static_cast<wxWindow*>(mask),
                               static_cast<wxWindow*>(subfolders)}) {
            const wxRect r = tool->GetScreenRect();
            EXPECT_TRUE(tool->IsShownOnScreen() && page.Contains(r))
                << tool->GetClassInfo()->GetClassName() << " at " << r.x - page.x << ".." << r.GetRight() - page.x
                << " of a page " << page.width << " wide";
        }
        // Another source type is a change to the project; it is not the point here.
        CKestrelMediaApp::Get()->GetDocument()->SetModifiedFlag(false);
    });
}

}  // namespace
