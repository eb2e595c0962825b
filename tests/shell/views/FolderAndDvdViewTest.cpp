// The folder and DVD pages inside the main window: browsing a folder tree with
// "[..]", check marks kept as the sources' exclusions, and a DVD's titles.
#include "shell/ShellTestSupport.h"
#include "fixtures/DvdImageFixture.h"
#include "fixtures/DvdFixture.h"
#include "fixtures/MediaFixtures.h"
#include "wx/WxTestSupport.h"
#include "controls/convert/OutputRichEditCtrl.h"
#include "controls/ids/CommandIds.h"
#include "controls/res/ResourceBridge.h"
#include "controls/small/ErrorCaptionWnd.h"
#include "model/project/Project.h"
#include "platform/Settings.h"
#include "platform/TextConv.h"
#include "shell/KestrelMediaApp.h"
#include "document/KestrelMediaDoc.h"
#include "shell/frame/MainFrame.h"
#include "shell/frame/PageKinds.h"
#include "controls/toolbar/KMToolbar.h"
#include "shell/views/ConvertView.h"
#include "shell/views/DvdDrives.h"
#include "shell/views/SourceIcons.h"
#include "shell/views/SourceTypeDVDView.h"
#include "shell/views/SourceTypeFolderViewFiles.h"
#include <cstdlib>
#include <gtest/gtest.h>
#include <wx/combobox.h>
#include <fstream>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/splitter.h>
#include <wx/toolbar.h>

