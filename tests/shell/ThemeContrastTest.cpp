// Text and icons of the main pages read in a light and in a dark desktop
// theme. The pages are painted off-screen, saved as screenshots, and in known
// regions the ink (the pixel that stands furthest from the region's most
// common colour, its background) is measured against that background: text
// needs 4.5:1, icons 3:1. The theme is chosen before the toolkit starts, so
// each theme runs this program again as a child with GTK_THEME set.
#include "shell/views/FileViewFixture.h"
#include "fixtures/MediaFixtures.h"
#include "wx/WxTestSupport.h"
#include "controls/draw/ThemeColours.h"
#include "controls/ids/CommandIds.h"
#include "controls/preview/PreviewPlayerCtrl.h"
#include "controls/profile/ProfileListControl.h"
#include "controls/res/ResourceBridge.h"
#include "controls/timeline/TaskPaneLook.h"
#include "shell/frame/PageKinds.h"
#include "controls/timeline/TimelineCtrl.h"
#include "controls/timeline/TimelineDragModel.h"
#include "controls/timeline/TimelineScale.h"
#include "shell/KMSplitterExWnd.h"
#include "controls/format/ListViewFrame.h"
#include "shell/panes/AdvancedPane.h"
#include "shell/panes/TimelinePane.h"
#include "shell/views/EditingView.h"
#include "shell/views/OutputView.h"
#include "shell/frame/KMRibbonBar.h"
#include "shell/views/SourceTypeFileViewPreview.h"
#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sys/wait.h>
#include <wx/dcmemory.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/ribbon/page.h>
#include <wx/ribbon/panel.h>
#include <wx/settings.h>
#include <wx/toolbar.h>

namespace {

namespace fs = std::filesystem;
using KM::Theme::ContrastRatio;

struct InkOnBackground {
    wxColour ink, background;
    double Ratio() const { return ContrastRatio(ink, background); }
};

wxColour MostCommon(const wxImage& image, const wxRect& r)
{
    std::map<unsigned long, int> counts;
    for (int y = r.y; y < r.GetBottom() + 1; ++y)
        for (int x = r.x; x < r.GetRight() + 1; ++x) {
            const wxColour c = kmtest::PixelAt(image, x, y);
            if (c.IsOk())
                ++counts[c.GetRGB()];
        }
    unsigned long best = 0;
    int bestCount = -1;
    for (const auto& [rgb, n] : counts)
        if (n > bestCount) {
            best = rgb;
            bestCount = n;
        }
    wxColour c;
    c.SetRGB(static_cast<wxUint32>(best));
    return c;
}

// The region's background and the pixel of the most contrast with it.
InkOnBackground Measure(const wxImage& image, wxRect r)
{
    r.Intersect(wxRect(0, 0, image.GetWidth(), image.GetHeight()));
    InkOnBackground m{wxColour(), MostCommon(image, r)};
    double best = 0;
    for (int y = r.y; y < r.GetBottom() + 1; ++y)
        for (int x = r.x; x < r.GetRight() + 1; ++x) {
            const wxColour c = kmtest::PixelAt(image, x, y);
            if (const double ratio = ContrastRatio(c, m.background); ratio > best) {
                best = ratio;
                m.ink = c;
            }
        }
    return m;
}

std::string Describe(const InkOnBackground& m)
{
    return std::string(m.ink.GetAsString(wxC2S_HTML_SYNTAX).utf8_str()) + " on " +
           std::string(m.background.GetAsString(wxC2S_HTML_SYNTAX).utf8_str()) + " = " + std::to_string(m.Ratio());
}

std::string ThemeName()
{
    const char* theme = std::getenv("GTK_THEME");
    std::string name = theme && *theme ? theme : "default";
    for (char& c : name)
        if (c == ':') c = '-';
    return name;
}

// The picture of window as it shows inside the frame's client area.
wxRect RectIn(wxWindow& window, wxWindow& top)
{
    return wxRect(top.ScreenToClient(window.GetScreenPosition()), window.GetSize());
}

// r, given in window's client coordinates, inside the frame's client area.
wxRect ClientRectIn(wxWindow& window, const wxRect& r, wxWindow& top)
{
    return wxRect(top.ScreenToClient(window.ClientToScreen(r.GetPosition())), r.GetSize());
}

class ThemeContrastPages : public shelltest::FileViewTest {
protected:
    void ShowTab(int position) { frame->GetRibbon()->SetActiveCategory(frame->GetCategory(position)); }

