/*
 * Turns the project's folder source into a small browsable list. RebuildRows scans the folder and
 * lists a parent row when below the top folder, then the subfolders, then the listed media files.
 * Each row is checked where the document's IsNotSelected returns 1. Checking or unchecking a row
 * calls the document's Unselect or Select for that file or subfolder, except while m_refilling is
 * set. The path box, the mask box and the recursive box run commands that change the document's
 * folder and then call OnInitialUpdate, which refills the rows; most commands are wrapped by
 * OnFolder.
 */
#include "shell/views/SourceTypeFolderViewFiles.h"
#include "controls/browse/FIO.h"
#include "controls/ids/CommandIds.h"
#include "controls/res/ResourceBridge.h"
#include "controls/toolbar/KMToolbar.h"
#include "controls/toolbar/ToolBarComboEditBoxButton.h"
#include "model/project/Project.h"
#include "model/source/KMFile.h"
#include "document/KestrelMediaDoc.h"
#include "shell/views/SourceListPage.h"
#include "shell/views/SourceIcons.h"
#include "platform/TextConv.h"
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/filename.h>
#include <wx/listctrl.h>

namespace {

// Semicolon-separated masks that MaskChoices splits into the mask box's entries, keeping this
// order.
constexpr const wchar_t* kSupportedMasks =
    L"*.avi;*.wav;*.wave;*.mp3;*.mpeg;*.mpg;*.m1v;*.ts;*.m2t;*.h264;*.m2ts;*.m2v;*.mov;*.move;*.qt;*.3gp;*.3g2;"
    L"*.mp4;*.m4v;*.mkv;*.jpeg;*.jpg;*.bmp;*.gif;*.png;*.tiff;*.flv;*.swf;*.rm;*.ifo;*.vob;*.asf;*.wmv;*.tga;*.pcx;"
    L"*.ico;*.cur;*.wbmp;*.wbm;*.j2k;*.jp2;*.jpc;*.pgx;*.psd;*.ras;*.mif;*.pgm;*.ppm;*.ogg";

}  // namespace

CSourceTypeFolderViewFiles::CSourceTypeFolderViewFiles()
{
    m_nContextMenuId = 342;
    m_strLayoutName = L"SourceTypeFolderFiles";
}

std::vector<std::wstring> CSourceTypeFolderViewFiles::MaskChoices()
{
    // "*.*" always comes first; the loop then adds each piece between semicolons, so "*.avi;*.wav"
    // gives "*.*", "*.avi" and "*.wav".
    std::vector<std::wstring> masks{L"*.*"};
    const std::wstring all = kSupportedMasks;
    size_t start = 0;
    while (start < all.size()) {
        const size_t end = all.find(L';', start);
        // On the last piece find returns npos, so substr takes the rest of the string and the loop
        // breaks; a trailing semicolon instead ends the loop through the while condition, with no
        // empty mask added.
        masks.push_back(all.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start));
        if (end == std::wstring::npos)
            break;
        start = end + 1;
    }
    return masks;
}