namespace {

namespace fs = std::filesystem;

TEST(FolderView, MaskChoicesStartWithEverythingThenTheFormatsInOrder)
{
    const auto masks = CSourceTypeFolderViewFiles::MaskChoices();
    ASSERT_GE(masks.size(), 3u);
    EXPECT_EQ(masks[0], L"*.*");
    EXPECT_EQ(masks[1], L"*.avi");
    EXPECT_EQ(masks.back(), L"*.ogg");
}

TEST(DvdDrives, OpticalDrivesThenMountedDiscsHoldingVideoTs)
{
    const fs::path root = shelltest::TestFolder("DvdDrives");
    const auto device = [&](const std::string& name, const std::string& type) {
        fs::create_directories(root / "block" / name / "device");
        std::ofstream(root / "block" / name / "device" / "type") << type << "\n";
    };
    device("sr1", "5");
    device("sr0", "5");
    device("sda", "0");
    fs::create_directories(root / "block" / "loop0");  // no device folder
    fs::create_directories(root / "My Disc" / "VIDEO_TS");
    fs::create_directories(root / "udf" / "VIDEO_TS");
    fs::create_directories(root / "data" / "FILES");
    fs::create_directories(root / "home" / "VIDEO_TS");
    // The mount table writes a space as \040, also in the tests' own folder.
    const auto field = [](const fs::path& p) {
        std::string out;
        for (char c : p.string()) out += c == ' ' ? std::string("\\040") : std::string(1, c);
        return out;
    };
    const std::string mounts = "/dev/sr0 " + field(root / "My Disc") + " iso9660 ro 0 0\n" + // a video disc
                               "/dev/sr1 " + field(root / "udf") + " udf ro 0 0\n" +         // another
                               "/dev/sr2 " + field(root / "data") + " iso9660 ro 0 0\n" +    // no VIDEO_TS
                               "/dev/sda1 " + field(root / "home") + " ext4 rw 0 0\n" +      // not a disc
                               "garbage\n";
    const std::vector<std::wstring> drives = ListDvdDrives(root / "block", mounts);
    EXPECT_EQ(drives, (std::vector<std::wstring>{L"/dev/sr0", L"/dev/sr1", Utf8ToWide((root / "My Disc").string()),
                                                 Utf8ToWide((root / "udf").string())}));
    EXPECT_TRUE(ListDvdDrives(root / "none", "").empty());  // a machine without drives lists nothing
}

TEST(SourceIcons, ExactTypeThenItsFamilyThenAPlainFile)
{
    const struct {
        std::string mime;
        std::vector<std::string> names;
    } cases[] = {
        {"video/mp4", {"video-mp4", "video-x-generic", "text-x-generic"}},
        {"audio/mpeg", {"audio-mpeg", "audio-x-generic", "text-x-generic"}},
        {"image/png", {"image-png", "image-x-generic", "text-x-generic"}},
        {"application/x-iso9660-image", {"application-x-iso9660-image", "text-x-generic"}},
        {"", {"text-x-generic"}},
        {"video/", {"text-x-generic"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IconNamesForMimeType(c.mime), c.names) << c.mime;
    const fs::path dir = shelltest::TestFolder("SourceIcons");
    EXPECT_EQ(IconNamesForPath(Utf8ToWide(dir.string())), FolderIconNames());
    EXPECT_EQ(IconNamesForPath(Utf8ToWide((dir / "clip.mp4").string())).back(), "text-x-generic");
}

// The DVD page's menu says that its browse item takes a disc image too, as
// the chooser it opens does.
TEST(DvdMenu, TheBrowseItemSaysItTakesAnImageToo)
{
    shelltest::ResourceScope resources;
    std::unique_ptr<wxMenu> menu = KM::Res::LoadMenu(351);
    ASSERT_NE(menu, nullptr);
    wxMenuItem* browse = menu->FindItem(KM::Cmd::BrowseDvd);
    ASSERT_NE(browse, nullptr);
    EXPECT_NE(browse->GetItemLabelText().Lower().Find("image"), wxNOT_FOUND) << browse->GetItemLabelText();
}

class SourcePagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(shelltest::StartProgram(app));
        frame = dynamic_cast<CMainFrame*>(app.GetMainFrame());
        ASSERT_NE(frame, nullptr);
        dir = shelltest::TestFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    void TearDown() override
    {
        shelltest::StopProgram(app);
    }
    std::vector<wxString> Rows(wxListCtrl* list)
    {
        std::vector<wxString> rows;
        for (long r = 0; r < list->GetItemCount(); ++r)
            rows.push_back(list->GetItemText(r).AfterLast('/'));  // file rows show the whole path
        return rows;
    }
    CProject& Project() { return *app.GetDocument()->GetProject(); }
    // The DVD page with the disc at path typed into its drive box; null when
    // the page is missing.
    CSourceTypeDVDView* ShowDisc(const fs::path& path)
    {
        if (!frame->DispatchCommand(KM::Cmd::SourceDvd))
            return nullptr;
        auto* view = dynamic_cast<CSourceTypeDVDView*>(frame->FindMainView(kPageDvd));
        if (!view)
            return nullptr;
        view->GetDriveCombo()->SetValue(wxString::FromUTF8(path.string()));
        return view->OnExecuteCommand(KM::Cmd::TakeTypedDrive) ? view : nullptr;
    }

    CKestrelMediaApp app;
    CMainFrame* frame = nullptr;
    fs::path dir;
};

TEST_F(SourcePagesTest, AFolderIsBrowsedWithItsParentRowAndUncheckedFilesAreLeftOut)
{
    const fs::path root = dir / "root";
    ASSERT_FALSE(fixtures::WriteClip(root / "a.mp4").empty());
    ASSERT_FALSE(fixtures::WriteClip(root / "sub" / "b.mp4").empty());
    kmtest::ModalHook hook;  // the folder chooser the page opens first is cancelled
    ASSERT_TRUE(frame->DispatchCommand(KM::Cmd::SourceFolder));
    auto* view = dynamic_cast<CSourceTypeFolderViewFiles*>(frame->FindMainView(kPageFolder));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(frame->ShownGroup()->kind, kPageFolder);

    view->GetPathCombo()->SetValue(wxString::FromUTF8(root.string()));
    ASSERT_TRUE(view->OnExecuteCommand(KM::Cmd::TakeTypedFolder));
    wxListCtrl* list = view->GetList();
    EXPECT_EQ(Rows(list), (std::vector<wxString>{"sub", "a.mp4"}));  // no "[..]" at the top
    EXPECT_TRUE(list->IsItemChecked(1));
    // The rows' icons come from the desktop's theme: the subfolder shows the
    // theme's folder, the clip another picture.
    const auto image = [&](long row) {
        wxListItem item;
        item.SetId(row);
        item.SetMask(wxLIST_MASK_IMAGE);
        list->GetItem(item);
        return item.GetImage();
    };
    const wxBitmap folderIcon = LoadThemeIcon(FolderIconNames(), wxSize(16, 16));
    ASSERT_TRUE(folderIcon.IsOk()) << "the desktop icon theme (adwaita-icon-theme) is installed with GTK";
    ASSERT_GE(image(0), 0);
    ASSERT_GE(image(1), 0);
    EXPECT_NE(image(0), image(1));
    const wxImage shown = list->GetImageList(wxIMAGE_LIST_SMALL)->GetBitmap(image(0)).ConvertToImage();
    const wxImage theme = folderIcon.ConvertToImage().Rescale(16, 16, wxIMAGE_QUALITY_HIGH);
    int same = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            same += kmtest::PixelAt(shown, x, y) == kmtest::PixelAt(theme, x, y) ? 1 : 0;
    EXPECT_GT(same, 16 * 16 * 9 / 10);

    view->SetFolder(L"sub");
    EXPECT_EQ(Rows(list), (std::vector<wxString>{"[..]", "b.mp4"}));
    // The folder box shows the folder that is open.
    EXPECT_EQ(fs::path(view->GetPathCombo()->GetValue().utf8_string()), root / "sub");
    view->SetFolder(L"[..]");
    ASSERT_EQ(Rows(list), (std::vector<wxString>{"sub", "a.mp4"}));
    EXPECT_EQ(fs::path(view->GetPathCombo()->GetValue().utf8_string()), root);
    EXPECT_EQ(list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED), 0);  // the folder just left

    const std::wstring a = Project().InputFolder().m_listed.GetAt(0)->m_fileName;
    list->CheckItem(1, false);
    EXPECT_EQ(Project().InputFolder().IsNotSelected(a), 0);
    ASSERT_TRUE(view->OnExecuteCommand(KM::Cmd::CheckAllRows));
    EXPECT_EQ(Project().InputFolder().IsNotSelected(a), 1);
    EXPECT_TRUE(app.GetDocument()->IsModified());
}

TEST_F(SourcePagesTest, ADvdFolderListsItsTitlesAndTheirMarksStay)
{
    std::string error;
    const fs::path disc = fixtures::WriteDvd(dir / "disc", &error);
    if (disc.empty())
        GTEST_SKIP() << error;
    kmtest::ModalHook hook;
    CSourceTypeDVDView* view = ShowDisc(disc);
    ASSERT_NE(view, nullptr);
    wxListCtrl* list = view->GetList();
    ASSERT_EQ(list->GetItemCount(), 2);
    CInputDVD& dvd = Project().InputDVD();
    const std::wstring first = dvd.m_titles.GetAt(0)->m_fileName;
    list->CheckItem(0, false);
    EXPECT_EQ(dvd.IsNotSelected(first), 0);
    EXPECT_EQ(dvd.m_excluded.GetCount(), 1u);
    view->OnInitialUpdate();  // rebuilt: the mark stays off
    EXPECT_FALSE(list->IsItemChecked(0));
    EXPECT_TRUE(list->IsItemChecked(1));
    list->CheckItem(0, true);
    EXPECT_EQ(dvd.IsNotSelected(first), 1);
    EXPECT_TRUE(kmtest::SaveWindowPng(*frame, "source-dvd-page"));
}

// A disc with one damaged title set opens with the other set's titles, and
// the user is told which set was left out: in the status bar, whatever page
// is shown, and as an error line of the conversion log.
TEST_F(SourcePagesTest, ADvdWithADamagedTitleSetListsTheRestAndNamesTheSetLeftOut)
{
    std::string error;
    const fs::path disc = fixtures::WriteDvdWithTitleSets(dir / "disc", 2, &error);
    if (disc.empty())
        GTEST_SKIP() << error;
    ASSERT_TRUE(fixtures::TruncateDvdTitleSet(disc, 2));
    kmtest::ModalHook hook;
    CSourceTypeDVDView* view = ShowDisc(disc);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetList()->GetItemCount(), 2);

