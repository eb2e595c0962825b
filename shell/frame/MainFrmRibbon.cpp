/*
 * Builds the frame's ribbon side: a quick-access toolbar, then a ribbon with a file page and the
 * source, editing, output, conversion and news tabs, whose pages are kept by position so the frame
 * can turn a tab into a number and back. Every button is also given to the ribbon keyboard, so
 * m_keyboard must exist before any page is built, and Finish runs only after Realize. The file
 * page's recent-projects button opens a popup of the application's recent files. The editing tab's
 * file choice and m_comboEntries are filled and cleared together, so a selected index also picks
 * the project file behind it.
 */
#include "shell/frame/MainFrmRibbon.h"
#include "controls/ids/CommandIds.h"
#include "controls/ids/StringIds.h"
#include "controls/res/ResourceBridge.h"
#include "controls/toolbar/RibbonTips.h"
#include "shell/KestrelMediaApp.h"
#include "document/KestrelMediaDoc.h"
#include "shell/frame/FileComboItems.h"
#include "shell/frame/KMRibbonBar.h"
#include "shell/frame/PageKinds.h"
#include "shell/frame/RibbonKeyboard.h"
#include <wx/choice.h>
#include <wx/menu.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/ribbon/page.h>
#include <wx/ribbon/panel.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/toolbar.h>

namespace {

using namespace KM::Cmd;

// Menu ids of the recent projects count up from here; the recent-projects button itself takes the
// id one below, so it can never match a menu item's id.
constexpr int kRecentFirst = wxID_FILE1;

// Loads the shared ribbon image list on first use. It returns a blank 32×32 bitmap when there is
// no application or the index is outside the list, so a bad icon number gives an empty picture
// rather than a failure.
wxBitmap CommandImage(int index)
{
    CKestrelMediaApp* app = CKestrelMediaApp::Get();
    if (!app)
        return wxBitmap(32, 32);
    wxImageList& list = app->GetDrawObjects().m_ribbonImages;
    if (list.GetImageCount() == 0)
        app->GetDrawObjects().LoadRibbonImages();
    // The count is read again here because the list may have just been loaded above.
    if (index < 0 || index >= list.GetImageCount())
        return wxBitmap(32, 32);
    return list.GetBitmap(index);
}

// The quick-access tools are 16×16 (see BuildQuickAccess), so the ribbon's picture is scaled down.
// A bitmap that cannot be converted gives a blank 16×16.
wxBitmap SmallImage(int index)
{
    wxImage image = CommandImage(index).ConvertToImage();
    return image.IsOk() ? wxBitmap(image.Rescale(16, 16, wxIMAGE_QUALITY_HIGH)) : wxBitmap(16, 16);
}

}  // namespace

CMainFrmRibbon::~CMainFrmRibbon() = default;

// The quick-access bar is made before the ribbon, because the frame's layout puts it above the
// ribbon. The keyboard must be made before the pages, because every AddButton registers with it.
void CMainFrmRibbon::BuildRibbon()
{
    BuildQuickAccess();
    m_ribbon = new CKMRibbonBar(this, wxID_ANY);
    m_keyboard = std::make_unique<CRibbonKeyboard>(*this, *m_ribbon);
    if (CKestrelMediaApp* app = CKestrelMediaApp::Get())
        m_ribbon->SetFont(app->GetDrawObjects().m_fontNormal);
    BuildFilePage();
    BuildSourceCategory();
    BuildEditingCategory();
    BuildOutputCategory();
    BuildConversionCategory();
    BuildNewsCategory();
    m_ribbon->Realize();
    m_keyboard->Finish();
}

// wxRibbonBar has no quick-access toolbar: a small toolbar above the ribbon
// holds the quick commands.
void CMainFrmRibbon::BuildQuickAccess()
{
    m_quickAccess = new wxToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTB_HORIZONTAL | wxTB_FLAT | wxTB_NODIVIDER);
    m_quickAccess->SetToolBitmapSize(wxSize(16, 16));
    struct QuickTool {
        int command;
        unsigned label;
        int image;
    };
    // The image numbers 0, 2 and 20 are the same ones the file page uses for New, Open and Save,
    // so both places show the same picture.
    for (const QuickTool& t : {QuickTool{FileNew, KM::Str::FileNew, 0}, QuickTool{FileOpen, KM::Str::FileOpen, 2},
                               QuickTool{FileSave, KM::Str::FileSave, 20}}) {
        const wxString label = KM::Res::LoadString(t.label);
        m_quickAccess->AddTool(t.command, label, SmallImage(t.image), label);
    }
    m_quickAccess->Realize();
}

