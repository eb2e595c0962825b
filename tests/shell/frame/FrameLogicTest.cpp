// The main frame's arithmetic and tables that need no window: column and row
// sizes of the source pages, the tab-to-page table, the status text's
// shortening, the frame's command states and the editing tab's file choice.
#include "model/project/Project.h"
#include "shell/frame/FileComboItems.h"
#include "shell/frame/FrameCommandState.h"
#include "shell/frame/FrameLayout.h"
#include "shell/frame/PageKinds.h"
#include "shell/frame/PageRegistry.h"
#include "shell/frame/StatusTextFit.h"
#include "shell/frame/WindowPlacement.h"
#include <gtest/gtest.h>
#include <set>
#include <stdexcept>

// Each row is stored width, client width and expected width. A stored width is kept only if it
// leaves more than 50 of the client: 949 in 1000 leaves 51 and stays, while 950 leaves exactly 50
// and falls back. The fallback shown is four tenths of the client: 1000 gives 400, 700 gives 280,
// and 1 rounds down to 0.
TEST(FrameLayout, SourceColumnsAndRowsFallBackWhenTheStoredSizesDoNotFit)
{
    struct Case { int stored, client, expected; } columns[] = {
        {-1, 1000, 400},   // missing
        {300, 1000, 300},  // fits
        {950, 1000, 400},  // leaves exactly 50: no longer fits
        {949, 1000, 949},
        {5000, 700, 280},
        {-1, 1, 0},
    };
    for (const Case& c : columns)
        EXPECT_EQ(SourceLeftColumnWidth(c.stored, c.client), c.expected) << c.stored << " in " << c.client;

    const SourceRowHeights stored = SourceRows(200, 300, 900);
    EXPECT_EQ(stored.preview, 200);
    EXPECT_EQ(stored.properties, 300);
    // If either stored height is missing, both are replaced. The preview gets 297 of the 900,
    // which is 33 hundredths, and the properties get the other 603, so the two rows still add up
    // to 900.
    for (auto [preview, properties] : {std::pair{-1, 300}, std::pair{200, -1}, std::pair{-1, -1}}) {
        const SourceRowHeights rows = SourceRows(preview, properties, 900);
        EXPECT_EQ(rows.preview, 297);
        EXPECT_EQ(rows.properties, 603);
    }
}

TEST(PageKinds, EachTabShowsItsPageAndOnlyTheSourceTabFollowsTheProject)
{
    // Each row is tab position, whether the source page shows, whether the file combo is refilled,
    // and the page kind. The Source tab gives no page kind (-1) because its page depends on the
    // source type. Positions 0, -1 and 6 map to nothing.
    struct Case { int position; bool source; bool refill; int page; } cases[] = {
        {kCategorySource, true, false, -1},        {kCategoryEditing, false, true, kPageEditing},
        {kCategoryOutput, false, false, kPageOutput}, {kCategoryConversion, false, false, kPageConversion},
        {kCategoryNews, false, false, kPageNews},  {0, false, false, -1},
        {-1, false, false, -1},                     {6, false, false, -1},
    };
    for (const Case& c : cases) {
        const CategoryAction a = ActionForCategory(c.position);
        EXPECT_EQ(a.showSource, c.source) << c.position;
        EXPECT_EQ(a.refillFileCombo, c.refill) << c.position;
        EXPECT_EQ(a.pageKind, c.page) << c.position;
    }
    EXPECT_EQ(PageKindForSourceType(0), kPageFiles);
    // Source types map to pages only where one is registered: 2 is the DVD page, and 3 has none.
    EXPECT_EQ(PageKindForSourceType(2), kPageDvd);
    EXPECT_EQ(PageKindForSourceType(3), -1);
    // The first request always shows the page; an unchanged type only when kept.
    EXPECT_TRUE(SourceViewNeedsShow(0, -1, false));
    EXPECT_FALSE(SourceViewNeedsShow(0, 0, false));
    EXPECT_TRUE(SourceViewNeedsShow(0, 0, true));
    // A changed source type always shows its page, whether kept or not.
    EXPECT_TRUE(SourceViewNeedsShow(1, 0, false));
}