    const wxString said = wxString::FromUTF8(disc.string()) + "\" was read without its damaged title sets: 2.";
    CErrorCaptionWnd* caption = frame->GetCaption();
    ASSERT_NE(caption, nullptr);
    // The caption may be cut to fit; its tool tip holds the whole text.
    ASSERT_TRUE(kmtest::PumpUntil([&] { return !caption->GetCaption().empty(); }));
    EXPECT_TRUE(caption->GetToolTipText().EndsWith(said)) << caption->GetToolTipText();
    auto* convert = dynamic_cast<CConvertView*>(frame->FindMainView(kPageConversion));
    ASSERT_NE(convert, nullptr);
    COutputRichEditCtrl* log = convert->GetLog();
    ASSERT_TRUE(kmtest::PumpUntil([&] { return log->GetValue().Contains(said); })) << log->GetValue();
    long from = log->GetValue().Find(said);
    wxTextAttr style;
    ASSERT_TRUE(log->GetStyle(from, style));
    EXPECT_EQ(style.GetTextColour(), COutputRichEditCtrl::KindColour(2));  // an error line
    EXPECT_EQ(log->GetValue().Find(said), log->GetValue().rfind(said));    // once

    // Reading the titles again says it again.
    app.GetDocument()->BroadcastClearMessages();
    ASSERT_TRUE(kmtest::PumpUntil([&] { return log->GetValue().empty(); }));
    ASSERT_TRUE(view->OnExecuteCommand(KM::Cmd::ReloadDvdTitles));
    EXPECT_EQ(view->GetList()->GetItemCount(), 2);
    ASSERT_TRUE(kmtest::PumpUntil([&] { return log->GetValue().Contains(said); })) << log->GetValue();
}

