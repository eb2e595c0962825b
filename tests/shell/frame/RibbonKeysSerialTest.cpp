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
#include "shell/frame/KeyTipPlacement.h"
#include "shell/frame/RibbonKeyboard.h"
#include "shell/views/SourceTypeFileView.h"
#include "wx/FocusByClick.h"
#include "wx/WxTestSupport.h"
#include <algorithm>
#include <cwctype>
#include <gtest/gtest.h>
#include <wx/listctrl.h>
#include <wx/ribbon/art.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/ribbon/page.h>
#include <wx/uiaction.h>

namespace {

using RibbonKeysSerialTest = windowtest::OwnSettingsTest;

struct Press {
    int key;
    int modifiers = wxMOD_NONE;
};

// What the shown ribbon page draws, in screen pixels: each panel's title
// above its buttons, and each button's picture with its label: a large
// button's 32-pixel picture with the label (one or two lines) under it, a
// row button's 16-pixel picture at its left with the label after it.
struct RibbonPageAreas {
    std::vector<wxRect> titles;
    std::vector<wxRect> pictures;
    std::vector<wxRect> labels;
    std::vector<wxRect> buttons;  // the whole button of each picture
};

RibbonPageAreas PageAreas(wxRibbonBar& ribbon)
{
    RibbonPageAreas areas;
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
            areas.titles.emplace_back(p.x, p.y, p.width, b.y - p.y);
            for (size_t i = 0; i < bar->GetButtonCount(); ++i) {
                wxRect r = bar->GetItemRect(bar->GetItemId(bar->GetItem(i)));
                r.Offset(b.GetPosition());
                areas.buttons.push_back(r);
                if (r.height < 2 + 32) {
                    areas.pictures.emplace_back(r.x + 2, r.y + (r.height - 16) / 2, 16, 16);
                    areas.labels.emplace_back(r.x + 20, r.y, r.width - 20, r.height);
                    continue;
                }
                const int labelTop = r.y + 2 + 32;
                areas.pictures.emplace_back(r.x + (r.width - 32) / 2, r.y + 2, 32, 32);
                areas.labels.emplace_back(r.x, labelTop, r.width, r.GetBottom() + 1 - labelTop);
            }
        }
    }
    return areas;
}

// The key tips shown under root, in screen pixels; onButtons: only the
// buttons' tips (not a window item's).
void KeyTipRects(wxWindow* root, std::vector<wxRect>& rects, bool onButtons = false)
{
    for (wxWindow* child : root->GetChildren()) {
        if (child->GetName() == "keytip" && child->IsShown() &&
            (!onButtons || dynamic_cast<wxRibbonButtonBar*>(root)))
            rects.push_back(child->GetScreenRect());
        KeyTipRects(child, rects, onButtons);
    }
}

