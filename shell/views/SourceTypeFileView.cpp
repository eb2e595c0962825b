/*
 * Backs the file list page with the project's input files. Paths come in from the open dialog, a
 * drop on the list or the clipboard, and are handed to AddPathsInTurns once the document is marked
 * modified. Removal deletes each file from the document together with its row. Copy and cut put
 * the selected rows' names on the clipboard as a URI list under wxDF_FILENAME; paste reads that
 * format first and falls back to plain Unicode text.
 */
#include "shell/views/SourceTypeFileView.h"
#include "controls/ids/CommandIds.h"
#include "model/project/Project.h"
#include "document/KestrelMediaDoc.h"
#include "shell/frame/ProjectDrop.h"
#include "shell/views/SourceListPage.h"
#include "shell/views/ClipboardPaths.h"
#include "shell/views/FileListDropTarget.h"
#include "shell/views/SourceRowText.h"
#include "platform/TextConv.h"
#include <algorithm>
#include <filesystem>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/dnd.h>
#include <wx/listctrl.h>
#include <wx/utils.h>

CSourceTypeFileView::CSourceTypeFileView()
{
    m_nContextMenuId = 310;
    m_strLayoutName = L"SourceTypeFile";
}

bool CSourceTypeFileView::Create(wxWindow* parent, wxWindowID id)
{
    if (!CBaseFilesView::Create(parent, id))
        return false;
    // The callback goes to DropFiles, so a drop is first offered as a project to open and only
    // otherwise added as files.
    m_list->SetDropTarget(  // the list owns it
        new CFileListDropTarget([this](const std::vector<std::wstring>& files) { DropFiles(files); }));
    RegisterCommands();
    return true;
}

CFiles* CSourceTypeFileView::Entries() const
{
    CKestrelMediaDoc* doc = GetDocument();
    // Null when there is no document or no project yet; callers such as AddFiles and Paste return
    // early on null.
    return doc && doc->GetProject() ? &doc->GetProject()->InputFiles() : nullptr;
}

void CSourceTypeFileView::RegisterCommands()
{
    using namespace KM::Cmd;
    // Where Add takes two callbacks, the first decides whether the command is enabled: Remove All
    // needs at least one row, and Paste needs the clipboard to yield at least one path.
    m_commands.Add(KM::Cmd::AddFiles, [this] { AddFromDialog(); })
        .Add(RemoveAllSources, [this] { return Enabled(m_list->GetItemCount() > 0); }, [this] { RemoveAll(); })
        .Add(RemoveSources, [this] { RemoveSelected(); })
        .Add(SelectAll, [this] { SelectAllRows(); })
        .Add(EditCopy,
             [this] {
                 // Copy leaves the rows in place and only calls SyncAfterChange afterwards.
                 PutFilesOnClipboard(SelectedTexts());
                 SyncAfterChange();
             })
        .Add(EditCut,
             [this] {
                 // The rows go only once their names are on the clipboard.
                 const std::vector<long> rows = SelectedRows();
                 if (rows.empty() || !PutFilesOnClipboard(SelectedTexts()))
                     return;
                 // Freeze and Thaw wrap the removal so the list is redrawn once rather than once
                 // for each row.
                 m_list->Freeze();
                 RemoveRows(rows);
                 m_list->Thaw();
                 SyncAfterChange();
             })
        .Add(EditPaste, [] { return Enabled(!ClipboardFiles().empty()); }, [this] { Paste(); });
}


