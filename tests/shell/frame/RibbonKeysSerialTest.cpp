// From the file list of a program with empty settings, a conversion is
// started with keys alone, pressed on the X server as the user presses them:
// by key tips, by arrows and Enter, and by Alt with a tab's key tip. The
// pointer is moved, so this runs alone.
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
#include <gtest/gtest.h>
#include <wx/listctrl.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/ribbon/page.h>
#include <wx/uiaction.h>

namespace {

using RibbonKeysSerialTest = windowtest::OwnSettingsTest;

struct Press {
    int key;
    int modifiers = wxMOD_NONE;
};

// Where the shown ribbon page has text, in screen pixels: each panel's title
// above its buttons, and each button's label under its 32-pixel picture.
std::vector<wxRect> RibbonTextAreas(wxRibbonBar& ribbon)
{
    std::vector<wxRect> areas;
    wxRibbonPage* page = ribbon.GetPage(ribbon.GetActivePage());
    if (!page)
        return areas;
    for (wxWindow* panel : page->GetChildren()) {
        const wxRect p = panel->GetScreenRect();
        for (wxWindow* child : panel->GetChildren()) {
            auto* bar = dynamic_cast<wxRibbonButtonBar*>(child);
            if (!bar || !bar->IsShownOnScreen())
                continue;
            const wxRect b = bar->GetScreenRect();
            areas.emplace_back(p.x, p.y, p.width, b.y - p.y);
            for (size_t i = 0; i < bar->GetButtonCount(); ++i) {
                wxRect r = bar->GetItemRect(bar->GetItemId(bar->GetItem(i)));
                r.Offset(b.GetPosition());
                const int labelTop = r.y + 2 + 32;
                areas.emplace_back(r.x, labelTop, r.width, r.GetBottom() + 1 - labelTop);
            }
        }
    }
    return areas;
}

// The key tips shown under root, in screen pixels.
void KeyTipRects(wxWindow* root, std::vector<wxRect>& rects)
{
    for (wxWindow* child : root->GetChildren()) {
        if (child->GetName() == "keytip" && child->IsShown())
            rects.push_back(child->GetScreenRect());
        KeyTipRects(child, rects);
    }
}

TEST_F(RibbonKeysSerialTest, ConvertIsReachedWithKeysAlone)
{
    windowtest::WithProgram([&](CMainFrame& frame) {
        CKestrelMediaDoc& doc = *CKestrelMediaApp::Get()->GetDocument();
        ASSERT_FALSE(shelltest::AddClipToConvert(*doc.GetProject(), shelltest::TestFolder("RibbonKeys")).empty());
        shelltest::FakeRunnerScope runner;
        auto* files = dynamic_cast<CSourceTypeFileView*>(frame.FindMainView(kPageFiles));
        ASSERT_NE(files, nullptr);
        const CRibbonKeyboard* keyboard = frame.GetRibbonKeyboard();
        ASSERT_NE(keyboard, nullptr);
        wxUIActionSimulator sim;

        const struct {
            const char* what;
            std::vector<Press> keys;
        } cases[] = {
            {"F10, the Sources tab's tip, Convert's tip", {{WXK_F10}, {'s'}, {'c'}}},
            {"F10, Right to the Conversion tab, Down, Enter on Start",
             {{WXK_F10}, {WXK_RIGHT}, {WXK_RIGHT}, {WXK_RIGHT}, {WXK_DOWN}, {WXK_RETURN}}},
            {"Alt with the Conversion tab's tip, Start's tip", {{'c', wxMOD_ALT}, {'s'}}},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            frame.GetRibbon()->SetActiveCategory(frame.GetCategory(kCategorySource));
            wxListCtrl* list = files->GetList();
            ASSERT_TRUE(kmtest::ClickToFocus(sim, *list));

            for (size_t i = 0; i < c.keys.size(); ++i) {
                sim.Char(c.keys[i].key, c.keys[i].modifiers);
                if (i == 0) {
                    ASSERT_TRUE(kmtest::PumpUntil([&] { return keyboard->Keys().GetMode() != CRibbonKeys::Mode::Off; }))
                        << "the first key enters the ribbon";
                    const std::vector<wxString> tips = keyboard->ShownTips();
                    EXPECT_NE(std::find(tips.begin(), tips.end(), "F"), tips.end()) << "the File tab's tip shows";
                    EXPECT_TRUE(kmtest::SaveWindowPng(frame, "ribbon-key-tips"));
                    std::vector<wxRect> tipRects;
                    KeyTipRects(&frame, tipRects);
                    EXPECT_FALSE(tipRects.empty());
                    const std::vector<wxRect> text = RibbonTextAreas(*frame.GetRibbon());
                    EXPECT_FALSE(text.empty());
                    for (const wxRect& tip : tipRects)
                        for (const wxRect& words : text)
                            EXPECT_FALSE(tip.Intersects(words)) << "a key tip hides text of the ribbon";
                }
            }
            EXPECT_TRUE(kmtest::PumpUntil([&] { return doc.GetRunState() == CRunManager::kRunning; }));
            EXPECT_EQ(keyboard->Keys().GetMode(), CRibbonKeys::Mode::Off);
            EXPECT_TRUE(keyboard->ShownTips().empty());
            EXPECT_EQ(frame.ActiveCategoryPosition(), kCategoryConversion);
            doc.StopConversion();
            ASSERT_TRUE(kmtest::PumpUntil([&] { return doc.GetRunState() == CRunManager::kIdle; }));
        }
    });
}

}  // namespace