TEST_F(SourcePagesTest, ADvdImageFileListsTheSameTitlesAsItsFolder)
{
    std::string error;
    const fs::path iso = fixtures::WriteDvdImage(dir, &error);
    if (iso.empty())
        GTEST_SKIP() << error;
    kmtest::ModalHook hook;
    CSourceTypeDVDView* view = ShowDisc(iso);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->GetList()->GetItemCount(), 2);
    EXPECT_EQ(Project().InputDVD().m_titles.GetCount(), 2u);
    // A title is shown by the disc's path and its number, not by the path
    // the engine opens it with.
    // The row shows the name whole (the folder maybe shortened), the tip the whole path.
    for (long row = 0; row < 2; ++row) {
        const std::wstring title = L"disc.iso#" + std::to_wstring(row + 1);
        EXPECT_TRUE(view->GetList()->GetItemText(row).EndsWith(L"/" + title)) << view->GetList()->GetItemText(row);
        EXPECT_EQ(view->RowTip(row), Utf8ToWide((iso.parent_path() / "").string()) + title);
    }
}

// Turning "include subfolders" off keeps the marks of the rows that stay:
// a mark follows the folder's list of unchecked paths, nothing else.
TEST_F(SourcePagesTest, IncludeSubfoldersOffKeepsTheMarksOfTheTopFolder)
{
    const fs::path root = dir / "root";
    ASSERT_FALSE(fixtures::WriteClip(root / "a.mp4").empty());
    ASSERT_FALSE(fixtures::WriteClip(root / "b.mp4").empty());
    ASSERT_FALSE(fixtures::WriteClip(root / "sub" / "c.mp4").empty());
    kmtest::ModalHook hook;
    ASSERT_TRUE(frame->DispatchCommand(KM::Cmd::SourceFolder));
    auto* view = dynamic_cast<CSourceTypeFolderViewFiles*>(frame->FindMainView(kPageFolder));
    ASSERT_NE(view, nullptr);
    view->GetPathCombo()->SetValue(wxString::FromUTF8(root.string()));
    ASSERT_TRUE(view->OnExecuteCommand(KM::Cmd::TakeTypedFolder));
    CInputFolder& folder = Project().InputFolder();
    if (!folder.m_recursive) {
        ASSERT_TRUE(view->OnExecuteCommand(KM::Cmd::FolderRecursive));
    }
    wxListCtrl* list = view->GetList();
    ASSERT_EQ(Rows(list), (std::vector<wxString>{"sub", "a.mp4", "b.mp4"}));
    list->CheckItem(2, false);  // b.mp4 is left out
    ASSERT_EQ(folder.IsNotSelected(folder.m_listed.GetAt(1)->m_fileName), 0);

    ASSERT_TRUE(view->OnExecuteCommand(KM::Cmd::FolderRecursive));
    ASSERT_EQ(folder.m_recursive, 0);
    ASSERT_EQ(Rows(list), (std::vector<wxString>{"a.mp4", "b.mp4"}));
    EXPECT_TRUE(list->IsItemChecked(0));
    EXPECT_FALSE(list->IsItemChecked(1));
    EXPECT_EQ(folder.IsNotSelected(folder.m_listed.GetAt(0)->m_fileName), 1);
    EXPECT_EQ(folder.IsNotSelected(folder.m_listed.GetAt(1)->m_fileName), 0);

    // Back on: the subfolder is there again, checked, and the marks stay.
    ASSERT_TRUE(view->OnExecuteCommand(KM::Cmd::FolderRecursive));
    ASSERT_EQ(Rows(list), (std::vector<wxString>{"sub", "a.mp4", "b.mp4"}));
    EXPECT_TRUE(list->IsItemChecked(0));
    EXPECT_TRUE(list->IsItemChecked(1));
    EXPECT_FALSE(list->IsItemChecked(2));
}