void CSourceTypeFileView::AddFromDialog()
{
    std::vector<std::wstring> paths;
    // Nothing is added without a document, a file list and a dialog result of S_OK.
    if (!GetDocument() || !Entries() || CFiles::ChooseFilesFromDialog(paths) != S_OK)
        return;
    // Behind an add still under way the new rows come later: nothing is picked then.
    const bool behindAnAdd = IsAddingRows();
    // The row index the first new path will take: with 12 rows already listed, the first added row
    // is row 12.
    const long first = m_list->GetItemCount();
    // Listed a turn at a time, as a drop is: a dialog may hand over thousands.
    AddFiles(paths);
    // Only when rows were really appended is the old selection and focus cleared and the first new
    // row picked; with 12 rows before and 15 after, row 12 is selected.
    if (!behindAnAdd && first < m_list->GetItemCount()) {
        for (long row : SelectedRows())
            m_list->SetItemState(row, 0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        SelectRow(first);
    }
}

void CSourceTypeFileView::AddFiles(const std::vector<std::wstring>& paths)
{
    CKestrelMediaDoc* doc = GetDocument();
    CFiles* files = Entries();
    if (!doc || !files || paths.empty())
        return;
    // The flag is set before AddPathsInTurns starts; an empty path list returns earlier and leaves
    // the flag as it was.
    doc->SetModifiedFlag(true);
    AddPathsInTurns(paths);
}

void CSourceTypeFileView::DropFiles(const std::vector<std::wstring>& paths)
{
    // OpenDroppedProject reports whether it took the drop; the paths are added as files only when
    // it did not.
    if (!OpenDroppedProject(paths))
        AddFiles(paths);
}

void CSourceTypeFileView::RemoveAll()
{
    wxBusyCursor wait;
    // m_bSuspend stays true while the document and the rows are emptied, and it is cleared before
    // the single SyncAfterChange at the end.
    m_bSuspend = true;
    if (CKestrelMediaDoc* doc = GetDocument()) {
        // The current file is cleared before the document drops the files it may point to.
        doc->SetCurrentFile(nullptr);
        doc->RemoveAllFiles();
    }
    DeleteAllRows();
    m_bSuspend = false;
    SyncAfterChange();
}

void CSourceTypeFileView::RemoveSelected()
{
    const std::vector<long> rows = SelectedRows();
    // With no selection, Remove acts as Remove All.
    if (rows.empty()) {
        RemoveAll();
        return;
    }
    wxBusyCursor wait;
    m_list->Freeze();
    RemoveRows(rows);
    AutoSizeColumn();
    m_list->Thaw();
    SyncAfterChange();
}

// Last first, so the indices of the rows still to go stay right.
void CSourceTypeFileView::RemoveRows(const std::vector<long>& rows)
{
    CKestrelMediaDoc* doc = GetDocument();
    if (!doc)
        return;
    m_bSuspend = true;
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        // The row index is used as the document's file index, so each row and its file go
        // together; for rows {2, 5}, row 5 goes before row 2.
        doc->RemoveFile(static_cast<int>(*it));
        DeleteRow(*it);
    }
    m_bSuspend = false;
}

void CSourceTypeFileView::SelectAllRows()
{
    m_bSuspend = true;
    // Only the selected bit is set, so focus stays where it was.
    for (long row = 0; row < m_list->GetItemCount(); ++row)
        m_list->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    m_bSuspend = false;
    SyncAfterChange();
}

std::vector<std::wstring> CSourceTypeFileView::SelectedTexts() const
{
    std::vector<std::wstring> texts;
    // Rows without an entry are left out, so the result can be shorter than the selection.
    for (long row : SelectedRows())
        if (CKMFile* entry = EntryAt(row))
            texts.push_back(ClipboardRowText(entry->GetDisplayName()));  // the name's own bytes
    return texts;
}

void CSourceTypeFileView::Paste()
{
    // Unlike AddFiles, this does not stop on an empty path list, and it ends with SyncAfterChange.
    const std::vector<std::wstring> paths = ClipboardFiles();
    CKestrelMediaDoc* doc = GetDocument();
    CFiles* files = Entries();
    if (!doc || !files)
        return;
    doc->SetModifiedFlag(true);
    AddPathsInTurns(paths);
    SyncAfterChange();
}

std::vector<std::wstring> CSourceTypeFileView::ClipboardFiles()
{
    // The locker opens the clipboard for this scope and closes it on return; if the clipboard
    // cannot be opened, no paths are returned.
    wxClipboardLocker lock;
    if (!lock)
        return {};
    // The URI list is read as bytes: the toolkit's own reader goes through
    // the locale and needs a NUL that the list does not carry.
    if (wxTheClipboard->IsSupported(wxDF_FILENAME)) {
        // The custom object holds whatever bytes are stored under wxDF_FILENAME, and GetSize gives
        // their length, so no terminating NUL is needed.
        wxCustomDataObject list(wxDF_FILENAME);
        if (wxTheClipboard->GetData(list))
            return PathsFromClipboardText(
                std::string_view(static_cast<const char*>(list.GetData()), list.GetSize()));
    }
    // Plain text is the fallback, converted to UTF-8 for the same parser.
    if (wxTheClipboard->IsSupported(wxDF_UNICODETEXT)) {
        wxTextDataObject text;
        if (wxTheClipboard->GetData(text))
            return PathsFromClipboardText(text.GetText().utf8_string());
    }
    return {};
}

bool CSourceTypeFileView::PutFilesOnClipboard(const std::vector<std::wstring>& paths)
{
    wxClipboardLocker lock;
    if (!lock)
        return false;
    // The paths become one URI list string, stored as raw bytes of exactly its length.
    const std::string list = UriListFromPaths(paths);
    auto data = std::make_unique<wxCustomDataObject>(wxDF_FILENAME);
    data->SetData(list.size(), list.data());
    return wxTheClipboard->SetData(data.release());  // the clipboard owns it
}

namespace {

// The file list page, shown for source type 0.
const CPageRegistration kFilesPage(SourceListPage<CSourceTypeFileView>(kPageFiles, 0, 0, 0, L"SourceTypeFile_x"));

}  // namespace
