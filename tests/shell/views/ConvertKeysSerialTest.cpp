// A run is started, paused, resumed and stopped with keys alone, pressed on
// the X server as the user presses them: Alt with the Conversion tab's key
// tip, then the button's tip. The pointer is moved, so this runs alone.
#include "shell/frame/WindowPlacementSupport.h"
#include "shell/ShellTestSupport.h"
#include "controls/ids/CommandIds.h"
#include "document/KestrelMediaDoc.h"
#include "model/job/RunManager.h"
#include "shell/KestrelMediaApp.h"
#include "shell/frame/KMRibbonBar.h"
#include "shell/frame/PageKinds.h"
#include "shell/frame/RibbonKeyboard.h"
#include "shell/views/SourceTypeFileView.h"
#include "wx/FocusByClick.h"
#include "wx/WxTestSupport.h"
#include <gtest/gtest.h>
#include <wx/listctrl.h>
#include <wx/uiaction.h>

namespace {

using ConvertKeysSerialTest = windowtest::OwnSettingsTest;

// The key tip of a command's button on a tab, empty when the tab lacks it.
std::wstring ItemTip(const CRibbonKeys& keys, size_t tab, int command)
{
    // Looks for the first item on the tab whose command matches and turns its index into a tip;
    // at() throws if the tab index is past the last tab.
    const std::vector<RibbonKeyItem>& items = keys.Tabs().at(tab).items;
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].command == command)
            return keys.ItemTip(tab, i);
    return {};
}

TEST_F(ConvertKeysSerialTest, StartPauseResumeAndStopAreReachedWithKeysAlone)
{
    windowtest::WithProgram([&](CMainFrame& frame) {
        CKestrelMediaDoc& doc = *CKestrelMediaApp::Get()->GetDocument();
        ASSERT_FALSE(shelltest::AddClipToConvert(*doc.GetProject(), shelltest::TestFolder("ConvertKeys")).empty());
        shelltest::FakeRunnerScope runner;
        auto* files = dynamic_cast<CSourceTypeFileView*>(frame.FindMainView(kPageFiles));
        ASSERT_NE(files, nullptr);
        const CRibbonKeyboard* keyboard = frame.GetRibbonKeyboard();
        ASSERT_NE(keyboard, nullptr);
        wxUIActionSimulator sim;
        wxListCtrl* list = files->GetList();
        // A real click puts the keyboard focus on the file list, so the simulated key presses go
        // to this window rather than wherever the focus happened to be.
        ASSERT_TRUE(kmtest::ClickToFocus(sim, *list));

        // The Conversion tab's place on the ribbon; it is negative when the category is not on the
        // ribbon.
        const int tab = frame.GetRibbon()->GetPageNumber(frame.GetCategory(kCategoryConversion));
        ASSERT_GE(tab, 0);
        const std::wstring tabTip = keyboard->Keys().TabTip(static_cast<size_t>(tab));
        // The steps build on each other: idle to running, running to paused, paused back to
        // running with the same Start command, then running to idle.
        const struct {
            const char* what;
            int command;
            DWORD state;
        } steps[] = {
            {"Start", KM::Cmd::ConversionStart, CRunManager::kRunning},
            {"Pause", KM::Cmd::ConversionPause, CRunManager::kPaused},
            {"Start again resumes", KM::Cmd::ConversionStart, CRunManager::kRunning},
            {"Stop", KM::Cmd::ConversionStop, CRunManager::kIdle},
        };
        for (const auto& s : steps) {
            SCOPED_TRACE(s.what);
            const std::wstring tip = ItemTip(keyboard->Keys(), static_cast<size_t>(tab), s.command);
            // Only the tip's first character is typed, so a tip of any other length would press
            // the wrong key or none.
            ASSERT_EQ(tip.size(), 1u) << "the button has a key tip";
            sim.Char(static_cast<int>(tabTip[0]), wxMOD_ALT);
            // The button's tip is typed only once the ribbon is in item mode, so the second key is
            // read as a button tip and not as another tab tip.
            ASSERT_TRUE(kmtest::PumpUntil([&] { return keyboard->Keys().GetMode() == CRibbonKeys::Mode::Items; }));
            sim.Char(static_cast<int>(tip[0]));
            EXPECT_TRUE(kmtest::PumpUntil([&] { return doc.GetRunState() == s.state; }));
            // The ribbon's keys must be off again before the next step, whose Alt press has to
            // start from the beginning.
            EXPECT_TRUE(kmtest::PumpUntil([&] { return keyboard->Keys().GetMode() == CRibbonKeys::Mode::Off; }));
        }
    });
}

}  // namespace