// The pages register themselves from their own files; none may take another's
// tab, source type or splitters.
TEST(PageKinds, EveryPageIsRegisteredWithATabOrASourceTypeOfItsOwn)
{
    // Each set collects one field across all pages. Because set::insert returns false in .second
    // for a value already present, every EXPECT on an insert catches a duplicate kind, tab, source
    // type, splitter slot or client order.
    std::set<int> kinds, tabs, sourceTypes, slots, clientOrders;
    for (const PageInfo& page : RegisteredPages()) {
        EXPECT_TRUE(kinds.insert(page.kind).second) << page.kind;
        ASSERT_NE(page.makeView, nullptr) << page.kind;
        if (page.isSource) {
            EXPECT_EQ(page.category, kCategorySource) << page.kind;
            EXPECT_TRUE(sourceTypes.insert(page.source.sourceType).second) << page.kind;
            EXPECT_TRUE(slots.insert(page.source.splitterSlot).second) << page.kind;
            EXPECT_TRUE(clientOrders.insert(page.source.clientOrder).second) << page.kind;
            // Only even slots below 6 pass, so a source page's slot is 0, 2 or 4.
            EXPECT_TRUE(page.source.splitterSlot % 2 == 0 && page.source.splitterSlot < 6)
                << "an outer and an inner splitter";
            EXPECT_NE(page.source.makeProperties, nullptr);
            EXPECT_NE(page.source.makePreview, nullptr);
        } else {
            EXPECT_TRUE(tabs.insert(page.category).second) << page.kind;
        }
    }
    // Exactly these seven kinds must be registered, and only the four non-source tabs may own
    // pages.
    EXPECT_EQ(kinds, (std::set<int>{kPageFiles, kPageFolder, kPageDvd, kPageOutput, kPageConversion, kPageEditing,
                                   kPageNews}));
    EXPECT_EQ(tabs, (std::set<int>{kCategoryEditing, kCategoryOutput, kCategoryConversion, kCategoryNews}));
    // The registration constructor throws std::logic_error for a kind that is already taken, so a
    // second page of the Output kind fails.
    EXPECT_THROW(CPageRegistration(ViewPage(kPageOutput, kCategoryOutput, nullptr)), std::logic_error)
        << "a kind is registered once";
}

TEST(StatusTextFit, ALongMessageIsCutAtItsLastSeparatorsWithTheEllipsis)
{
    // Seven pixels per character makes widths easy to work out: the 46-character message is 322
    // pixels.
    auto width = [](const std::wstring& t) { return static_cast<int>(t.size()) * 7; };
    const std::wstring text = L"Cannot open /home/user/videos/holiday_2024.mp4";
    EXPECT_EQ(FitStatusText(text, 1000, width), text);  // fits as it is
    const std::wstring fitted = FitStatusText(text, 7 * 30, width);
    // The budget is 210 pixels. Cutting after "/videos" gives 32 characters with the ellipsis,
    // which is 224 pixels and still too wide. Cutting one separator back gives 25 characters,
    // which is 175 pixels and fits.
    EXPECT_EQ(fitted, L"Cannot open /home/user...");
    EXPECT_LT(width(fitted), 7 * 30);
    // Nothing left to cut: the last try stays.
    EXPECT_EQ(FitStatusText(L"Unbreakable", 10, width), L"Unbreakable");
    // "a..." is 28 pixels, still over 10, but it is returned because no separator is left to cut
    // at.
    EXPECT_EQ(FitStatusText(L"a b", 10, width), L"a...");
    EXPECT_EQ(FitStatusText(L"", 0, width), L"");
}

TEST(FrameCommandState, TogglesAndSourceTypeMarksFollowTheirValues)
{
    FrameCommandContext context;
    context.loadRecentDoc = 0;
    context.autoCheck = 1;
    context.sourceType = 3;
    // The command numbers are checked as given. Handled ones must come back enabled, and their
    // checked mark must follow the context values set above. Unhandled ones are skipped after the
    // handled check.
    struct Case { int command; bool handled, checkable, checked; } cases[] = {
        {316, true, true, false}, {479, true, true, true}, {315, true, true, true}, {314, true, true, false},
        {452, true, false, false}, {462, true, false, false}, {477, true, false, false}, {310, true, false, false},
        {456, false, false, false}, {470, false, false, false},
    };
    for (const Case& c : cases) {
        const FrameCommandUi ui = FrameCommandState(c.command, context);
        EXPECT_EQ(ui.handled, c.handled) << c.command;
        if (!c.handled)
            continue;
        EXPECT_TRUE(ui.enabled) << c.command;
        EXPECT_EQ(ui.checkable, c.checkable) << c.command;
        EXPECT_EQ(ui.checked, c.checked) << c.command;
    }
}

TEST(FileComboItems, AtMost102EntriesByFileNameAndTheCurrentOneFound)
{
    CProject project;
    // 150 files, more than the combo can list.
    for (int i = 0; i < 150; ++i)
        project.InputFiles().AddFile(L"/media/clips/clip" + std::to_wstring(i) + L".mp4");
    const auto items = BuildFileComboItems(&project);
    // The cap is 102: the entries run from clip0 to clip101 and show only the file name, without
    // its folder.
    ASSERT_EQ(items.size(), kMaxFileComboItems);
    EXPECT_EQ(items.front().text, L"clip0.mp4");
    EXPECT_EQ(items.back().text, L"clip101.mp4");
    EXPECT_EQ(FileComboIndexOf(items, project.InputFiles().GetAt(5)), 5);
    // clip120 exists in the project but lies past the cap, so it is not found.
    EXPECT_EQ(FileComboIndexOf(items, project.InputFiles().GetAt(120)), -1);  // beyond the list
    EXPECT_EQ(FileComboIndexOf(items, nullptr), -1);

    project.m_sourceType = 4;  // a type without a page: nothing to choose
    EXPECT_TRUE(BuildFileComboItems(&project).empty());
    EXPECT_TRUE(BuildFileComboItems(nullptr).empty());
}