// Each button's tip lies on its own button, inside it, and hides no label,
// no other button's picture and no panel's title.
void ExpectButtonTipsOnTheirButtons(const std::vector<wxRect>& tips, const RibbonPageAreas& areas)
{
    for (const wxRect& tip : tips) {
        const wxPoint centre(tip.x + tip.width / 2, tip.y + tip.height / 2);
        size_t owners = 0;
        for (size_t b = 0; b < areas.buttons.size(); ++b) {
            const bool own = areas.buttons[b].Contains(centre);
            owners += own;
            EXPECT_FALSE(tip.Intersects(areas.labels[b])) << "an item's tip hides a label";
            if (own) {
                EXPECT_TRUE(areas.buttons[b].Contains(tip)) << "an item's tip reaches past its own button";
            } else {
                EXPECT_FALSE(tip.Intersects(areas.pictures[b])) << "an item's tip covers another button";
            }
        }
        EXPECT_EQ(owners, 1u) << "an item's tip sits on its own button";
        for (const wxRect& title : areas.titles)
            EXPECT_FALSE(tip.Intersects(title)) << "an item's tip hides a panel's title";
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
                    EXPECT_EQ(std::find(tips.begin(), tips.end(), "F") != tips.end(),
                              keyboard->Keys().GetMode() == CRibbonKeys::Mode::Tabs)
                        << "the File tab's tip shows while the keys are on the tabs, not once a tab is entered";
                    EXPECT_TRUE(kmtest::SaveWindowPng(frame, "ribbon-key-tips"));
                    std::vector<wxRect> tipRects;
                    KeyTipRects(&frame, tipRects);
                    EXPECT_FALSE(tipRects.empty());
                    const RibbonPageAreas page = PageAreas(*frame.GetRibbon());
                    EXPECT_FALSE(page.titles.empty());
                    for (const wxRect& tip : tipRects)
                        for (const auto* text : {&page.titles, &page.labels})
                            for (const wxRect& words : *text)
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

// F10 shows the tabs' tips alone, on the tab row: they cover no title, no
// button's picture or label, no tab's label. A tab's tip enters it: its
// items' tips alone, each on its own button, large or a row. Escape brings
// the tabs' tips back, a second Escape leaves.
TEST_F(RibbonKeysSerialTest, EachLevelShowsOnlyItsOwnTipsClearOfTheButtons)
{
    windowtest::WithProgram([&](CMainFrame& frame) {
        auto* files = dynamic_cast<CSourceTypeFileView*>(frame.FindMainView(kPageFiles));
        ASSERT_NE(files, nullptr);
        const CRibbonKeyboard* keyboard = frame.GetRibbonKeyboard();
        ASSERT_NE(keyboard, nullptr);
        CKMRibbonBar& ribbon = *frame.GetRibbon();
        const CRibbonKeys& keys = keyboard->Keys();
        std::vector<wxString> tabTips;
        for (size_t i = 0; i < keys.Tabs().size(); ++i)
            tabTips.push_back(keys.TabTip(i));
        std::vector<wxString> conversionTips;
        for (size_t i = 0; i < keys.Tabs()[kCategoryConversion].items.size(); ++i)
            conversionTips.push_back(keys.ItemTip(kCategoryConversion, i));
        ASSERT_GE(conversionTips.size(), 3u) << "Start, Pause, Stop";
        wxUIActionSimulator sim;
        ASSERT_TRUE(kmtest::ClickToFocus(sim, *files->GetList()));

        // The tabs' tips lie on the tab row and cover nothing of the page nor
        // any tab's label.
        auto expectTabTipsClear = [&](const char* page) {
            SCOPED_TRACE(page);
            EXPECT_EQ(keyboard->ShownTips(), tabTips) << "the tabs' tips alone";
            EXPECT_TRUE(kmtest::SaveWindowPng(frame, "ribbon-tab-key-tips"));
            std::vector<wxRect> tips;
            KeyTipRects(&ribbon, tips);
            EXPECT_EQ(tips.size(), tabTips.size());
            const RibbonPageAreas areas = PageAreas(ribbon);
            ASSERT_FALSE(areas.pictures.empty());
            const wxRect pageRect = ribbon.GetPage(ribbon.GetActivePage())->GetScreenRect();
            for (const wxRect& tip : tips) {
                EXPECT_LE(tip.GetBottom(), pageRect.y) << "a tab's tip lies on the tab row";
                for (const auto* drawn : {&areas.titles, &areas.pictures, &areas.labels})
                    for (const wxRect& r : *drawn)
                        EXPECT_FALSE(tip.Intersects(r)) << "a tab's tip covers the page at " << r.x << "," << r.y;
                for (size_t t = 0; t < ribbon.GetPageCount(); ++t) {
                    wxRect tab = ribbon.TabRect(t);
                    tab.Offset(ribbon.GetScreenPosition());
                    wxFont font = ribbon.GetArtProvider()->GetFont(wxRIBBON_ART_TAB_LABEL_FONT);
                    if (static_cast<int>(t) == ribbon.GetActivePage())
                        font.MakeBold();
                    int w = 0, h = 0;
                    ribbon.GetTextExtent(ribbon.GetPage(t)->GetLabel(), &w, &h, nullptr, nullptr, &font);
                    // Drawn 8 pixels into its tab, or centred on a tab with less room.
                    const int left = std::clamp((tab.width - 2 - w) / 2, 1, 8);
                    const wxRect label(tab.x + left, tab.y + (tab.height - h) / 2, w, h);
                    EXPECT_FALSE(tip.Intersects(label)) << "a tab's tip covers the label of tab " << t;
                    // A gap a reader sees: a tip nearer a label reads as a letter of it ("SEditing").
                    EXPECT_FALSE(wxRect(tip).Inflate(KeyTipPlacement::kTabClearance - 1, 0).Intersects(label))
                        << "a tab's tip touches the label of tab " << t;
                }
            }
        };

        sim.Char(WXK_F10);
        ASSERT_TRUE(kmtest::PumpUntil([&] { return keys.GetMode() == CRibbonKeys::Mode::Tabs; }));
        expectTabTipsClear("Sources");

        sim.Char('c');
        ASSERT_TRUE(kmtest::PumpUntil([&] { return keys.GetMode() == CRibbonKeys::Mode::Items; }));
        ASSERT_EQ(frame.ActiveCategoryPosition(), kCategoryConversion);
        EXPECT_EQ(keyboard->ShownTips(), conversionTips) << "the entered tab's items' tips alone";
        EXPECT_TRUE(kmtest::SaveWindowPng(frame, "ribbon-item-key-tips"));
        {
            std::vector<wxRect> tips;
            KeyTipRects(&ribbon, tips);
            EXPECT_EQ(tips.size(), conversionTips.size());
            ExpectButtonTipsOnTheirButtons(tips, PageAreas(ribbon));
        }

        sim.Char(WXK_ESCAPE);
        ASSERT_TRUE(kmtest::PumpUntil([&] { return keys.GetMode() == CRibbonKeys::Mode::Tabs; }));
        expectTabTipsClear("Conversion, after Escape");

        // The Editing tab's buttons are rows beside the file choice: each
        // tip stays on its own row.
        sim.Char(static_cast<int>(std::towlower(keys.TabTip(kCategoryEditing).at(0))));
        ASSERT_TRUE(kmtest::PumpUntil([&] { return keys.GetMode() == CRibbonKeys::Mode::Items; }));
        ASSERT_EQ(frame.ActiveCategoryPosition(), kCategoryEditing);
        EXPECT_TRUE(kmtest::SaveWindowPng(frame, "ribbon-editing-key-tips"));
        {
            std::vector<wxRect> tips;
            KeyTipRects(&ribbon, tips, true);
            EXPECT_EQ(tips.size(), keys.Tabs()[kCategoryEditing].items.size() - 1) << "every button's, not the choice's";
            ExpectButtonTipsOnTheirButtons(tips, PageAreas(ribbon));
        }
        sim.Char(WXK_ESCAPE);
        ASSERT_TRUE(kmtest::PumpUntil([&] { return keys.GetMode() == CRibbonKeys::Mode::Tabs; }));
        expectTabTipsClear("Editing, after Escape");

        sim.Char(WXK_ESCAPE);
        ASSERT_TRUE(kmtest::PumpUntil([&] { return keys.GetMode() == CRibbonKeys::Mode::Off; }));
        EXPECT_TRUE(keyboard->ShownTips().empty());
        EXPECT_TRUE(kmtest::PumpUntil([&] { return wxWindow::FindFocus() && !ribbon.HasFocus(); }))
            << "the keys leave the ribbon";
    });
}

}  // namespace
