/*
 * Runs the document's life and its source operations on the owned project. New and Open build a
 * fresh project, stop any running conversion and hand the project to ReplaceProject.
 * ReplaceProject clears the log unless a stopped run's report must stay, detaches the player,
 * drops the current entry and tells registered views before the old project is freed. Saving
 * succeeds only when the write archive reports no error and commits. SaveModified and
 * ConfirmStopRun ask the user when a ui is given. Source edits pass on to the project's file list,
 * folder or disc, and most of them mark the document modified.
 */
#include "document/KestrelMediaDoc.h"
#include "platform/PathText.h"
#include "document/ShellStrings.h"
#include "model/project/FirstFormats.h"
#include "platform/Archive.h"
#include <filesystem>

namespace fs = std::filesystem;

CKestrelMediaDoc::CKestrelMediaDoc(CMessageMng* messageMng, IDocPlayer* player, IDocumentUi* ui, IRunClock* clock)
    : CComplexFileImpl(messageMng, clock), m_player(player), m_ui(ui)
{
}

CKestrelMediaDoc::~CKestrelMediaDoc()
{
    // Views are told with null as the next project, while the old one still exists, so they can
    // drop their pointers.
    if (m_pProject) m_projectReplaced.NotifyProjectReplacing(m_pProject.get(), nullptr);
    m_pCurrentFile = nullptr;
    m_pProject.reset();  // stops a running job
}

// ---- document life ----

bool CKestrelMediaDoc::IsRunUnderWay() const
{
    // A run counts as under way while its state is not idle or a job still exists.
    return m_pProject && (m_pProject->m_runState != CRunManager::kIdle || m_pProject->m_job);
}

void CKestrelMediaDoc::StopRunningConversion()
{
    if (!IsRunUnderWay()) return;
    StopConversion();
    // The project goes next: its stopped run's end is said now.
    HearStoppedRunEnd();
    m_keepLog = true;
}

void CKestrelMediaDoc::ReplaceProject(std::unique_ptr<CProject> fresh)
{
    // std::exchange reads the flag and resets it, so only the replacement right after a stop keeps
    // the log.
    if (!std::exchange(m_keepLog, false)) BroadcastClearMessages();
    DetachPlayer();
    m_pCurrentFile = nullptr;
    // Views hear of the swap before the move frees the old project.
    if (m_pProject) m_projectReplaced.NotifyProjectReplacing(m_pProject.get(), fresh.get());
    m_pProject = std::move(fresh);
}

bool CKestrelMediaDoc::OnNewDocument()
{
    StopRunningConversion();
    auto fresh = std::make_unique<CProject>();
    // Only a new project: one read from a file keeps the format it stored.
    ChooseFirstFormats(*fresh);
    ReplaceProject(std::move(fresh));
    m_pathName.clear();
    m_modified = false;
    return true;
}

bool CKestrelMediaDoc::OnOpenDocument(const std::wstring& path)
{
    // Read into a project of its own first: the current one is replaced
    // only by a file that is a project, and is left as it was otherwise.
    auto fresh = std::make_unique<CProject>();
    // Stays E_FAIL when the path is not a config file or cannot be opened, so the error branch
    // covers both cases.
    HRESULT hr = E_FAIL;
    if (CConfigMng::IsConfigFile(path)) {
        CFileReadArchive archive{PathFromWide(path)};
        if (archive.IsOpen()) hr = fresh->LoadConfig(archive);
    }
    if (FAILED(hr)) {
        if (m_ui) m_ui->ShowError(ShellText(IDS_PROJECT_NOT_OPENED, {TextArg(path)}));
        return false;
    }
    // The stop comes only after a good read, so a failed open leaves a running conversion alone.
    StopRunningConversion();
    ReplaceProject(std::move(fresh));
    m_pathName = path;
    m_modified = false;
    // S_FALSE is not FAILED, so the partly read project is already in place when the warning
    // shows.
    if (hr == S_FALSE && m_ui) m_ui->ShowWarning(ShellText(IDS_PROJECT_CUT_OFF, {TextArg(path)}));
    return true;
}

bool CKestrelMediaDoc::OnSaveDocument(const std::wstring& path)
{
    bool saved = false;
    if (m_pProject) {
        CFileWriteArchive archive{PathFromWide(path)};
        if (archive.IsOpen()) {
            m_pProject->SaveConfig(archive);
            // A write error fails the save without calling Commit, because && stops first.
            saved = !archive.HasWriteError() && archive.Commit();
        }
    }
    if (!saved) {
        if (m_ui) m_ui->ShowError(ShellText(IDS_PROJECT_NOT_SAVED, {TextArg(path)}));
        return false;
    }
    m_pathName = path;
    m_modified = false;
    if (m_saved) m_saved(path);
    return true;
}