// Each tab (category) is a ribbon page labelled from the string resources. BuildCategory only
// makes the page; the caller decides where it is kept.
wxRibbonPage* CMainFrmRibbon::BuildCategory(int labelId)
{
    return new wxRibbonPage(m_ribbon, wxID_ANY, KM::Res::LoadString(labelId));
}

// Each panel holds one button bar, and the bar is what the caller fills. Without
// wxRIBBON_PANEL_NO_AUTO_MINIMISE, a narrow window could fold the panel into a single button.
wxRibbonButtonBar* CMainFrmRibbon::AddPanel(wxRibbonPage* page, int labelId)
{
    auto* panel = new wxRibbonPanel(page, wxID_ANY, KM::Res::LoadString(labelId), wxNullBitmap, wxDefaultPosition,
                                    wxDefaultSize, wxRIBBON_PANEL_NO_AUTO_MINIMISE);
    return new wxRibbonButtonBar(panel);
}

// AddButton goes through CKMRibbonButton with a description string, while AddPlainButton adds the
// bare wx button without one. Both register the label with the keyboard so the key tips cover
// every button.
void CMainFrmRibbon::AddButton(wxRibbonButtonBar* bar, int command, int labelId, int icon, int descriptionId)
{
    CKMRibbonButton::Add(*bar, command, KM::Res::LoadString(labelId), CommandImage(icon), descriptionId);
    m_keyboard->AddButton(bar, command, KM::Res::LoadString(labelId));
}

void CMainFrmRibbon::AddPlainButton(wxRibbonButtonBar* bar, int command, int labelId, int icon)
{
    bar->AddButton(command, KM::Res::LoadString(labelId), CommandImage(icon));
    m_keyboard->AddButton(bar, command, KM::Res::LoadString(labelId));
}

// The "Convert" panel that the source, editing and output tabs share.
void CMainFrmRibbon::AddConvertPanel(wxRibbonPage* page)
{
    AddButton(AddPanel(page, KM::Str::ConvertPanel), StartConversionFromRibbon, KM::Str::ConvertButton, 16,
              KM::Str::ConvertDescription);
}

void CMainFrmRibbon::BuildFilePage()
{
    m_filePage = BuildCategory(KM::Str::FileCategory);
    m_keyboard->SetTabTip(m_filePage, "f");
    wxRibbonButtonBar* bar = AddPanel(m_filePage, KM::Str::FileCategory);
    AddPlainButton(bar, FileNew, KM::Str::FileNew, 0);
    AddPlainButton(bar, FileOpen, KM::Str::FileOpen, 2);
    AddPlainButton(bar, FileSave, KM::Str::FileSave, 20);
    AddPlainButton(bar, FileSaveAs, KM::Str::FileSaveAs, 20);
    // The recent-projects entry is a dropdown button. It is registered with the keyboard by hand
    // because it is added with neither helper.
    bar->AddDropdownButton(kRecentFirst - 1, KM::Res::LoadString(KM::Str::RecentProjects), CommandImage(17));
    m_keyboard->AddButton(bar, kRecentFirst - 1, KM::Res::LoadString(KM::Str::RecentProjects));
    AddPlainButton(bar, AppExit, KM::Str::FileExit, 15);
    // Both the arrow and the body of the button open the same list, so any click on it shows the
    // recent projects.
    bar->Bind(wxEVT_RIBBONBUTTONBAR_DROPDOWN_CLICKED, [this, bar](wxRibbonButtonBarEvent&) { ShowRecentFiles(bar); },
              kRecentFirst - 1);
    bar->Bind(wxEVT_RIBBONBUTTONBAR_CLICKED, [this, bar](wxRibbonButtonBarEvent&) { ShowRecentFiles(bar); },
              kRecentFirst - 1);
}

