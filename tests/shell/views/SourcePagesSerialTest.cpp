// The pages driven as the user drives them, with the pointer and the keys of
// the X server: the folder page's double click and Enter, the DVD page's join
// button, the properties grid's switch rows, the advanced pane's empty click,
// the editing page's file steps and the output page's profile buttons. The
// pointer is moved, so these run alone.
#include "shell/ShellTestSupport.h"
#include "shell/panes/EditingPageFixture.h"
#include "fixtures/DvdFixture.h"
#include "fixtures/MediaFixtures.h"
#include "wx/WxTestSupport.h"
#include "controls/format/ListViewFrame.h"
#include "controls/grid/PropertiesCtrl.h"
#include "controls/grid/PropertiesEditCtrl.h"
#include "controls/ids/CommandIds.h"
#include "controls/profile/ProfileListControl.h"
#include "model/output/OutputIds.h"
#include "model/profile/ProfilesMng.h"
#include "model/source/KMFile.h"
#include "platform/PathText.h"
#include "platform/TextConv.h"
#include "player/Player.h"
#include "shell/NewProfileNameDlgImpl.h"
#include "shell/frame/KMRibbonBar.h"
#include "shell/frame/PageKinds.h"
#include "shell/panes/AdvancedPane.h"
#include "shell/views/BaseFilesView.h"
#include "shell/views/OutputView.h"
#include "controls/res/ResourceBridge.h"
#include "shell/ContextMenus.h"
#include "shell/views/SourceTypeDVDView.h"
#include "shell/views/SourceTypeFileView.h"
#include "shell/views/SourceTypeFileViewProperties.h"
#include "shell/views/SourceTypeFolderViewFiles.h"
#include <fstream>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/listctrl.h>
#include <wx/propgrid/props.h>
#include <wx/textctrl.h>
#include <wx/clipbrd.h>
#include <wx/menu.h>
#include <wx/uiaction.h>
#include <wx/xrc/xmlres.h>

namespace {

namespace fs = std::filesystem;
using namespace KM::Cmd;

class SourcePagesSerialTest : public EditingPageFixture {
protected:
    bool OnScreen(wxWindow& w)
    {
        return kmtest::PumpUntil([&] { return w.IsShownOnScreen() && w.GetSize().x > 4; });
    }
    void MoveTo(const wxPoint& screen)
    {
        sim.MouseMove(screen);
        kmtest::PumpFor(std::chrono::milliseconds(30));
    }
    void Click(wxWindow& w)
    {
        ASSERT_TRUE(OnScreen(w));
        const wxRect r = w.GetScreenRect();
        MoveTo(wxPoint(r.x + r.width / 2, r.y + r.height / 2));
        sim.MouseClick();
        kmtest::PumpFor(std::chrono::milliseconds(30));
    }
    // The middle of a row of a report list, on the screen.
    wxPoint RowPoint(wxListCtrl& list, long row)
    {
        wxRect r;
        list.GetItemRect(row, r);
        return list.ClientToScreen(wxPoint(r.x + std::min(r.width / 2, 60), r.y + r.height / 2));
    }
    // A row's labels from its category down, which name it across rebuilds.
    static wxString RowPath(wxPGProperty& row)
    {
        wxString path = row.GetLabel();
        for (wxPGProperty* p = row.GetParent(); p && !p->IsRoot(); p = p->GetParent())
            path = p->GetLabel() + "/" + path;
        return path;
    }
    // The first switch row of the properties grid (a tick box backed by a
    // stored setting), or the one at path.
    static wxPGProperty* SwitchRow(CPropertiesCtrl& grid, int which, const wxString& path = {})
    {
        for (auto it = grid.GetIterator(which); !it.AtEnd(); ++it)
            if (dynamic_cast<wxBoolProperty*>(*it) && (*it)->GetClientData() && (path.empty() || RowPath(**it) == path))
                return *it;
        return nullptr;
    }
    void ShowTab(int position) { frame->GetRibbon()->SetActiveCategory(frame->GetCategory(position)); }
    // The Folder page (its chooser, which opens first, cancelled) listing root.
    CSourceTypeFolderViewFiles* OpenFolderPage(const fs::path& root)
    {
        kmtest::ModalHook hook;
        if (!frame->DispatchCommand(SourceFolder))
            return nullptr;
        auto* view = dynamic_cast<CSourceTypeFolderViewFiles*>(frame->FindMainView(kPageFolder));
        if (!view)
            return nullptr;
        view->GetPathCombo()->SetValue(wxString::FromUTF8(root.string()));
        return view->OnExecuteCommand(KM::Cmd::TakeTypedFolder) ? view : nullptr;
    }