bool CSourceTypeFolderViewFiles::Create(wxWindow* parent, wxWindowID id)
{
    if (!CBaseFilesView::Create(parent, id))
        return false;
    // Check boxes have to be enabled before RebuildRows sets any check mark.
    m_list->EnableCheckBoxes(true);
    auto* toolbar = new CKMToolbar(this, 334, wxDefaultPosition, wxDefaultSize, wxTB_HORIZONTAL | wxTB_FLAT | wxTB_NODIVIDER);
    m_pathCombo = new CToolBarComboEditBoxButton(toolbar, KM::Cmd::TakeTypedFolder, 140);
    // Room for a folder a few levels down beside the box's own button.
    const int pathWidth = m_pathCombo->GetSizeFromTextSize(m_pathCombo->GetTextExtent("/home/user/Videos/Holiday").x).x;
    m_pathCombo->SetMinSize(wxSize(pathWidth, -1));
    m_pathCombo->SetSize(wxSize(pathWidth, -1));
    toolbar->AddControl(m_pathCombo);
    toolbar->AddControl(
        new wxButton(toolbar, KM::Cmd::BrowseFolder, "...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT));
    m_maskCombo = new CToolBarComboEditBoxButton(toolbar, KM::Cmd::ApplyFileMask, 70);
    for (const std::wstring& mask : MaskChoices())
        m_maskCombo->Append(wxString(mask));
    // Room for the longer masks ("*.mpeg") beside the box's own button.
    const int maskWidth = m_maskCombo->GetSizeFromTextSize(m_maskCombo->GetTextExtent("*.mpeg").x).x;
    m_maskCombo->SetMinSize(wxSize(maskWidth, -1));
    m_maskCombo->SetSize(wxSize(maskWidth, -1));
    toolbar->AddControl(m_maskCombo);
    m_recursive = new wxCheckBox(toolbar, wxID_ANY, "+");
    m_recursive->SetToolTip(KM::Res::LoadString(KM::Cmd::FolderRecursive));
    toolbar->AddControl(m_recursive);
    toolbar->Realize();
    SetToolbar(toolbar);

    // Enter and a pick from the drop-down run the same command, so typing a value and choosing one
    // behave alike.
    m_pathCombo->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { OnExecuteCommand(KM::Cmd::TakeTypedFolder); });
    m_pathCombo->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { OnExecuteCommand(KM::Cmd::TakeTypedFolder); });
    m_maskCombo->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { OnExecuteCommand(KM::Cmd::ApplyFileMask); });
    m_maskCombo->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { OnExecuteCommand(KM::Cmd::ApplyFileMask); });
    m_recursive->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnExecuteCommand(KM::Cmd::FolderRecursive); });
    // Both check events share OnChecked, and the flag tells which way the mark went.
    m_list->Bind(wxEVT_LIST_ITEM_CHECKED, [this](wxListEvent& e) { OnChecked(e, true); });
    m_list->Bind(wxEVT_LIST_ITEM_UNCHECKED, [this](wxListEvent& e) { OnChecked(e, false); });
    m_list->Bind(wxEVT_LIST_ITEM_ACTIVATED, &CSourceTypeFolderViewFiles::OnRowActivated, this);
    RegisterCommands();
    return true;
}

CInputFolder* CSourceTypeFolderViewFiles::Folder() const
{
    CKestrelMediaDoc* doc = GetDocument();
    // Null without a document or project; a project always hands back its folder source, even when
    // another source type is active, so OnInitialUpdate checks the type itself.
    return doc && doc->GetProject() ? &doc->GetProject()->InputFolder() : nullptr;
}

CFiles* CSourceTypeFolderViewFiles::Entries() const
{
    CInputFolder* folder = Folder();
    return folder ? &folder->m_listed : nullptr;
}

void CSourceTypeFolderViewFiles::OnInitialUpdate()
{
    CKestrelMediaDoc* doc = GetDocument();
    CInputFolder* folder = Folder();
    // The page fills only when the project's source type is the folder source; otherwise the rows
    // are left as they are.
    if (!doc || !folder || doc->GetProject()->m_sourceType != CParametersTransfer::kSourceFolder)
        return;
    // ChangeValue sets the box without sending a text event.
    m_pathCombo->ChangeValue(wxString(ShownText(folder->CurrentDir())));
    m_pathCombo->SetInsertionPointEnd();  // a long path shows the open folder's own name
    // Any non-zero m_recursive checks the box.
    m_recursive->SetValue(folder->m_recursive != 0);
    RebuildRows();
}