// At most nine projects are listed, each numbered &1 to &9 as its menu key. For example, with
// three files, choosing the third returns kRecentFirst + 2 and opens entry 2. An empty list shows
// a disabled placeholder with id wxID_NONE. That id, like a dismissed menu, falls outside the
// range check, so nothing opens.
void CMainFrmRibbon::ShowRecentFiles(wxWindow* anchor)
{
    CKestrelMediaApp* app = CKestrelMediaApp::Get();
    if (!app)
        return;
    wxMenu menu;
    const auto files = app->GetRecentFiles().Entries();
    for (size_t i = 0; i < files.size() && i < 9; ++i)
        menu.Append(kRecentFirst + static_cast<int>(i), wxString::Format("&%zu %s", i + 1, wxString(files[i])));
    if (menu.GetMenuItemCount() == 0)
        menu.Append(wxID_NONE, KM::Res::LoadString(KM::Str::RecentProjects))->Enable(false);
    const int chosen = anchor->GetPopupMenuSelectionFromUser(menu);
    if (chosen >= kRecentFirst && chosen < kRecentFirst + static_cast<int>(files.size()))
        app->OpenRecentProject(static_cast<size_t>(chosen - kRecentFirst));
}

void CMainFrmRibbon::BuildSourceCategory()
{
    m_categories[kCategorySource] = BuildCategory(KM::Str::SourceCategory);
    wxRibbonButtonBar* add = AddPanel(m_categories[kCategorySource], KM::Str::AddSourcesPanel);
    AddButton(add, SourceFileList, KM::Str::FilesButton, 0, KM::Str::FilesDescription);
    AddButton(add, SourceFolder, KM::Str::FolderButton, 2, KM::Str::FolderDescription);
    AddButton(add, SourceDvd, KM::Str::DvdButton, 1, KM::Str::DvdDescription);
    AddButton(AddPanel(m_categories[kCategorySource], KM::Str::SourcesPanel), RemoveSources, KM::Str::RemoveButton, 13,
              KM::Str::RemoveDescription);
    AddConvertPanel(m_categories[kCategorySource]);
}