    wxUIActionSimulator sim;
};

TEST_F(SourcePagesSerialTest, OnTheFolderPageADoubleClickPlaysAFileAndEnterOpensAFolder)
{
    const fs::path root = dir / "root";
    ASSERT_FALSE(fixtures::WriteClip(root / "a.mp4").empty());
    ASSERT_FALSE(fixtures::WriteClip(root / "sub" / "b.mp4").empty());
    CSourceTypeFolderViewFiles* view = OpenFolderPage(root);
    ASSERT_NE(view, nullptr);
    wxListCtrl* list = view->GetList();
    ASSERT_EQ(list->GetItemCount(), 2);  // "sub", a.mp4
    ASSERT_TRUE(OnScreen(*list));

    MoveTo(RowPoint(*list, 1));
    sim.MouseDblClick();
    CPlayer& player = app.GetPlayer();
    EXPECT_TRUE(kmtest::PumpUntil([&] { return player.IsPlaying(); })) << "the file row plays in the preview";
    EXPECT_EQ(list->GetItemCount(), 2);  // still the same folder
    player.CloseGraph();

    MoveTo(RowPoint(*list, 0));
    sim.MouseClick();
    kmtest::PumpFor(std::chrono::milliseconds(30));
    ASSERT_EQ(list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED), 0);
    sim.Char(WXK_RETURN);
    ASSERT_TRUE(kmtest::PumpUntil([&] { return list->GetItemCount() == 2 && list->GetItemText(0) == "[..]"; }));
    EXPECT_TRUE(list->GetItemText(1).EndsWith("b.mp4"));
    // And back up with a double click on "[..]".
    MoveTo(RowPoint(*list, 0));
    sim.MouseDblClick();
    EXPECT_TRUE(kmtest::PumpUntil([&] { return list->GetItemCount() == 2 && list->GetItemText(0) == "sub"; }));
}