bool CKestrelMediaDoc::SaveModified()
{
    // With no ui nothing can be asked, so the changes are dropped as if the answer were No.
    if (!m_modified || !m_ui) return true;
    switch (m_ui->AskSaveChanges(ShellText(IDS_SAVE_CHANGES, {TextArg(GetTitle())}))) {
    case IDocumentUi::Answer::No:
        return true;
    case IDocumentUi::Answer::Cancel:
        return false;
    case IDocumentUi::Answer::Yes:
        break;
    }
    std::wstring path = m_pathName;
    // An untitled document asks for a path; an empty answer keeps the document, the same as
    // Cancel.
    if (path.empty()) path = m_ui->AskSavePath(GetTitle());
    if (path.empty()) return false;
    return OnSaveDocument(path);
}

bool CKestrelMediaDoc::ConfirmStopRun()
{
    if (!IsRunUnderWay()) return true;
    // With no ui the run is stopped without asking.
    if (m_ui && !m_ui->AskStopRun(ShellText(IDS_STOP_RUN))) return false;
    StopRunningConversion();
    return true;
}

std::wstring CKestrelMediaDoc::GetTitle() const
{
    if (m_pathName.empty()) {
        std::wstring untitled = ShellText(IDS_UNTITLED);
        // Falls back to a literal when the string table gives an empty text.
        return untitled.empty() ? L"Untitled" : untitled;
    }
    return WideFileName(PathFromWide(m_pathName));
}

// ---- current entry ----

void CKestrelMediaDoc::DetachPlayer()
{
    if (m_player) m_player->Detach();
}

HRESULT CKestrelMediaDoc::SetCurrentFile(CKMFile* item)
{
    // Decided before m_pCurrentFile is overwritten: only a real switch resets the position, closes
    // the graph and is broadcast.
    bool changed = false;
    if (m_pCurrentFile != item) {
        // A newly chosen entry starts from its resume position; choosing the current entry again
        // keeps its position.
        if (item) item->m_currentPosition = item->m_resumePosition;
        if (m_player) m_player->CloseGraph();
        changed = true;
    }
    // Only a null entry detaches the player; a switch to another entry only closes the graph.
    if (!item) DetachPlayer();
    m_pCurrentFile = item;
    // Runs on every call, including null and unchanged entries.
    if (m_pProject) m_pProject->InputFiles().ReleaseOtherSources(item);
    if (!item) {
        BroadcastClearMessages();
        return S_OK;
    }
    if (m_pProject) item->m_owner = &m_pProject->InputFiles();
    HRESULT hr = item->OpenMediaSource(item->m_fileName);
    // Open runs only on exactly S_OK; any other success code from OpenMediaSource is returned
    // without opening.
    if (hr == S_OK) hr = item->Open(0);
    // A failed open leaves the entry current but broadcasts nothing.
    if (SUCCEEDED(hr) && changed) BroadcastCurrentFileChanged();
    return hr;
}

// ---- source operations ----

int CKestrelMediaDoc::AddFilesFromDialog()
{
    // Any result but S_OK returns 0 and leaves the modified flag as it was.
    if (!m_pProject || m_pProject->InputFiles().AddFilesFromDialog() != S_OK) return 0;
    SetModifiedFlag();
    return 1;
}

void CKestrelMediaDoc::RemoveAllFiles()
{
    DetachPlayer();
    // The current entry goes with the list; the view that removed it picks
    // the next current file (and clears the messages only when none is left).
    if (m_pProject) {
        CFiles& files = m_pProject->InputFiles();
        // The current entry is looked for before RemoveFiles(-1) runs, so the pointer is cleared
        // while the entries still exist.
        for (uint32_t i = 0; i < files.GetCount(); ++i)
            if (files.GetAt(i) == m_pCurrentFile) m_pCurrentFile = nullptr;
        files.RemoveFiles(-1);
    }
    SetModifiedFlag();
}

void CKestrelMediaDoc::RemoveFile(int index)
{
    DetachPlayer();
    // The index is checked for a negative value before the cast; the comparison happens only then.
    if (m_pProject && index >= 0 && m_pProject->InputFiles().GetAt(static_cast<uint32_t>(index)) == m_pCurrentFile)
        m_pCurrentFile = nullptr;
    if (m_pProject) m_pProject->InputFiles().RemoveFiles(index);
    SetModifiedFlag();
}