// This panel is built by hand instead of with AddPanel, because it lays out a label and the file
// choice beside its button bar. The choice carries the CurrentFileCombo id, and the keyboard gets
// it as a window so a key tip can focus it.
void CMainFrmRibbon::BuildEditingCategory()
{
    m_categories[kCategoryEditing] = BuildCategory(KM::Str::EditingCategory);
    auto* panel =
        new wxRibbonPanel(m_categories[kCategoryEditing], wxID_ANY, KM::Res::LoadString(KM::Str::SourcesPanel),
                          wxNullBitmap, wxDefaultPosition, wxDefaultSize, wxRIBBON_PANEL_NO_AUTO_MINIMISE);
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(new wxStaticText(panel, wxID_ANY, KM::Res::LoadString(KM::Str::CurrentFileLabel)), 0, wxBOTTOM, 4);
    m_fileCombo = new wxChoice(panel, CurrentFileCombo, wxDefaultPosition, wxSize(300, -1));
    m_keyboard->AddWindow(m_fileCombo, KM::Res::LoadString(KM::Str::CurrentFileLabel));
    column->Add(m_fileCombo);
    sizer->Add(column, 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    sizer->Add(new wxStaticLine(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_VERTICAL), 0, wxEXPAND | wxALL, 4);
    auto* bar = new wxRibbonButtonBar(panel);
    AddButton(bar, PreviousFile, KM::Str::PreviousFile, 24, KM::Str::PreviousFile);
    AddButton(bar, NextFile, KM::Str::NextFile, 25, KM::Str::NextFile);
    AddButton(bar, ResetEditPane, KM::Str::ResetButton, 9, KM::Str::ResetDescription);
    sizer->Add(bar, 0, wxEXPAND);
    panel->SetSizer(sizer);
    AddConvertPanel(m_categories[kCategoryEditing]);
}

void CMainFrmRibbon::BuildOutputCategory()
{
    m_categories[kCategoryOutput] = BuildCategory(KM::Str::OutputCategory);
    AddConvertPanel(m_categories[kCategoryOutput]);
}

void CMainFrmRibbon::BuildConversionCategory()
{
    m_categories[kCategoryConversion] = BuildCategory(KM::Str::ConversionCategory);
    wxRibbonButtonBar* bar = AddPanel(m_categories[kCategoryConversion], KM::Str::ConversionPanel);
    AddButton(bar, ConversionStart, KM::Str::StartButton, 16, KM::Str::ConvertDescription);
    AddButton(bar, ConversionPause, KM::Str::PauseButton, 19, KM::Str::PauseDescription);
    AddButton(bar, ConversionStop, KM::Str::StopButton, 18, KM::Str::StopDescription);
    AddButton(bar, SendToTray, KM::Str::ToTrayButton, 23, KM::Str::ToTrayDescription);
}

void CMainFrmRibbon::BuildNewsCategory()
{
    m_categories[kCategoryNews] = BuildCategory(KM::Str::NewsCategory);
    wxRibbonButtonBar* bar = AddPanel(m_categories[kCategoryNews], KM::Str::UpdatesPanel);
    AddPlainButton(bar, CheckUpdatesNow, KM::Str::CheckNowButton, 4);
    // The auto-check box is registered with the keyboard under AutoCheckUpdates, the command the
    // frame toggles with the AutoCheck setting.
    CKMRibbonCheckBox::Add(*bar, KM::Res::LoadString(KM::Str::AutoCheckButton), CommandImage(17));
    m_keyboard->AddButton(bar, AutoCheckUpdates, KM::Res::LoadString(KM::Str::AutoCheckButton));
}

// Position 0 is the file page, kCategorySource to kCategoryNews index m_categories, and -1 means
// null or a page this ribbon did not make.
int CMainFrmRibbon::CategoryPosition(const wxRibbonPage* page) const
{
    if (!page)
        return -1;
    if (page == m_filePage)
        return 0;
    for (int i = kCategorySource; i <= kCategoryNews; ++i)
        if (m_categories[static_cast<size_t>(i)] == page)
            return i;
    return -1;
}

int CMainFrmRibbon::ActiveCategoryPosition() const
{
    // This gives -1 until the ribbon exists.
    return m_ribbon ? CategoryPosition(m_ribbon->GetPage(m_ribbon->GetActivePage())) : -1;
}

// The inverse of CategoryPosition; it gives null for a position with no page.
wxRibbonPage* CMainFrmRibbon::GetCategory(int position) const
{
    if (position == 0)
        return m_filePage;
    return position >= kCategorySource && position <= kCategoryNews ? m_categories[static_cast<size_t>(position)] : nullptr;
}

// The choice's items and m_comboEntries are appended in step, so item i stands for entry i. The
// selection is then put on the document's current file, or on none when that file is not listed.
void CMainFrmRibbon::RefillFileCombo()
{
    CKestrelMediaApp* app = CKestrelMediaApp::Get();
    CKestrelMediaDoc* doc = app ? app->GetDocument() : nullptr;
    if (!doc || !m_fileCombo)
        return;
    ClearFileCombo();
    const std::vector<FileComboItem> items = BuildFileComboItems(doc->GetProject());
    for (const FileComboItem& item : items) {
        m_fileCombo->Append(wxString(item.text));
        m_comboEntries.push_back(item.entry);
    }
    const int current = FileComboIndexOf(items, doc->GetCurrentFile());
    m_fileCombo->SetSelection(current >= 0 ? current : wxNOT_FOUND);
}

void CMainFrmRibbon::ClearFileCombo()
{
    if (!m_fileCombo)
        return;
    // The selection is dropped before the items, and the entries are cleared with them, so the two
    // lists never differ in length.
    m_fileCombo->SetSelection(wxNOT_FOUND);
    m_fileCombo->Clear();
    m_comboEntries.clear();
}

// This is static and takes any window, so callers need only the frame as a wxWindow. It returns
// null when the window is not this kind of frame, has no choice, has nothing selected, or the
// index has no entry.
CKMFile* CMainFrmRibbon::GetComboFileEntry(wxWindow* mainFrame)
{
    auto* frame = dynamic_cast<CMainFrmRibbon*>(mainFrame);
    if (!frame || !frame->m_fileCombo)
        return nullptr;
    const int selected = frame->m_fileCombo->GetSelection();
    if (selected < 0 || static_cast<size_t>(selected) >= frame->m_comboEntries.size())
        return nullptr;
    return frame->m_comboEntries[static_cast<size_t>(selected)];
}