// A click on the page's "include subfolders" box keeps the marks of the
// top folder's files.
// The keys the lists' menus show work on the lists themselves: Ctrl+A,
// Ctrl+X, Ctrl+V and Ctrl+C on the Files list, Ctrl+A on the Folder list.
TEST_F(SourcePagesSerialTest, TheKeysTheListMenusShowWorkOnTheLists)
{
    const auto accelOf = [](unsigned menuId, int command) {
        std::unique_ptr<wxMenu> menu = KM::Res::LoadMenu(menuId);
        for (wxMenuItem* item : menu ? menu->GetMenuItems() : wxMenuItemList())
            if (!item->IsSeparator() && CContextMenuManager::CommandOfItem(*item) == command) {
                std::unique_ptr<wxAcceleratorEntry> accel(item->GetAccel());
                return accel ? accel->ToString() : wxString("(no key)");
            }
        return wxString("(no item)");
    };
    EXPECT_EQ(accelOf(310, SelectAll), "Ctrl+A");
    EXPECT_EQ(accelOf(310, EditCut), "Ctrl+X");
    EXPECT_EQ(accelOf(310, EditCopy), "Ctrl+C");
    EXPECT_EQ(accelOf(310, EditPaste), "Ctrl+V");
    EXPECT_EQ(accelOf(342, SelectAll), "Ctrl+A");

    std::vector<std::wstring> clips;
    for (int i = 0; i < 3; ++i) {
        const fs::path clip = dir / ("key" + std::to_string(i) + ".mp4");
        std::ofstream(clip) << "not really a clip";
        clips.push_back(WideFromPath(clip));
    }
    ShowTab(kCategorySource);
    auto* files = dynamic_cast<CSourceTypeFileView*>(frame->FindMainView(kPageFiles));
    ASSERT_NE(files, nullptr);
    wxListCtrl* list = files->GetList();
    files->AddFiles(clips);
    const int count = list->GetItemCount();  // the page's own clip and these
    ASSERT_GE(count, 3);
    ASSERT_TRUE(OnScreen(*list));
    kmtest::PumpFor(std::chrono::milliseconds(100));
    MoveTo(RowPoint(*list, 1));
    sim.MouseClick();
    ASSERT_TRUE(kmtest::PumpUntil([&] { return list->GetSelectedItemCount() == 1 && wxWindow::FindFocus(); }));
    const auto ctrl = [&](int key) {
        sim.Char(key, wxMOD_CONTROL);
        kmtest::PumpFor(std::chrono::milliseconds(30));
    };
    ctrl('a');
    EXPECT_TRUE(kmtest::PumpUntil([&] { return list->GetSelectedItemCount() == count; })) << "Ctrl+A";
    ctrl('x');
    EXPECT_TRUE(kmtest::PumpUntil([&] { return list->GetItemCount() == 0; })) << "Ctrl+X";
    ctrl('v');
    EXPECT_TRUE(kmtest::PumpUntil([&] { return list->GetItemCount() == count; })) << "Ctrl+V";
    {
        wxClipboardLocker lock;
        ASSERT_TRUE(!!lock);
        wxTheClipboard->Clear();
    }
    list->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    list->SetFocus();
    ctrl('c');
    EXPECT_TRUE(kmtest::PumpUntil([&] { return !CSourceTypeFileView::ClipboardFiles().empty(); })) << "Ctrl+C";

    const fs::path root = dir / "root";
    ASSERT_FALSE(fixtures::WriteClip(root / "a.mp4").empty());
    ASSERT_FALSE(fixtures::WriteClip(root / "b.mp4").empty());
    CSourceTypeFolderViewFiles* folder = OpenFolderPage(root);
    ASSERT_NE(folder, nullptr);
    wxListCtrl* rows = folder->GetList();
    ASSERT_EQ(rows->GetItemCount(), 2);
    ASSERT_TRUE(OnScreen(*rows));
    kmtest::PumpFor(std::chrono::milliseconds(100));
    MoveTo(RowPoint(*rows, 0));
    sim.MouseClick();
    ASSERT_TRUE(kmtest::PumpUntil([&] { return rows->GetSelectedItemCount() == 1; }));
    ctrl('a');
    EXPECT_TRUE(kmtest::PumpUntil([&] { return rows->GetSelectedItemCount() == 2; })) << "Ctrl+A on the folder list";
}

// Enter in the path box as it stands, with a subfolder open, takes no new
// folder: the project's folder stays the top one and an unticked file stays
// unticked.
TEST_F(SourcePagesSerialTest, EnterInTheUnchangedFolderBoxKeepsTheFolderAndTheMarks)
{
    const fs::path root = dir / "root";
    ASSERT_FALSE(fixtures::WriteClip(root / "sub" / "a.mp4").empty());
    ASSERT_FALSE(fixtures::WriteClip(root / "sub" / "b.mp4").empty());
    CSourceTypeFolderViewFiles* view = OpenFolderPage(root);
    ASSERT_NE(view, nullptr);
    wxListCtrl* list = view->GetList();
    ASSERT_EQ(list->GetItemCount(), 1);  // "sub"
    view->SetFolder(L"sub");
    ASSERT_EQ(list->GetItemCount(), 3);  // "[..]", a.mp4, b.mp4
    list->CheckItem(2, false);
    const CInputFolder& folder = Project().InputFolder();
    const std::wstring top = folder.m_folder;
    wxComboBox* box = view->GetPathCombo();
    ASSERT_TRUE(OnScreen(*box));
    Click(*box);
    box->SetFocus();
    kmtest::PumpFor(std::chrono::milliseconds(30));
    sim.Char(WXK_RETURN);
    kmtest::PumpFor(std::chrono::milliseconds(100));
    EXPECT_EQ(folder.m_folder, top);
    EXPECT_EQ(folder.m_subPath, L"sub");
    ASSERT_EQ(list->GetItemCount(), 3);
    EXPECT_TRUE(list->IsItemChecked(1));
    EXPECT_FALSE(list->IsItemChecked(2)) << "the unticked file stays unticked";
}

