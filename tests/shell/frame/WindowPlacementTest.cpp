// The window comes back as it was left: maximised or at its size, and the
// source pages' panes at their shares of the window, never below a usable
// size, however slowly the window is resized.
#include "shell/ShellTestSupport.h"
#include "wx/WxTestSupport.h"
#include "platform/Settings.h"
#include "shell/KMSplitterWnd.h"
#include "shell/KestrelMediaApp.h"
#include "shell/frame/MainFrame.h"
#include "shell/frame/PageKinds.h"
#include <gtest/gtest.h>

namespace {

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

bool Resize(CMainFrame& frame, wxSize size)
{
    frame.SetSize(size);
    return kmtest::PumpUntil([&] { return frame.GetSize() == size; });
}

// A drag of the sash ends as the splitter's own mouse handling ends it.
void DragSash(CKMSplitterWnd& splitter, int position)
{
    splitter.SetSashPosition(position);  // kept within the panes' least sizes
    wxSplitterEvent moved(wxEVT_SPLITTER_SASH_POS_CHANGED, &splitter);
    moved.SetSashPosition(splitter.GetSashPosition());
    splitter.ProcessWindowEvent(moved);
}

// Starts the program, runs body with its frame, and closes the window as the
// user does.
void WithProgram(const std::function<void(CMainFrame&)>& body)
{
    CKestrelMediaApp app;
    ASSERT_TRUE(shelltest::StartProgram(app));
    auto* frame = dynamic_cast<CMainFrame*>(app.GetMainFrame());
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(kmtest::PumpUntil([&] { return frame->IsShownOnScreen(); }));
    kmtest::PumpFor(std::chrono::milliseconds(50));
    body(*frame);
    if (app.GetMainFrame()) {
        EXPECT_TRUE(frame->Close(false));
        EXPECT_TRUE(kmtest::PumpUntil([&] { return app.GetMainFrame() == nullptr; }));
    }
    shelltest::StopProgram(app);
}

TEST(WindowPlacement, PanesKeepTheirSharesThroughASlowResizeAndARestartAtAnotherSize)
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

TEST(WindowPlacement, NoPaneIsSqueezedBelowAUsablePreview)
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
TEST(WindowPlacement, PixelSizesLeftByALargerWindowDoNotSqueezeThePreview)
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

TEST(WindowPlacement, AWindowClosedMaximisedComesBackMaximisedAndKeepsItsOtherSize)
{
    CSettingsStore& store = CSettingsStore::Instance();
    store.SetInt(L"Workspace", L"client_x", 900);
    store.SetInt(L"Workspace", L"client_y", 650);
    store.SetInt(L"Workspace", L"Maximized", 1);
    WithProgram([&](CMainFrame& frame) { EXPECT_TRUE(frame.IsMaximized()); });
    EXPECT_EQ(store.GetInt(L"Workspace", L"Maximized", -1), 1);
    EXPECT_EQ(store.GetInt(L"Workspace", L"client_x", -1), 900) << "the size for a restore is kept";
    EXPECT_EQ(store.GetInt(L"Workspace", L"client_y", -1), 650);

    store.SetInt(L"Workspace", L"Maximized", 0);
    WithProgram([&](CMainFrame& frame) {
        EXPECT_FALSE(frame.IsMaximized());
        EXPECT_EQ(frame.GetSize(), wxSize(900, 650));
    });
    EXPECT_EQ(store.GetInt(L"Workspace", L"Maximized", -1), 0);
}

}  // namespace