    wxImage PaintFrame(const std::string& name)
    {
        frame->Layout();
        kmtest::PumpFor(std::chrono::milliseconds(50));
        wxImage image = kmtest::PaintToImage(*frame);
        std::error_code ec;
        fs::create_directories(kmtest::ScreenshotDir(), ec);
        if (image.IsOk())
            image.SaveFile(
                wxString::FromUTF8((kmtest::ScreenshotDir() / ("contrast-" + ThemeName() + "-" + name + ".png")).string()),
                wxBITMAP_TYPE_PNG);
        return image;
    }

    void ExpectReads(const wxImage& image, const wxRect& region, double minRatio, const std::string& what)
    {
        const InkOnBackground m = Measure(image, region);
        EXPECT_GE(m.Ratio(), minRatio) << what << " in " << ThemeName() << ": " << Describe(m);
    }

    void ExpectProfilesRead(const wxImage& page);
    void ExpectEditingGroundsKeepToTheTheme(const wxImage& page);

    // The region's ground is light on a light theme and dark on a dark one.
    void ExpectGroundOfTheTheme(const wxImage& image, const wxRect& region, const std::string& what)
    {
        const wxColour ground = MostCommon(image, region), face = KM::Theme::ThemeFace();
        EXPECT_EQ(KM::Theme::IsDark(ground), KM::Theme::IsDark(face))
            << what << " in " << ThemeName() << ": " << ground.GetAsString(wxC2S_HTML_SYNTAX) << " beside the face "
            << face.GetAsString(wxC2S_HTML_SYNTAX);
    }