TEST_F(SourcePagesSerialTest, ClickingIncludeSubfoldersOffKeepsTheFilesMarks)
{
    const fs::path root = dir / "root";
    ASSERT_FALSE(fixtures::WriteClip(root / "a.mp4").empty());
    ASSERT_FALSE(fixtures::WriteClip(root / "b.mp4").empty());
    ASSERT_FALSE(fixtures::WriteClip(root / "sub" / "c.mp4").empty());
    CSourceTypeFolderViewFiles* view = OpenFolderPage(root);
    ASSERT_NE(view, nullptr);
    wxListCtrl* list = view->GetList();
    ASSERT_EQ(list->GetItemCount(), 3);  // "sub", a.mp4, b.mp4
    list->CheckItem(2, false);
    auto* box = dynamic_cast<wxCheckBox*>(wxWindow::FindWindowByLabel("+", view));
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->GetValue());
    kmtest::PumpFor(std::chrono::milliseconds(100));  // the page laid out in the window
    Click(*box);
    ASSERT_TRUE(kmtest::PumpUntil([&] { return list->GetItemCount() == 2; }));
    EXPECT_EQ(Project().InputFolder().m_recursive, 0);
    EXPECT_TRUE(list->IsItemChecked(0));
    EXPECT_FALSE(list->IsItemChecked(1));
}

TEST_F(SourcePagesSerialTest, TheDvdPagesJoinButtonShowsAndTogglesTheJoinFlag)
{
    std::string error;
    const fs::path disc = fixtures::WriteDvd(dir / "disc", &error);
    if (disc.empty())
        GTEST_SKIP() << error;
    kmtest::ModalHook hook;
    ASSERT_TRUE(frame->DispatchCommand(SourceDvd));
    auto* view = dynamic_cast<CSourceTypeDVDView*>(frame->FindMainView(kPageDvd));
    ASSERT_NE(view, nullptr);
    wxCheckBox* join = view->GetJoinButton();
    ASSERT_NE(join, nullptr);
    view->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_FALSE(join->IsEnabled());  // no disc open
    view->GetDriveCombo()->SetValue(wxString::FromUTF8(disc.string()));
    ASSERT_TRUE(view->OnExecuteCommand(KM::Cmd::TakeTypedDrive));
    view->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    ASSERT_TRUE(join->IsEnabled());
    const int before = Project().InputDVD().m_join;
    EXPECT_EQ(join->GetValue(), before != 0);

    app.GetDocument()->SetModifiedFlag(false);
    kmtest::PumpFor(std::chrono::milliseconds(100));  // the toolbar laid out in the window
    Click(*join);
    EXPECT_TRUE(kmtest::PumpUntil([&] { return Project().InputDVD().m_join == 1 - before; }));
    EXPECT_TRUE(app.GetDocument()->IsModified());
    view->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_EQ(join->GetValue(), before == 0);
    Click(*join);
    EXPECT_TRUE(kmtest::PumpUntil([&] { return Project().InputDVD().m_join == before; }));
    Project().InputDVD().m_join = 1 - before;  // set elsewhere (an opened project): the button follows
    view->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_EQ(join->GetValue(), before == 0);
}