void CKestrelMediaDoc::SetFolder(const std::wstring& path)
{
    if (m_pProject) m_pProject->InputFolder().SetFolder(path);
    SetModifiedFlag();
}

void CKestrelMediaDoc::ChangeFolder(const std::wstring& name)
{
    std::wstring left;
    if (m_pProject) m_pProject->InputFolder().ChangeFolder(&left, name);
}

void CKestrelMediaDoc::ToggleRecursive()
{
    if (m_pProject) {
        CInputFolder& folder = m_pProject->InputFolder();
        // Flips between 0 and 1, then lists the folder again with an empty name.
        folder.m_recursive = 1 - folder.m_recursive;
        std::wstring left;
        folder.ChangeFolder(&left, L"");
    }
    SetModifiedFlag();
}

void CKestrelMediaDoc::SetFileMask(const std::wstring& mask)
{
    if (m_pProject) m_pProject->InputFolder().SetFileMask(mask);
    SetModifiedFlag();
}

void CKestrelMediaDoc::SelectFile(CKMFile* item)
{
    // With a null item or no project nothing changes, yet the document is still marked modified.
    if (m_pProject && item) m_pProject->InputFolder().SelectFile(item->m_fileName);
    SetModifiedFlag();
}

void CKestrelMediaDoc::UnselectFile(CKMFile* item)
{
    if (m_pProject && item) m_pProject->InputFolder().UnselectFile(item->m_fileName);
    SetModifiedFlag();
}

void CKestrelMediaDoc::SelectSubFolder(const std::wstring& name)
{
    if (m_pProject) m_pProject->InputFolder().SelectSubFolder(name);
    SetModifiedFlag();
}

void CKestrelMediaDoc::UnselectSubFolder(const std::wstring& name)
{
    if (m_pProject) m_pProject->InputFolder().UnselectSubFolder(name);
    SetModifiedFlag();
}

void CKestrelMediaDoc::RefreshFolder()
{
    if (!m_pProject) return;
    CInputFolder& folder = m_pProject->InputFolder();
    // The listing is marked dirty and emptied, so SetFolder on the unchanged path starts from an
    // empty list.
    folder.m_dirty = 1;
    folder.m_listed.RemoveFiles(-1);
    folder.SetFolder(folder.m_folder);
}

void CKestrelMediaDoc::SetDVDPath(const std::wstring& path)
{
    if (m_pProject) m_pProject->InputDVD().SetPath(path);
    SetModifiedFlag();
}

HRESULT CKestrelMediaDoc::LoadDVDTitles(const std::wstring& path)
{
    // With no project, or a project that is not a disc source, nothing is read.
    if (!m_pProject || m_pProject->m_sourceType != CParametersTransfer::kSourceDVD) return S_OK;
    HRESULT hr = m_pProject->InputDVD().LoadTitles(path, 0);
    if (hr == S_OK) {
        // The current entry is dropped first, which clears the log, so the note written after it
        // stays.
        SetCurrentFile(nullptr);
        ReportDiscNote();
    } else if (FAILED(hr)) {
        // A failure clears the pointer without detaching or broadcasting; the caller always gets
        // S_OK.
        m_pCurrentFile = nullptr;
    }
    return S_OK;
}

void CKestrelMediaDoc::RefreshDVDTitles()
{
    // The note is reported only on S_OK; the current entry is left as it is.
    if (m_pProject && m_pProject->InputDVD().LoadTitles(m_pProject->InputDVD().m_path, 1) == S_OK) ReportDiscNote();
}

void CKestrelMediaDoc::RefreshChangedDVDTitles()
{
    if (m_pProject && m_pProject->InputDVD().NeedsReading()) RefreshDVDTitles();
}

// A disc read without some of its title sets is shown with the rest of its
// titles; the log and the status bar say which sets are missing. Reported
// after the log is emptied for the new disc, so the line stays.
void CKestrelMediaDoc::ReportDiscNote()
{
    const std::wstring note = m_pProject ? m_pProject->InputDVD().DiscNote() : std::wstring();
    if (!note.empty()) ReportError(note);
}

void CKestrelMediaDoc::SelectTitle(CKMFile* title)
{
    if (m_pProject) m_pProject->InputDVD().SelectTitle(title);
    SetModifiedFlag();
}

void CKestrelMediaDoc::UnselectTitle(CKMFile* title)
{
    if (m_pProject) m_pProject->InputDVD().UnselectTitle(title);
    SetModifiedFlag();
}