    // Tab labels, panel titles and the labels under the large buttons.
    void ExpectRibbonReads(const wxImage& image, const std::string& page)
    {
        CKMRibbonBar& ribbon = *frame->GetRibbon();
        const wxRect ribbonRect = RectIn(ribbon, *frame);
        for (size_t i = 0; i < ribbon.GetPageCount(); ++i) {
            wxRect tab = ribbon.TabRect(i);
            if (tab.IsEmpty())
                continue;
            tab.Offset(ribbonRect.GetPosition());
            ExpectReads(image, tab.Deflate(4, 3), KM::Theme::kTextContrast, page + ": tab " + std::to_string(i));
        }
        wxRibbonPage* shown = ribbon.GetPage(ribbon.GetActivePage());
        ASSERT_NE(shown, nullptr);
        for (wxWindow* child : shown->GetChildren()) {
            auto* panel = dynamic_cast<wxRibbonPanel*>(child);
            if (!panel || !panel->IsShown())
                continue;
            const std::string label = page + ": panel " + std::string(panel->GetLabel().utf8_str());
            const wxRect panelRect = RectIn(*panel, *frame);
            for (wxWindow* inside : panel->GetChildren()) {
                const wxRect r = RectIn(*inside, *frame);
                // The title is the band above the panel's content.
                if (r.y - panelRect.y > 8)
                    ExpectReads(image, wxRect(panelRect.x + 3, panelRect.y + 2, panelRect.width - 6, r.y - panelRect.y - 4),
                                KM::Theme::kTextContrast, label + " title");
                // Large buttons: the label lies below the 32-pixel icon.
                if (dynamic_cast<wxRibbonButtonBar*>(inside) && r.height > 52)
                    ExpectReads(image, wxRect(r.x + 2, r.y + 38, r.width - 4, r.height - 40), KM::Theme::kTextContrast,
                                label + " button labels");
            }
        }
    }
};

// The profile list's rows (a profile, the chosen one, a group heading) and
// the Profile box's text on the Output page.
void ThemeContrastPages::ExpectProfilesRead(const wxImage& page)
{
    auto* output = dynamic_cast<COutputView*>(frame->FindMainView(kPageOutput));
    ASSERT_NE(output, nullptr);
    CProfileListControl& list = *output->GetProfileList();
    const std::vector<ProfileRow>& rows = list.Rows();
    const int chosen = list.GetSelection();
    ASSERT_GE(chosen, 0);
    int profile = -1, heading = -1;
    for (size_t i = 0; i < rows.size(); ++i) {
        const int n = static_cast<int>(i);
        if (n == chosen || !list.IsRowVisible(i) || n == list.HotRow())
            continue;
        int& slot = rows[i].header ? heading : profile;
        if (slot < 0)
            slot = n;
    }
    ASSERT_GE(profile, 0);
    ASSERT_GE(heading, 0);
    for (const auto& [row, what] : {std::pair{chosen, "the chosen profile"}, std::pair{profile, "a profile row"},
                                    std::pair{heading, "a group heading"}}) {
        wxRect r = ClientRectIn(list, list.GetItemRect(static_cast<size_t>(row)), *frame).Deflate(1, 1);
        r.width = std::min(r.width, 120);
        ExpectReads(page, r, KM::Theme::kTextContrast, what);
        if (row == profile) {
            const wxColour back = MostCommon(page, r), theme = KM::Theme::ThemeWindowBackground();
            EXPECT_LE(std::abs(back.Red() - theme.Red()) + std::abs(back.Green() - theme.Green()) +
                          std::abs(back.Blue() - theme.Blue()),
                      6)
                << "a profile row lies on the theme's list background in " << ThemeName() << ": "
                << back.GetAsString(wxC2S_HTML_SYNTAX) << " for " << theme.GetAsString(wxC2S_HTML_SYNTAX);
        }
    }
    CProfileComboBox& combo = *output->GetProfileCombo();
    wxRect box = RectIn(combo, *frame).Deflate(4, 4);
    box.width = std::min(box.width, 100);  // the text, before the button
    ExpectReads(page, box, KM::Theme::kTextContrast, "the Profile box's text");
    const TaskPaneLook::Palette look = TaskPaneLook::CurrentPalette();
    EXPECT_GE(ContrastRatio(look.captionHotText, look.captionFill), KM::Theme::kTextContrast)
        << "a heading under the pointer";
    ExpectGroundOfTheTheme(page, ClientRectIn(list, list.GetItemRect(static_cast<size_t>(heading)), *frame),
                           "a group heading");
}

// The editing page's splitter bars, the Timeline's heading and its ruler
// keep to the theme's grounds, and their marks and texts read on them.
void ThemeContrastPages::ExpectEditingGroundsKeepToTheTheme(const wxImage& page)
{
    auto* editing = dynamic_cast<CEditingView*>(frame->FindMainView(kPageEditing));
    ASSERT_NE(editing, nullptr);
    auto* timeline = dynamic_cast<CTimelinePane*>(editing->ActivePane());
    ASSERT_NE(timeline, nullptr);
    int splitters = 0;
    for (wxWindow* child : editing->GetChildren())
        if (dynamic_cast<CKMSplitterExWnd*>(child) && child->IsShownOnScreen()) {
            ++splitters;
            ExpectGroundOfTheTheme(page, RectIn(*child, *frame), "a splitter bar");
        }
    EXPECT_GE(splitters, 2) << "the column's and the ruler's";
    CTimelineCtrl& ruler = *timeline->Ruler();
    const wxRect r = RectIn(ruler, *frame);
    const wxRect heading(r.x, r.y, std::min(r.width, 300), CTimelineDragModel::kCaptionHeight);
    ExpectGroundOfTheTheme(page, heading, "the Timeline's heading");
    ExpectReads(page, wxRect(heading).Deflate(2, 4), KM::Theme::kTextContrast, "the Timeline's heading");
    // The scale's labels and ticks, right of the play position's marker.
    const int scaleTop = r.y + CTimelineDragModel::kCaptionHeight + 1;
    const wxRect labels(r.x + 40, scaleTop + CTimelineScale::kLabelTop - 2, std::min(r.width - 40, 300), 16);
    ExpectGroundOfTheTheme(page, wxRect(r.x + 40, scaleTop, std::min(r.width - 40, 300), 48), "the ruler's band");
    ExpectReads(page, labels, KM::Theme::kTextContrast, "the ruler's times");
    ExpectReads(page, wxRect(labels.x, scaleTop + CTimelineScale::kTickBottom - 5, labels.width, 4),
                KM::Theme::kIconContrast, "the ruler's ticks");

    // The Advanced pane's bands: the list's title above, the chosen row's account below.
    ASSERT_TRUE(frame->DispatchCommand(KM::Cmd::ShowAdvancedPane));
    auto* advanced = dynamic_cast<CAdvancedPane*>(editing->ActivePane());
    ASSERT_NE(advanced, nullptr);
    const wxImage shown = PaintFrame("editing-advanced");
    const wxRect list = RectIn(*advanced->Operations(), *frame);
    const wxRect title(list.x + 4, list.y + 4, std::min(list.width - 8, 200), 24);
    const wxRect account(list.x + 4, list.GetBottom() - 74, std::min(list.width - 8, 200), 40);
    ExpectGroundOfTheTheme(shown, title, "the Advanced list's title band");
    ExpectGroundOfTheTheme(shown, account, "the Advanced row's account");
    ExpectReads(shown, account, KM::Theme::kTextContrast, "the Advanced row's account");
    ASSERT_TRUE(frame->DispatchCommand(KM::Cmd::ShowTimelinePane));
}

// Also runs on its own, in whatever theme the display has.
TEST_F(ThemeContrastPages, RibbonListPreviewAndTimelineRead)
{
    // A damaged file (its row is red) and a clip the preview plays.
    const fs::path clip = fixtures::WriteClip(dir / "clip.mp4");
    ASSERT_FALSE(clip.empty());
    const std::vector<std::wstring> broken = Clips(1);
    Drop({broken[0], Utf8ToWide(clip.string())});
    ASSERT_TRUE(kmtest::PumpUntil([&] {
        return view->GetList()->GetItemCount() == 2 && Files().GetCount() == 2 && !Files().GetAt(0)->m_openError.empty() &&
               Files().GetAt(1)->m_hasVideo;
    }));
    frame->SetSize(1100, 760);
    ShowTab(kCategorySource);
    kmtest::ClickListRow(*view->GetList(), 1);
    const CViewGroup* group = frame->FindGroup(kPageFiles);
    auto* previewPane = dynamic_cast<CSourceTypeFileViewPreview*>(group->pageWindows[2]);
    ASSERT_NE(previewPane, nullptr);
    CPreviewPlayerCtrl* preview = previewPane->GetPlayerCtrl();
    ASSERT_TRUE(kmtest::PumpUntil([&] { return app.GetDocument()->GetCurrentFile() == Files().GetAt(1); }));
    // The damaged row is measured in its own colour, not the selection's.
    view->GetList()->SetItemState(0, 0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);

    const wxImage sources = PaintFrame("sources");
    ASSERT_TRUE(sources.IsOk());
    ExpectRibbonReads(sources, "sources");
    wxListCtrl& list = *view->GetList();
    wxRect row;
    ASSERT_TRUE(list.GetItemRect(0, row, wxLIST_RECT_LABEL));
    row.Offset(RectIn(list, *frame).GetPosition());
    // Its name, before the folder (whose characters the font may lack).
    row = row.Deflate(1, 2);
    row.width = std::min(row.width, 100);
    ExpectReads(sources, row, KM::Theme::kTextContrast, "the row of a file that cannot be read");
    EXPECT_GE(ContrastRatio(list.GetItemTextColour(0), list.GetBackgroundColour()), KM::Theme::kTextContrast)
        << "the colour given to the row of a file that cannot be read, in " << ThemeName();
    // The time stands at the right end of the strip under the picture.
    const wxRect previewRect = RectIn(*preview, *frame);
    wxBitmap scratch(8, 8);
    wxMemoryDC measure(scratch);
    measure.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    const int timeWidth = measure.GetTextExtent("00:00:00.00").x;
    ExpectReads(sources, wxRect(previewRect.GetRight() - timeWidth - 4, previewRect.GetBottom() - 24, timeWidth + 4, 17),
                KM::Theme::kTextContrast, "the preview's time");

    for (const auto& [tab, name] : {std::pair{kCategoryEditing, "editing"}, std::pair{kCategoryOutput, "output"},
                                    std::pair{kCategoryConversion, "conversion"}, std::pair{kCategoryNews, "news"}}) {
        ShowTab(tab);
        const wxImage page = PaintFrame(name);
        ASSERT_TRUE(page.IsOk()) << name;
        ExpectRibbonReads(page, name);
        if (tab == kCategoryOutput)
            ExpectProfilesRead(page);
        if (tab != kCategoryEditing)
            continue;
        // The Timeline's buttons: every icon has ink that stands out of the bar.
        auto* bar = dynamic_cast<wxToolBar*>(wxWindow::FindWindowById(387, frame));
        ASSERT_NE(bar, nullptr);
        const wxColour barBackground = MostCommon(page, RectIn(*bar, *frame));
        for (int command : {KM::Cmd::ZoomOut, KM::Cmd::ZoomIn, KM::Cmd::PlayerStop, KM::Cmd::SetRangeStart}) {
            const wxToolBarToolBase* tool = bar->FindById(command);
            ASSERT_NE(tool, nullptr) << command;
            const wxImage icon = tool->GetNormalBitmap().ConvertToImage();
            double best = 0;
            for (int y = 0; y < icon.GetHeight(); ++y)
                for (int x = 0; x < icon.GetWidth(); ++x) {
                    if ((icon.HasMask() && icon.GetRed(x, y) == icon.GetMaskRed() && icon.GetGreen(x, y) == icon.GetMaskGreen() &&
                         icon.GetBlue(x, y) == icon.GetMaskBlue()) ||
                        (icon.HasAlpha() && icon.GetAlpha(x, y) < 128))
                        continue;
                    best = std::max(best, ContrastRatio(kmtest::PixelAt(icon, x, y), barBackground));
                }
            EXPECT_GE(best, KM::Theme::kIconContrast) << "Timeline button " << command << " in " << ThemeName();
        }
        ExpectEditingGroundsKeepToTheTheme(page);
    }
}

// The check above in a light and in a dark theme, each in a program of its own.
TEST(ThemeContrast, MainPagesReadInALightAndADarkTheme)
{
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    for (const char* theme : {"Adwaita", "Adwaita:dark"}) {
        // A sharded run's variables would deal the child's one test to another shard.
        const std::string command = std::string("env -u GTEST_TOTAL_SHARDS -u GTEST_SHARD_INDEX -u GTEST_SHARD_STATUS_FILE GTK_THEME='") +
                                    theme + "' '" + self +
                                    "' --gtest_filter=ThemeContrastPages.* --gtest_color=no 2>&1";
        FILE* child = popen(command.c_str(), "r");
        ASSERT_NE(child, nullptr) << theme;
        std::string output;
        std::array<char, 4096> buffer{};
        while (size_t n = fread(buffer.data(), 1, buffer.size(), child))
            output.append(buffer.data(), n);
        const int status = pclose(child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << theme << ":\n" << output;
        EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << theme << ":\n" << output;
    }
}

}  // namespace