TEST_F(SourcePagesSerialTest, ASwitchRowTickedInThePropertiesGridMarksTheProjectAndReopensThePreview)
{
    ShowTab(kCategorySource);
    auto* files = dynamic_cast<CBaseFilesView*>(frame->FindMainView(kPageFiles));
    files->OnInitialUpdate();
    files->GetList()->SetItemState(0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                                   wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    ASSERT_TRUE(kmtest::PumpUntil([&] { return app.GetDocument()->GetCurrentFile() == entry; }));
    auto* properties = dynamic_cast<CSourceTypeFileViewProperties*>(frame->FindGroup(kPageFiles)->pageWindows.at(1));
    ASSERT_NE(properties, nullptr);
    CPropertiesCtrl* grid = properties->GetGrid();
    ASSERT_TRUE(kmtest::PumpUntil([&] { return grid->GetSource() == entry; }));
    grid->ExpandAll();
    // The clip's video stream has its on/off switch.
    wxPGProperty* row = SwitchRow(*grid, wxPG_ITERATE_VISIBLE);
    ASSERT_NE(row, nullptr);
    const bool before = row->GetValue().GetBool();
    const wxString where = RowPath(*row);  // the grid's rows are built anew on the change
    grid->EnsureVisible(row);
    kmtest::PumpFor(std::chrono::milliseconds(50));
    const wxRect rect = grid->GetPropertyRect(row, row);  // in the grid's scrolled area
    app.GetDocument()->SetModifiedFlag(false);
    ASSERT_TRUE(OnScreen(*grid));
    // The value cell, right of the splitter.
    const wxPoint cell =
        grid->CalcScrolledPosition(wxPoint(grid->GetSplitterPosition() + 10, rect.y + rect.height / 2));
    ASSERT_EQ(grid->HitTest(cell).GetProperty(), row);
    MoveTo(grid->GetPanel()->ClientToScreen(cell));
    sim.MouseClick();
    ASSERT_TRUE(kmtest::PumpUntil([&] { return app.GetDocument()->IsModified(); }));
    EXPECT_EQ(grid->GetSource(), entry);  // rebuilt from the same entry
    wxPGProperty* again = SwitchRow(*grid, wxPG_ITERATE_ALL, where);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again->GetValue().GetBool(), before);
}

// The tip the toolkit would show at a point of the screen: the one of the
// window there, else of its nearest parent that has one (GTK asks up the
// widget tree the same way).
wxString TipAt(const wxPoint& screen)
{
    for (wxWindow* w = wxFindWindowAtPoint(screen); w && !w->IsTopLevel(); w = w->GetParent())
        if (w->GetToolTip())
            return w->GetToolTipText();
    return {};
}

// A row's tip is for that row alone: it goes over the column titles, over
// another row it is that row's, and it goes with the rows (removed, or those
// of another project).
TEST_F(SourcePagesSerialTest, ARowsTipBelongsToTheRowUnderThePointer)
{
    const fs::path other = fixtures::WriteClip(dir / "other.mp4");
    ASSERT_FALSE(other.empty());
    Project().InputFiles().AddFile(Utf8ToWide(other.string()));
    ShowTab(kCategorySource);
    auto* files = dynamic_cast<CBaseFilesView*>(frame->FindMainView(kPageFiles));
    ASSERT_NE(files, nullptr);
    files->OnInitialUpdate();
    wxListCtrl* list = files->GetList();
    ASSERT_EQ(list->GetItemCount(), 2);
    ASSERT_TRUE(OnScreen(*list));
    auto tipBecomes = [&](const wxPoint& at, const wxString& tip) {
        return kmtest::PumpUntil([&] { return TipAt(at) == tip; }, std::chrono::seconds(2));
    };
    wxWindow* titles = nullptr;
    for (wxWindow* child : list->GetChildren())
        if (child->GetName() == "wxlistctrlcolumntitles")
            titles = child;
    ASSERT_NE(titles, nullptr);
    const wxPoint overTitles = titles->ClientToScreen(wxPoint(20, titles->GetClientSize().y / 2));

    for (int round = 0; round < 2; ++round) {
        for (long row : {0L, 1L, 0L}) {
            MoveTo(RowPoint(*list, row));
            EXPECT_TRUE(tipBecomes(RowPoint(*list, row), wxString(files->RowTip(row)))) << "row " << row;
        }
        MoveTo(overTitles);
        EXPECT_TRUE(tipBecomes(overTitles, "")) << "over the column titles: " << TipAt(overTitles);
    }

    // The rows go while the pointer rests on one.
    const wxPoint firstRow = RowPoint(*list, 0);
    MoveTo(firstRow);
    ASSERT_TRUE(tipBecomes(firstRow, wxString(files->RowTip(0))));
    ASSERT_TRUE(Run(RemoveAllSources));
    ASSERT_EQ(list->GetItemCount(), 0);
    EXPECT_TRUE(tipBecomes(firstRow, "")) << "over the empty list: " << TipAt(firstRow);

    // Another project's rows: no tip of the old project's row stays.
    Project().InputFiles().AddFile(Utf8ToWide(other.string()));
    files->OnInitialUpdate();
    MoveTo(firstRow + wxPoint(1, 0));
    ASSERT_TRUE(tipBecomes(firstRow, wxString(files->RowTip(0))));
    app.GetDocument()->SetModifiedFlag(false);
    ASSERT_TRUE(app.GetDocument()->OnNewDocument());
    EXPECT_TRUE(tipBecomes(firstRow, "")) << "over the new project's list: " << TipAt(firstRow);
}