// The boxes and buttons of the folder and DVD toolbars say what they are for.
// The folder and DVD pages lay out toolbar and list alike: the list lies
// within its page below the toolbar, so its last row can be scrolled into
// view and clicked; a column narrowed as far as it goes keeps every tool in
// view, the mask box wide enough for a whole mask.
TEST_F(SourcePagesTest, TheListLiesWithinItsPageAndANarrowColumnKeepsEveryToolInView)
{
    const fs::path root = dir / "many";
    fs::create_directories(root);
    for (int i = 0; i < 40; ++i)
        std::ofstream(root / ("clip" + std::to_string(100 + i) + ".mp4")) << "not really a clip";
    kmtest::ModalHook hook;
    ASSERT_TRUE(frame->DispatchCommand(KM::Cmd::SourceFolder));
    auto* folder = dynamic_cast<CSourceTypeFolderViewFiles*>(frame->FindMainView(kPageFolder));
    ASSERT_NE(folder, nullptr);
    folder->GetPathCombo()->SetValue(wxString::FromUTF8(root.string()));
    ASSERT_TRUE(folder->OnExecuteCommand(KM::Cmd::TakeTypedFolder));
    ASSERT_EQ(folder->GetList()->GetItemCount(), 40);
    // A list height that is whole rows: at some heights wxWidgets' generic
    // list scrolls its last row into view one pixel short.
    frame->SetSize(wxSize(700, 525));
    ASSERT_TRUE(kmtest::PumpUntil([&] { return frame->GetSize() == wxSize(700, 525); }));

    const auto within = [](const wxRect& inner, const wxRect& outer) { return outer.Contains(inner); };
    const auto check = [&](CBaseListView& view, const char* page) {
        ASSERT_TRUE(kmtest::PumpUntil([&] { return view.IsShownOnScreen() && view.GetClientSize().y > 100; })) << page;
        kmtest::PumpFor(std::chrono::milliseconds(50));
        const wxRect pageRect(view.GetClientSize());
        const wxRect toolbar = view.GetToolbar()->GetRect();
        const wxRect list = view.GetList()->GetRect();
        EXPECT_TRUE(within(list, pageRect)) << page << ": the list ends below its page";
        EXPECT_GE(list.y, toolbar.GetBottom() + 1) << page << ": the list lies under the toolbar";
        for (size_t i = 0; i < view.GetToolbar()->GetToolsCount(); ++i) {
            const wxToolBarToolBase* tool = view.GetToolbar()->GetToolByPos(static_cast<int>(i));
            if (tool && tool->IsControl()) {
                EXPECT_LE(tool->GetControl()->GetRect().GetRight(), view.GetToolbar()->GetClientSize().x)
                    << page << ": " << tool->GetControl()->GetClassInfo()->GetClassName() << " is cut off";
            }
        }
    };
    check(*folder, "folder");
    wxListCtrl* list = folder->GetList();
    list->EnsureVisible(39);
    kmtest::PumpFor(std::chrono::milliseconds(50));
    wxRect last;
    ASSERT_TRUE(list->GetItemRect(39, last));
    const wxRect shownRows(list->GetClientSize());
    EXPECT_TRUE(shownRows.Contains(last)) << "the last row scrolled into view";
    kmtest::ClickListRow(*list, 39);
    EXPECT_EQ(list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED), 39);

    wxComboBox* mask = folder->GetMaskCombo();
    // Beside its drop-down button (about as wide as the box is high) a whole mask shows.
    EXPECT_GE(mask->GetSize().x - mask->GetSize().y, mask->GetTextExtent("*.mpeg").x)
        << "mask box " << mask->GetSize().x << "x" << mask->GetSize().y;

    // The column narrowed as far as the splitter lets it.
    for (int kind : {kPageFolder, kPageDvd}) {
        if (kind == kPageDvd) {
            ASSERT_TRUE(frame->DispatchCommand(KM::Cmd::SourceDvd));
        }
        auto* splitter = dynamic_cast<wxSplitterWindow*>(frame->FindGroup(kind)->layoutWindows.front());
        ASSERT_NE(splitter, nullptr);
        splitter->SetSashPosition(40);
        auto* view = dynamic_cast<CBaseListView*>(frame->FindMainView(kind));
        ASSERT_NE(view, nullptr);
        check(*view, kind == kPageDvd ? "narrow DVD" : "narrow folder");
    }
}