void CSourceTypeFolderViewFiles::RebuildRows()
{
    CInputFolder* folder = Folder();
    if (!folder)
        return;
    // m_refilling keeps OnChecked from taking the CheckItem calls below for the user's own marks.
    m_refilling = true;
    m_bSuspend = true;
    m_list->Freeze();
    // The old rows are cleared before ScanFolder refreshes the folder's lists.
    DeleteAllRows();
    folder->ScanFolder();
    long row = 0;
    long leftRow = -1;
    // The parent row appears only below the top folder, that is, when m_subPath is not empty.
    if (!folder->m_subPath.empty())
        m_list->InsertItem(row++, CInputFolder::kParentName, IconIndex(ParentFolderIconNames()));
    for (const auto& sub : folder->m_subFolders) {
        const long at = m_list->InsertItem(row++, wxString(ShownText(sub->name)), IconIndex(FolderIconNames()));
        // A row is checked only when IsNotSelected returns exactly 1; subfolders are looked up by
        // their path and files by m_fileName.
        m_list->CheckItem(at, folder->IsNotSelected(sub->path) == 1);
        // The row of the folder just left, matched by name, is remembered so the selection lands
        // on it after going up.
        if (sub->name == m_leftFolder)
            leftRow = at;
    }
    // Null entries get no row, so row counts only the rows actually inserted.
    for (uint32_t i = 0; i < folder->m_listed.GetCount(); ++i)
        if (CKMFile* entry = folder->m_listed.GetAt(i)) {
            InsertRow(row, entry);
            m_list->CheckItem(row, folder->IsNotSelected(entry->m_fileName) == 1);
            ++row;
        }
    CKestrelMediaDoc* doc = GetDocument();
    // The folder just left takes the selection first. Otherwise the first row whose entry is the
    // document's current file is selected, and with neither, no row is selected.
    long select = leftRow;
    for (long r = 0; r < m_list->GetItemCount() && select < 0; ++r)
        if (EntryAt(r) && doc && EntryAt(r) == doc->GetCurrentFile())
            select = r;
    if (select >= 0)
        m_list->SetItemState(select, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                             wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    AutoSizeColumn();
    m_list->Thaw();
    m_bSuspend = false;
    m_refilling = false;
    SyncAfterChange();
    // Cleared after use, so a later plain refill does not select that folder again.
    m_leftFolder.clear();
    // The mask box is written from the folder's mask only after the refill, again without a text
    // event.
    m_maskCombo->ChangeValue(wxString(folder->m_fileMask));
}

void CSourceTypeFolderViewFiles::OnChecked(wxListEvent& event, bool checked)
{
    // Marks set by a rebuild or a removal are ignored here.
    if (m_refilling)
        return;
    CKestrelMediaDoc* doc = GetDocument();
    const long row = event.GetIndex();
    const std::wstring text = m_list->GetItemText(row).ToStdWstring();
    // The parent row has no selection of its own.
    if (!doc || text == CInputFolder::kParentName)
        return;
    // A row with an entry is a file, and any other row text is taken as a subfolder name. A check
    // unselects that file or subfolder in the document, and clearing the mark selects it.
    if (CKMFile* entry = EntryAt(row)) {
        checked ? doc->UnselectFile(entry) : doc->SelectFile(entry);
    } else {
        checked ? doc->UnselectSubFolder(text) : doc->SelectSubFolder(text);
    }
}

void CSourceTypeFolderViewFiles::CheckAll(bool check)
{
    // Rows already in the wanted state and the parent row are skipped, so each CheckItem call is a
    // real change.
    for (long row = 0; row < m_list->GetItemCount(); ++row)
        if (m_list->IsItemChecked(row) != check && m_list->GetItemText(row) != CInputFolder::kParentName)
            m_list->CheckItem(row, check);  // the check event makes the document's call
}

void CSourceTypeFolderViewFiles::RemoveAllRows()
{
    CKestrelMediaDoc* doc = GetDocument();
    if (!doc)
        return;
    m_list->Freeze();
    m_refilling = true;
    m_bSuspend = true;
    // Rows go from last to first so the indices still to visit stay valid. Each file or subfolder
    // is selected in the document as its row goes, with m_refilling set as in RebuildRows.
    for (long row = m_list->GetItemCount() - 1; row >= 0; --row) {
        const std::wstring text = m_list->GetItemText(row).ToStdWstring();
        if (CKMFile* entry = EntryAt(row))
            doc->SelectFile(entry);
        else if (text != CInputFolder::kParentName)
            doc->SelectSubFolder(text);
        DeleteRow(row);
    }
    m_bSuspend = false;
    m_refilling = false;
    AutoSizeColumn();
    m_list->Thaw();
    SyncAfterChange();
}

void CSourceTypeFolderViewFiles::SetFolder(const std::wstring& name)
{
    CInputFolder* folder = Folder();
    if (!folder)
        return;
    std::wstring left;
    // ChangeFolder fills left with a name that RebuildRows matches against the subfolder names to
    // select that row.
    folder->ChangeFolder(&left, name);
    m_leftFolder = left;
    // OnInitialUpdate refills the path box and the rows for the new folder.
    OnInitialUpdate();
}

void CSourceTypeFolderViewFiles::OnRowActivated(wxListEvent& event)
{
    // A folder row opens the folder; a file row goes on to the list's own
    // handler, which plays or pauses it in the preview.
    if (EntryAt(event.GetIndex()))
        event.Skip();
    else
        SetFolder(m_list->GetItemText(event.GetIndex()).ToStdWstring());
}

void CSourceTypeFolderViewFiles::TakeFolder(const std::wstring& path)
{
    CKestrelMediaDoc* doc = GetDocument();
    if (!doc)
        return;
    doc->SetFolder(path);  // a path that is no folder is kept and reported to the log
    OnInitialUpdate();
}

CCommandTable::Action CSourceTypeFolderViewFiles::OnFolder(
    std::function<void(CKestrelMediaDoc&, CInputFolder&)> action)
{
    // The action is moved into the closure. Each run looks up the document and the folder again,
    // so the current ones are used rather than those present at registration.
    return [this, action = std::move(action)] {
        CKestrelMediaDoc* doc = GetDocument();
        if (CInputFolder* folder = Folder(); doc && folder)
            action(*doc, *folder);
    };
}

void CSourceTypeFolderViewFiles::RegisterCommands()
{
    using namespace KM::Cmd;
    m_commands
        .Add(BrowseFolder, OnFolder([this](CKestrelMediaDoc&, CInputFolder& folder) {
                 // The browser starts at the project's folder, and the path is taken only when
                 // BrowseForFolder returns true.
                 std::wstring path = folder.m_folder;
                 if (CFIO::BrowseForFolder(path, this))
                     TakeFolder(path);
             }))
        .Add(TakeTypedFolder,
             OnFolder([this](CKestrelMediaDoc&, CInputFolder& folder) {
                 // The box left as it shows the open folder (a name's stray
                 // bytes as U+FFFD) names no new folder: the project's
                 // folder and the user's marks stay.
                 const std::wstring typed = m_pathCombo->GetValue().ToStdWstring();
                 if (typed != ShownText(folder.CurrentDir()))
                     TakeFolder(typed);
             }))
        .Add(ReloadFolder, OnFolder([this](CKestrelMediaDoc& doc, CInputFolder&) {
                 // The document rescans its folder before the page refills.
                 doc.RefreshFolder();
                 OnInitialUpdate();
             }))
        .Add(RemoveAllSources, [this] { return Enabled(m_list->GetItemCount() > 0); },
             OnFolder([this](CKestrelMediaDoc&, CInputFolder&) { RemoveAllRows(); }))
        .Add(SelectAll, OnFolder([this](CKestrelMediaDoc&, CInputFolder&) {
                 // Only the selection bit is set on each row; the check marks stay as they are.
                 for (long row = 0; row < m_list->GetItemCount(); ++row)
                     m_list->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
                 SyncAfterChange();
             }))
        .Add(FolderRecursive, [this] { return Checked(Folder() && Folder()->m_recursive); },
             OnFolder([this](CKestrelMediaDoc& doc, CInputFolder&) {
                 // The document flips the flag, and the enabler above reads it back from the
                 // folder, so the box follows the document.
                 doc.ToggleRecursive();
                 OnInitialUpdate();
             }))
        .Add(ApplyFileMask, OnFolder([this](CKestrelMediaDoc& doc, CInputFolder&) {
                 // The typed or picked mask goes to the document unchanged; RebuildRows later
                 // writes the folder's mask back into the box.
                 doc.SetFileMask(m_maskCombo->GetValue().ToStdWstring());
                 OnInitialUpdate();
             }))
        .Add(CheckAllRows, OnFolder([this](CKestrelMediaDoc&, CInputFolder&) { CheckAll(true); }))
        .Add(UncheckAllRows, OnFolder([this](CKestrelMediaDoc&, CInputFolder&) { CheckAll(false); }))
        // Delete does nothing on this page.
        .Add(FolderDeleteKey, [] { return Enabled(false); }, {})
        .Add(RemoveSources, [] { return Enabled(false); }, {});
}

namespace {

// The folder page, shown for source type 1.
const CPageRegistration kFolderPage(
    SourceListPage<CSourceTypeFolderViewFiles>(kPageFolder, 1, 2, 2, L"SourceTypeFolderFiles_x"));

}  // namespace