TEST_F(SourcePagesSerialTest, AClickBetweenTheAdvancedOperationsKeepsTheChosenOne)
{
    ShowEditing();
    ASSERT_TRUE(Run(ShowAdvancedPane));
    auto* pane = view->PaneOf<CAdvancedPane>(kAdvancedKey);
    ASSERT_NE(pane, nullptr);
    pane->OnFormatChanged(ADV_OPERATION_SPLIT);
    wxListCtrl* list = pane->Operations()->GetList();
    ASSERT_TRUE(OnScreen(*list));
    // Below the last icon: no row there.
    wxRect last;
    ASSERT_TRUE(list->GetItemRect(list->GetItemCount() - 1, last));
    const wxPoint empty(list->GetClientSize().x - 5, list->GetClientSize().y - 5);
    ASSERT_FALSE(last.Contains(empty));
    int flags = 0;
    ASSERT_EQ(list->HitTest(empty, flags), wxNOT_FOUND);
    MoveTo(list->ClientToScreen(empty));
    sim.MouseClick();
    kmtest::PumpFor(std::chrono::milliseconds(50));
    EXPECT_EQ(pane->GetCurrentFormat(), ADV_OPERATION_SPLIT);
    const long selected = list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    ASSERT_GE(selected, 0);
    EXPECT_EQ(static_cast<int>(list->GetItemData(selected)), ADV_OPERATION_SPLIT);
}

}  // namespace

#include "shell/frame/MainFrmRibbon.h"
#include <wx/choice.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/ribbon/page.h>
#include <wx/ribbon/panel.h>

namespace {

// Whether a button bar of the ribbon page holds command.
bool PageHasButton(wxWindow* page, int command)
{
    for (wxWindow* child : page->GetChildren()) {
        if (auto* bar = dynamic_cast<wxRibbonButtonBar*>(child); bar && bar->GetItemById(command))
            return true;
        if (PageHasButton(child, command))
            return true;
    }
    return false;
}

TEST_F(SourcePagesSerialTest, TheEditingPageStepsThroughTheFilesByItsArrowsAndCtrlPageKeys)
{
    const fs::path second = fixtures::WriteClip(dir / "second.mp4");
    ASSERT_FALSE(second.empty());
    CKMFile* two = Project().InputFiles().AddFile(Utf8ToWide(second.string()));
    ShowEditing();
    ASSERT_EQ(app.GetDocument()->GetCurrentFile(), entry);
    wxRibbonPage* editing = frame->GetCategory(kCategoryEditing);
    EXPECT_TRUE(PageHasButton(editing, NextFile));
    EXPECT_TRUE(PageHasButton(editing, PreviousFile));
    const auto enabled = [&](int command) {
        wxUpdateUIEvent ui(command);
        EXPECT_TRUE(view->OnUpdateCommand(command, ui)) << command;
        return ui.GetEnabled();
    };
    EXPECT_TRUE(enabled(NextFile));
    EXPECT_FALSE(enabled(PreviousFile));  // the first file

    wxWindow* inside = view->ActivePane()->MainWindow();
    ASSERT_TRUE(OnScreen(*inside));
    inside->SetFocus();
    kmtest::PumpFor(std::chrono::milliseconds(30));
    sim.Char(WXK_PAGEDOWN, wxMOD_CONTROL);
    ASSERT_TRUE(kmtest::PumpUntil([&] { return app.GetDocument()->GetCurrentFile() == two; }));
    EXPECT_EQ(frame->GetFileCombo()->GetSelection(), 1);
    EXPECT_FALSE(enabled(NextFile));  // the last file
    sim.Char(WXK_PAGEUP, wxMOD_CONTROL);
    ASSERT_TRUE(kmtest::PumpUntil([&] { return app.GetDocument()->GetCurrentFile() == entry; }));
    // The ribbon's arrow goes the same way.
    ASSERT_TRUE(frame->DispatchCommand(NextFile));
    EXPECT_EQ(app.GetDocument()->GetCurrentFile(), two);
    EXPECT_EQ(frame->GetFileCombo()->GetSelection(), 1);
}

}  // namespace