TEST_F(SourcePagesTest, TheFolderAndDvdToolbarsShowTheirTips)
{
    kmtest::ModalHook hook;
    ASSERT_TRUE(frame->DispatchCommand(KM::Cmd::SourceFolder));
    auto* folder = dynamic_cast<CSourceTypeFolderViewFiles*>(frame->FindMainView(kPageFolder));
    ASSERT_NE(folder, nullptr);
    ASSERT_TRUE(frame->DispatchCommand(KM::Cmd::SourceDvd));
    auto* dvd = dynamic_cast<CSourceTypeDVDView*>(frame->FindMainView(kPageDvd));
    ASSERT_NE(dvd, nullptr);
    const auto tipOf = [](wxWindow* view, int id) {
        wxWindow* control = view->FindWindow(id);
        return control ? control->GetToolTipText() : wxString("(none)");
    };
    const struct {
        wxString shown;
        unsigned stringId;
    } cases[] = {
        {folder->GetPathCombo()->GetToolTipText(), 481},
        {folder->GetMaskCombo()->GetToolTipText(), 442},
        {tipOf(folder, KM::Cmd::BrowseFolder), 447},
        {dvd->GetDriveCombo()->GetToolTipText(), 482},
        {tipOf(dvd, KM::Cmd::BrowseDvd), 449},
        {tipOf(dvd, KM::Cmd::JoinDvdTitles), 525},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(KM::Res::LoadString(c.stringId).empty()) << c.stringId;
        EXPECT_EQ(c.shown, KM::Res::LoadString(c.stringId)) << c.stringId;
    }
}

}  // namespace
