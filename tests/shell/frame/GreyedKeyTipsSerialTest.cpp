// While the ribbon's key tips are up, an item that cannot be pressed now
// keeps its tip, greyed, so the user sees the key is there; its key does
// nothing. Keys pressed on the X server as the user presses them, in a
// program with empty settings. The pointer is moved, so this runs alone.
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
#include <algorithm>
#include <cwctype>
#include <gtest/gtest.h>
#include <wx/listctrl.h>
#include <wx/uiaction.h>

namespace {

using GreyedKeyTipsSerialTest = windowtest::OwnSettingsTest;

// Compares each tip in full, so a one-letter tip matches only an entry that is that same letter
// alone; the wide string is turned into a wxString for the comparison.
bool Holds(const std::vector<wxString>& tips, const std::wstring& tip)
{
    return std::find(tips.begin(), tips.end(), wxString(tip)) != tips.end();
}

TEST_F(GreyedKeyTipsSerialTest, AnItemThatCannotBePressedKeepsItsTipGreyed)
{
    // WithProgram runs this body with the program's frame; a failed ASSERT here ends only this
    // lambda.
    windowtest::WithProgram([&](CMainFrame& frame) {
        auto* files = dynamic_cast<CSourceTypeFileView*>(frame.FindMainView(kPageFiles));
        ASSERT_NE(files, nullptr);
        const CRibbonKeyboard& keyboard = *frame.GetRibbonKeyboard();
        const CRibbonKeys& keys = keyboard.Keys();
        CKestrelMediaDoc& doc = *CKestrelMediaApp::Get()->GetDocument();
        wxUIActionSimulator sim;
        // A click puts the focus on the file list, so the Alt key below is pressed from a page, as
        // it would be for the user.
        ASSERT_TRUE(kmtest::ClickToFocus(sim, *files->GetList()));

        // The ribbon's page number of the Conversion tab is also the index into the key tabs; it
        // is checked before the cast, as -1 turned into size_t would make at() throw.
        const int tab = frame.GetRibbon()->GetPageNumber(frame.GetCategory(kCategoryConversion));
        ASSERT_GE(tab, 0);
        std::wstring stop, pause;
        const RibbonKeyTab& items = keys.Tabs().at(static_cast<size_t>(tab));
        for (size_t i = 0; i < items.items.size(); ++i) {
            if (items.items[i].command == KM::Cmd::ConversionStop)
                stop = keys.ItemTip(static_cast<size_t>(tab), i);
            if (items.items[i].command == KM::Cmd::ConversionPause)
                pause = keys.ItemTip(static_cast<size_t>(tab), i);
        }
        // Stop and Pause must each have been found on the tab and carry a single letter, since one
        // key press below has to reach each.
        ASSERT_EQ(stop.size(), 1u);
        ASSERT_EQ(pause.size(), 1u);

        // Alt with the tab's own letter opens the tab's item tips; both the mode and the shown
        // tips are waited for before the lists are read once.
        sim.Char(static_cast<int>(keys.TabTip(static_cast<size_t>(tab))[0]), wxMOD_ALT);
        ASSERT_TRUE(kmtest::PumpUntil([&] { return keys.GetMode() == CRibbonKeys::Mode::Items; }));
        ASSERT_TRUE(kmtest::PumpUntil([&] { return !keyboard.ShownTips().empty(); }));
        const std::vector<wxString> shown = keyboard.ShownTips(), greyed = keyboard.GreyedTips();
        EXPECT_TRUE(Holds(shown, stop) && Holds(shown, pause)) << "Stop and Pause keep their tips with no run";
        EXPECT_TRUE(Holds(greyed, stop)) << "greyed";
        EXPECT_TRUE(Holds(greyed, pause)) << "greyed";
        // With no run, Stop and Pause are greyed while at least one other item on the tab stays
        // pressable.
        EXPECT_LT(greyed.size(), shown.size()) << "what can be pressed is not greyed";
        EXPECT_TRUE(kmtest::SaveWindowPng(frame, "ribbon-greyed-key-tips"));

        // Stop's letter is typed without Alt, in lower case: key tip mode ends even though the tip
        // is greyed, and the run state stays idle.
        sim.Char(static_cast<int>(std::towlower(static_cast<wint_t>(stop[0]))));
        ASSERT_TRUE(kmtest::PumpUntil([&] { return keys.GetMode() == CRibbonKeys::Mode::Off; }));
        EXPECT_EQ(doc.GetRunState(), CRunManager::kIdle) << "a greyed tip's key does nothing";
        EXPECT_TRUE(kmtest::PumpUntil([&] { return wxWindow::FindFocus() && wxWindow::FindFocus()->IsShownOnScreen(); }))
            << "and the keys go back to the page";
    });
}

}  // namespace