namespace {

// At the program's first window size the output page shows its Save and
// Delete buttons, and a press on each (through the X server) saves the
// active output as a named profile and, after the question, deletes it.
TEST_F(SourcePagesSerialTest, TheOutputPagesSaveAndDeleteButtonsWorkAtTheFirstWindowSize)
{
    frame->SetSize(700, 525);
    ShowTab(kCategoryOutput);
    auto* view = dynamic_cast<COutputView*>(frame->FindMainView(kPageOutput));
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(frame->DispatchCommand(ShowVideoOutput));
    auto* save = dynamic_cast<wxButton*>(view->FindWindow(KM::Cmd::SaveProfile));
    auto* remove = dynamic_cast<wxButton*>(view->FindWindow(KM::Cmd::DeleteProfile));
    ASSERT_NE(save, nullptr);
    ASSERT_NE(remove, nullptr);
    ASSERT_TRUE(OnScreen(*save));
    for (wxButton* button : {save, remove}) {
        SCOPED_TRACE(button->GetLabel().ToStdString());
        EXPECT_TRUE(view->GetScreenRect().Contains(button->GetScreenRect()));
        EXPECT_FALSE(button->GetScreenRect().Intersects(view->GetGrid()->GetScreenRect()));
        EXPECT_FALSE(button->GetScreenRect().Intersects(view->GetProfileList()->GetScreenRect()));
    }
    // "Custom": it can be saved, not deleted.
    ASSERT_TRUE(Project().GetVideoOutput()->profile_name.empty());
    EXPECT_TRUE(kmtest::PumpUntil([&] { return save->IsEnabled() && !remove->IsEnabled(); }));

    kmtest::ModalHook hook;
    hook.AnswerDialog(514, wxID_OK, [](wxDialog& d) {
        dynamic_cast<wxTextCtrl*>(d.FindWindow(XRCID("515")))->SetValue("From The Button");
    });
    Click(*save);
    ASSERT_TRUE(kmtest::PumpUntil([&] { return hook.Count() == 1; }));
    const std::wstring saved = Project().GetVideoOutput()->profile_name;
    EXPECT_NE(saved.find(L"From The Button"), std::wstring::npos);
    auto listed = [&] {
        for (const ProfileRow& row : view->GetProfileList()->Rows())
            if (row.text.find(L"From The Button") != std::wstring::npos)
                return true;
        return false;
    };
    EXPECT_TRUE(listed());

    ASSERT_TRUE(kmtest::PumpUntil([&] { return remove->IsEnabled(); }));
    hook.AnswerMessageBox(wxID_YES);
    Click(*remove);
    ASSERT_TRUE(kmtest::PumpUntil([&] { return hook.Count() == 2; }));
    EXPECT_TRUE(Project().GetVideoOutput()->profile_name.empty());
    EXPECT_FALSE(listed());

    // The proposed name is taken as it stands. The user's own profile, once
    // listed, may be saved again: Save stays enabled, and Delete comes on.
    std::wstring proposed;
    hook.AnswerDialog(514, wxID_OK, [&](wxDialog& d) {
        proposed = dynamic_cast<wxTextCtrl*>(d.FindWindow(XRCID("515")))->GetValue().ToStdWstring();
    });
    Click(*save);
    ASSERT_TRUE(kmtest::PumpUntil([&] { return hook.Count() == 3; }));
    EXPECT_EQ(proposed, L"user1");
    EXPECT_NE(Project().GetVideoOutput()->profile_name.find(L"user1"), std::wstring::npos);
    EXPECT_TRUE(kmtest::PumpUntil([&] { return save->IsEnabled() && remove->IsEnabled(); }));
    hook.AnswerMessageBox(wxID_YES);
    Click(*remove);
    ASSERT_TRUE(kmtest::PumpUntil([&] { return hook.Count() == 4; }));
    EXPECT_EQ(hook.Unexpected(), 0);
}

}  // namespace