// The window's place on its display from the stored values: a size stored on
// a larger screen, a sliver, nothing at all.
TEST(WindowPlacementRule, TheWindowFitsTheWorkAreaKeepsItsLeastSizeAndStartsCentred)
{
    const PlacementRect laptop{0, 0, 1280, 800};
    const PlacementSize least{700, 520};
    // A 1280x800 work area with a least size of 700x520. Fitting sizes are centred: 900x650 goes
    // to x (1280-900)/2 = 190 and y (800-650)/2 = 75.
    const CWindowPlacement rule(laptop, least);
    struct Case {
        const char* what;
        PlacementSize stored;
        PlacementRect expected;
    } cases[] = {
        {"fits", {900, 650}, {190, 75, 900, 650}},
        {"stored on a 3840x2160 screen", {3800, 2100}, {0, 0, 1280, 800}},
        {"wider only", {2000, 600}, {0, 100, 1280, 600}},
        {"nothing stored: the first window", {-1, -1}, {128, 80, 1024, 640}},
        {"a size of 0", {0, 0}, {128, 80, 1024, 640}},
        {"a 2x1 sliver", {2, 1}, {128, 80, 1024, 640}},
        {"below the least width", {699, 600}, {128, 80, 1024, 640}},
        {"the least size itself", {700, 520}, {290, 140, 700, 520}},
    };
    for (const Case& c : cases) {
        const WindowPlacement place = rule.Place(c.stored, false);
        EXPECT_EQ(place.rect, c.expected) << c.what;
        EXPECT_FALSE(place.maximized) << c.what;
    }
    EXPECT_TRUE(rule.Place({900, 650}, true).maximized);
    // Even when maximised, a sliver's restore size becomes the default rectangle.
    EXPECT_EQ(rule.Place({2, 1}, true).rect, (PlacementRect{128, 80, 1024, 640})) << "a maximised window restores to a real size";

    // A work area that does not start at the screen's corner (a panel on top).
    const CWindowPlacement below({0, 32, 1920, 1048}, least);
    // Centring counts from the work area's top: the y is 32 + (1048-700)/2 = 206, and the x is
    // (1920-1000)/2 = 460.
    EXPECT_EQ(below.Place({1000, 700}, false).rect, (PlacementRect{460, 206, 1000, 700}));
    // A large screen's first window is not a wall of empty space.
    EXPECT_EQ(CWindowPlacement({0, 0, 3840, 2160}, least).Place({}, false).rect,
              (PlacementRect{1200, 600, 1440, 960}));
    // A screen smaller than the least size: the least size is the screen.
    const CWindowPlacement small({0, 0, 640, 480}, least);
    EXPECT_EQ(small.Least(), (PlacementSize{640, 480}));
    EXPECT_EQ(small.Place({-1, -1}, false).rect, (PlacementRect{0, 0, 640, 480}));

    // Only sizes at least the least size are stored; 700x519 is one row short and is refused.
    EXPECT_TRUE(rule.ShouldStore({700, 520}));
    EXPECT_TRUE(rule.ShouldStore({1280, 800}));
    for (PlacementSize sliver : {PlacementSize{2, 1}, PlacementSize{0, 0}, PlacementSize{700, 519}, PlacementSize{-5, 600}})
        EXPECT_FALSE(rule.ShouldStore(sliver)) << sliver.width << "x" << sliver.height;
}

TEST(WindowPlacementRule, AStoredShareOfNothingOrAllKeepsItsSashAtTheEdgeNotInTheMiddle)
{
    // Shares are stored in ten-thousandths. 0 and 10000 are real values and stay 0 and 1 instead
    // of taking the default 0.4. Only values outside 0 to 10000, such as -1 and 10001, fall back
    // to the default.
    EXPECT_DOUBLE_EQ(CWindowPlacement::SashShare(0, 0.4), 0.0);
    EXPECT_DOUBLE_EQ(CWindowPlacement::SashShare(2500, 0.4), 0.25);
    EXPECT_DOUBLE_EQ(CWindowPlacement::SashShare(10000, 0.4), 1.0);
    for (int missing : {-1, 10001})
        EXPECT_DOUBLE_EQ(CWindowPlacement::SashShare(missing, 0.4), 0.4) << missing;
    EXPECT_EQ(CWindowPlacement::StoredShare(0.25), 2500);
    // A splitter takes a sash at 0 for "the middle".
    EXPECT_EQ(CWindowPlacement::SashPosition(0.0, 1000), 1);
    // A full share stops one short of the width, at 999 of 1000, so the sash stays inside the
    // splitter.
    EXPECT_EQ(CWindowPlacement::SashPosition(1.0, 1000), 999);
    EXPECT_EQ(CWindowPlacement::SashPosition(0.4, 1000), 400);
    // With no width, the position is still 1 and never 0.
    EXPECT_EQ(CWindowPlacement::SashPosition(0.5, 0), 1);
}
