/*
 * A fixture that starts the whole program for each test and finds the file list page's view and
 * the properties window grouped with it. Tests add files through the list's drop target, select
 * rows and read the project's input files; TearDown stops the program again. SetUp must finish
 * before any helper is used, since every helper goes through frame, view or dir.
 */
#pragma once
// The file list page inside a started program, with the properties beside it.
#include "shell/views/ClipboardPaths.h"
#include "shell/views/PathsDropTarget.h"
#include "shell/ShellTestSupport.h"
#include "wx/WxTestSupport.h"
#include "controls/grid/PropertiesCtrl.h"
#include "model/project/Project.h"
#include "platform/TextConv.h"
#include "shell/KestrelMediaApp.h"
#include "document/KestrelMediaDoc.h"
#include "shell/frame/MainFrame.h"
#include "shell/frame/PageKinds.h"
#include "shell/views/SourceTypeFileView.h"
#include "shell/views/SourceTypeFileViewProperties.h"
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <vector>
#include <wx/dnd.h>
#include <wx/listctrl.h>

namespace shelltest {

class FileViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(shelltest::StartProgram(app));
        frame = dynamic_cast<CMainFrame*>(app.GetMainFrame());
        ASSERT_NE(frame, nullptr);
        view = dynamic_cast<CSourceTypeFileView*>(frame->FindMainView(kPageFiles));
        ASSERT_NE(view, nullptr);
        const CViewGroup* group = frame->FindGroup(kPageFiles);
        // The properties window is taken as the page group's second window; the cast fails, and
        // the test stops, if that window is of another kind.
        properties = dynamic_cast<CSourceTypeFileViewProperties*>(group->pageWindows[1]);
        ASSERT_NE(properties, nullptr);
        // The folder is named after the running test, so each test writes its files apart from the
        // others.
        dir = shelltest::TestFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    void TearDown() override
    {
        shelltest::StopProgram(app);
    }
    std::vector<std::wstring> Clips(int n)
    {
        std::vector<std::wstring> paths;
        for (int i = 0; i < n; ++i) {
            const std::filesystem::path clip = dir / ("Clip" + std::to_string(i) + ".mp4");
            // Each clip holds only text, so it exists on disk but is no media.
            std::ofstream(clip) << "not really a clip";
            paths.push_back(Utf8ToWide(clip.string()));
        }
        return paths;
    }
    CFiles& Files() { return app.GetDocument()->GetProject()->InputFiles(); }
    void Drop(const std::vector<std::wstring>& paths)
    {
        // The URI list a file manager's drag hands over.
        auto* target = dynamic_cast<CPathsDropTarget*>(view->GetList()->GetDropTarget());
        ASSERT_NE(target, nullptr);
        // Hands the URI list over at point (10, 10) of the list control, as a drag from a file
        // manager would.
        EXPECT_TRUE(target->DropUriList(10, 10, UriListFromPaths(paths)));
    }
    // The new rows' files are read on a worker: the rows' marks come after.
    bool AwaitFacts() { return kmtest::PumpUntil([&] { return !view->IsReadingFacts(); }); }
    void Select(std::initializer_list<long> rows)
    {
        // Only marks the given rows selected; rows selected before stay selected.
        for (long row : rows)
            view->GetList()->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    }

    CKestrelMediaApp app;
    CMainFrame* frame = nullptr;
    CSourceTypeFileView* view = nullptr;
    CSourceTypeFileViewProperties* properties = nullptr;
    std::filesystem::path dir;
};

}  // namespace shelltest
