#include "shell/views/BaseFilesView.h"
#include "controls/draw/ThemeColours.h"
#include "shell/views/FactsProgressStrip.h"
#include "shell/views/SourceFactsReader.h"
#include "controls/ids/CommandIds.h"
#include "controls/ids/StringIds.h"
#include "controls/ids/WindowMessages.h"
#include "controls/res/ResourceBridge.h"
#include "controls/small/ListDropDownCtrl.h"
#include "controls/toolbar/KMToolbar.h"
#include "model/project/Project.h"
#include "model/source/KMFile.h"
#include "player/Player.h"
#include "document/KestrelMediaDoc.h"
#include "shell/views/SourceIcons.h"
#include "shell/views/SourceListKeys.h"
#include "shell/views/SourceRowText.h"
#include <algorithm>
#include <set>
#include <wx/app.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/utils.h>

bool CBaseListView::Create(wxWindow* parent, wxWindowID id)
{
    if (!CBaseView::Create(parent, id))
        return false;
    m_list = new CListDropDownCtrl(this, kListId, wxDefaultPosition, GetClientSize(), wxLC_REPORT);
    Bind(wxEVT_SIZE, &CBaseListView::OnSizeChanged, this);
    return true;
}

void CBaseListView::OnSizeChanged(wxSizeEvent& event)
{
    event.Skip();
    LayoutPage();
}

void CBaseListView::SetToolbar(CKMToolbar* toolbar)
{
    m_toolbar = toolbar;
    if (!m_toolbar)
        return;
    SetMinSize(wxSize(m_toolbar->GetBestSize().x, -1));
    LayoutPage();
}

void CBaseListView::SetBottomStrip(wxWindow* strip)
{
    m_bottomStrip = strip;
    LayoutPage();
}

void CBaseListView::LayoutPage()
{
    if (!m_list)
        return;
    const wxSize client = GetClientSize();
    int top = 0;
    if (m_toolbar) {
        top = m_toolbar->GetBestSize().y;
        m_toolbar->SetSize(0, 0, client.x, top);
    }
    int bottom = client.y;
    if (m_bottomStrip && m_bottomStrip->IsShown()) {
        const int height = m_bottomStrip->GetBestSize().y;
        bottom = std::max(client.y - height, top);
        m_bottomStrip->SetSize(0, bottom, client.x, client.y - bottom);
    }
    m_list->SetSize(0, top, client.x, std::max(bottom - top, 0));
}

bool CBaseFilesView::Create(wxWindow* parent, wxWindowID id)
{
    if (!CBaseListView::Create(parent, id))
        return false;
    m_list->InsertColumn(0, KM::Res::LoadString(KM::Str::FileColumn), wxLIST_FORMAT_LEFT, 200);
    m_list->AssignImageList(new wxImageList(16, 16, true, 10), wxIMAGE_LIST_SMALL);  // the list owns it
    m_list->Bind(wxEVT_LIST_ITEM_FOCUSED, &CBaseFilesView::OnItemFocused, this);
    m_list->Bind(wxEVT_LIST_ITEM_SELECTED, &CBaseFilesView::OnItemFocused, this);
    m_list->Bind(wxEVT_LIST_ITEM_ACTIVATED, &CBaseFilesView::OnActivated, this);
    m_list->Bind(wxEVT_LEFT_UP, &CBaseFilesView::OnLeftClick, this);
    BindRowTips();
    m_list->Bind(wxEVT_KEY_DOWN, &CBaseFilesView::OnListKeyDown, this);
    // Only a new width changes what the rows' names can show.
    m_list->Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        e.Skip();
        if (m_list->GetColumnCount() > 0 && m_list->GetColumnWidth(0) != std::max(m_list->GetClientSize().x, 50))
            AutoSizeColumn();
    });
    if (CKestrelMediaDoc* doc = GetDocument())
        m_projectRegistration = doc->GetProjectReplacedNotice().Register(this);
    m_factsStrip = new CFactsProgressStrip(this, [this] { StopReadingFacts(); });
    SetBottomStrip(m_factsStrip);
    // Results come back as tasks on the window's thread; one that comes
    // after the view went finds the reader gone and does nothing.
    m_factsReader = std::make_unique<CSourceFactsReader>(
        [](std::function<void()> task) {
            if (wxTheApp)
                wxTheApp->CallAfter(std::move(task));
        });
    m_factsReader->SetHandlers(
        [this](CKMFile* entry) {
            const long row = RowOfEntry(entry);
            if (row >= 0)
                ShowRowState(row);
        },
        [this](size_t done, size_t total) { ShowFactsProgress(done, total); });
    // An add's rows go in a turn at a time when the loop is idle: input and
    // painting come first between turns.
    Bind(wxEVT_IDLE, [this](wxIdleEvent& e) {
        e.Skip();
        if (m_rowsToAdd.empty() && m_fitNext < 0)
            return;
        // A refit goes first: the rows an add puts in are fitted as they go in.
        if (m_fitNext >= 0)
            FitNextRowTexts();
        else
            InsertNextRows();
        if (!m_rowsToAdd.empty() || m_fitNext >= 0)
            e.RequestMore();
    });
    return true;
}

void CBaseFilesView::OnProjectReplacing(CProject*, CProject*)
{
    m_nLastSelected = -1;
    // The rows still to go in are the old project's: they go with it.
    m_rowsToAdd.clear();
    StopReadingFacts();
    DeleteAllRows();
}

bool CBaseFilesView::IsReadingFacts() const
{
    return IsAddingRows() || (m_factsReader && m_factsReader->Busy());
}

std::wstring CBaseFilesView::ReadingText() const
{
    return m_factsStrip ? m_factsStrip->GetText().ToStdWstring() : std::wstring();
}

void CBaseFilesView::StopReadingFacts()
{
    DropRowsToAdd();
    m_factsDoneBefore = 0;
    if (m_factsReader)
        m_factsReader->Cancel();
    if (m_factsStrip)
        m_factsStrip->SetProgress(0, 0);
}

void CBaseFilesView::ShowFactsProgress(size_t done, size_t total)
{
    // The reader counts from nought again each time it has caught up with
    // the rows: the line counts the whole add, rows still to go in included.
    if (done == total && !m_rowsToAdd.empty()) {
        m_factsDoneBefore += done;
        done = total = 0;
    }
    const size_t shownDone = m_factsDoneBefore + done;
    const size_t shownTotal = m_factsDoneBefore + total + m_rowsToAdd.size();
    if (shownDone >= shownTotal)
        m_factsDoneBefore = 0;
    if (m_factsStrip)
        m_factsStrip->SetProgress(shownDone, shownTotal);
}

void CBaseFilesView::AddRowsFrom(long first)
{
    CFiles* files = Entries();
    if (!files || !m_list)
        return;
    for (uint32_t i = static_cast<uint32_t>(std::max(first, 0L)); i < files->GetCount(); ++i)
        if (CKMFile* entry = files->GetAt(i)) {
            entry->AddRefEntry();
            m_rowsToAdd.push_back({CKMFilePtr(entry), {}});
        }
    InsertNextRows();
    if (!m_rowsToAdd.empty())
        wxWakeUpIdle();
}

void CBaseFilesView::AddPathsInTurns(const std::vector<std::wstring>& paths)
{
    if (!Entries() || !m_list)
        return;
    for (const std::wstring& path : paths)
        m_rowsToAdd.push_back({nullptr, path});
    InsertNextRows();
    if (!m_rowsToAdd.empty())
        wxWakeUpIdle();
}

void CBaseFilesView::InsertNextRows()
{
    if (m_bClosing || !m_list || m_rowsToAdd.empty())
        return;
    CFiles* files = Entries();
    if (!files) {
        m_rowsToAdd.clear();
        return;
    }
    const long first = m_list->GetItemCount();
    for (size_t added = 0; added < m_rowsPerTurn && !m_rowsToAdd.empty();) {
        const RowToAdd next = std::move(m_rowsToAdd.front());
        m_rowsToAdd.pop_front();
        CKMFile* entry = next.entry ? next.entry.get() : files->AddFile(next.path);
        if (!entry || entry->IsRemoved())
            continue;
        InsertRow(m_list->GetItemCount(), entry);
        ++added;
    }
    AutoSizeColumn();
    // Their files are read only now that their rows are in.
    CheckRowsFrom(first);
    ShowFactsProgress(m_factsReader ? m_factsReader->Done() : 0, m_factsReader ? m_factsReader->Total() : 0);
}

void CBaseFilesView::DropRowsToAdd()
{
    if (m_rowsToAdd.empty())
        return;
    // Paths not listed yet never became entries: only entries leave.
    std::set<const CKMFile*> dropped;
    for (const RowToAdd& row : m_rowsToAdd)
        if (row.entry && !row.entry->IsRemoved())
            dropped.insert(row.entry.get());
    CFiles* files = Entries();
    // They are the project's last entries: taken from the end, each goes at once.
    for (int i = files ? static_cast<int>(files->GetCount()) - 1 : -1; i >= 0 && !dropped.empty(); --i)
        if (dropped.erase(files->GetAt(static_cast<uint32_t>(i))) > 0)
            files->RemoveFiles(i);
    m_rowsToAdd.clear();
    if (CKestrelMediaDoc* doc = GetDocument())
        doc->SetModifiedFlag(true);
}

long CBaseFilesView::RowOfEntry(const CKMFile* entry)
{
    const long count = m_list ? m_list->GetItemCount() : 0;
    for (long i = 0; i < count; ++i) {
        const long row = (m_factsRowHint + i) % count;
        if (EntryAt(row) == entry) {
            m_factsRowHint = row;
            return row;
        }
    }
    return -1;
}

CBaseFilesView::~CBaseFilesView()
{
    // No result of a read comes to the rows from here on.
    m_factsReader.reset();
    // The list's last events must still find this view whole.
    m_bSuspend = true;
    m_bClosing = true;
    DestroyChildren();
    m_list = nullptr;
}

void CBaseFilesView::SetPeerViews(wxWindow* properties, wxWindow* preview)
{
    m_pProperties = properties;
    m_pPreview = preview;
}

CKMFile* CBaseFilesView::EntryAt(long row) const
{
    if (!m_list || row < 0 || row >= m_list->GetItemCount())
        return nullptr;
    return reinterpret_cast<CKMFile*>(m_list->GetItemData(row));
}

bool CBaseFilesView::HasRowText(const std::wstring& text) const
{
    return m_rowTexts.count(NormalisedRowText(text)) > 0;
}

bool CBaseFilesView::RowsAreTheEntries() const
{
    CFiles* files = Entries();
    if (!files || !m_list || m_list->GetItemCount() != static_cast<long>(files->GetCount()))
        return false;
    for (uint32_t i = 0; i < files->GetCount(); ++i)
        if (EntryAt(static_cast<long>(i)) != files->GetAt(i) || files->GetAt(i) == nullptr)
            return false;
    return true;
}

void CBaseFilesView::OnInitialUpdate()
{
    m_nLastSelected = -1;
    CBaseView::OnInitialUpdate();
    m_list->Freeze();
    // A page shown again over the rows it left keeps them: listing 20,000
    // files anew at each tab switch held the window for seconds. A new
    // project or a folder read again lists its entries anew.
    if (!(IsPageSwitching() && RowsAreTheEntries())) {
        DeleteAllRows();
        AppendRows();
    }
    CheckRowsOnShow();
    CKestrelMediaDoc* doc = GetDocument();
    CKMFile* current = doc ? doc->GetCurrentFile() : nullptr;
    for (long row = 0; row < m_list->GetItemCount(); ++row)
        if (EntryAt(row) == current && current) {
            m_bSuspend = true;
            m_list->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                                 wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
            m_bSuspend = false;
            m_nLastSelected = row;
        }
    m_list->Thaw();
    RefreshPeers();
}

std::vector<std::string> CBaseFilesView::RowIconNames(const CKMFile& entry) const
{
    return IconNamesForPath(entry.m_fileName);
}

int CBaseFilesView::IconIndex(const std::vector<std::string>& names)
{
    const auto known = m_iconCache.find(names);
    if (known != m_iconCache.end())
        return known->second;
    int index = -1;
    wxImageList* images = m_list->GetImageList(wxIMAGE_LIST_SMALL);
    const wxBitmap icon = LoadThemeIcon(names, wxSize(16, 16));
    if (images && icon.IsOk())
        index = images->Add(wxBitmap(icon.ConvertToImage().Rescale(16, 16, wxIMAGE_QUALITY_HIGH)));
    m_iconCache.emplace(names, index);
    return index;
}

void CBaseFilesView::InsertRow(long row, CKMFile* entry)
{
    const std::wstring name = entry->GetDisplayName();
    const long at = m_list->InsertItem(row, wxString(RowLabel(*entry)), IconIndex(RowIconNames(*entry)));
    m_list->SetItemPtrData(at, reinterpret_cast<wxUIntPtr>(entry));
    m_rowTexts.insert(NormalisedRowText(name));
    // Fitted as it went in: the refit's next row stays the same row.
    if (m_fitNext >= 0 && at < m_fitNext)
        ++m_fitNext;
}

void CBaseFilesView::CheckRowsFrom(long first)
{
    CFiles* files = Entries();
    if (!files || !m_factsReader)
        return;
    std::vector<CKMFile*> unread;
    for (long row = std::max(first, 0L); row < m_list->GetItemCount(); ++row) {
        CKMFile* entry = EntryAt(row);
        if (!entry)
            continue;
        if (!entry->m_infoRead && !entry->HasOwnSource() && entry->m_openError.empty()) {
            // Its row shows its name as it went in, in the list's colour,
            // until its facts come.
            entry->m_owner = files;
            unread.push_back(entry);
            m_list->SetItemTextColour(row, m_list->GetTextColour());
            continue;
        }
        ShowRowState(row);
    }
    m_factsReader->Read(unread);
}

void CBaseFilesView::CheckRowsOnShow()
{
    for (long row = 0; row < m_list->GetItemCount(); ++row)
        ShowRowState(row);
}

void CBaseFilesView::ShowRowState(long row)
{
    CKMFile* entry = EntryAt(row);
    if (!entry)
        return;
    m_list->SetItemText(row, wxString(RowLabel(*entry)));
    m_list->SetItemTextColour(row, entry->m_openError.empty() ? m_list->GetTextColour()
                                                           : KM::Theme::ErrorText(m_list->GetBackgroundColour()));
}

void CBaseFilesView::AppendRows()
{
    CFiles* files = Entries();
    if (!files)
        return;
    // A disc's titles are entries right after the disc's own: each new row
    // goes after the row of the entry before it.
    std::set<const CKMFile*> shown;
    for (long row = 0; row < m_list->GetItemCount(); ++row) shown.insert(EntryAt(row));
    // An add under way gets all its rows now; their files are read after.
    std::vector<CKMFile*> unread;
    for (const RowToAdd& row : m_rowsToAdd) {
        CKMFile* entry = row.entry ? row.entry.get() : files->AddFile(row.path);
        if (entry && !entry->IsRemoved()) {
            entry->m_owner = files;
            unread.push_back(entry);
        }
    }
    long next = 0;
    for (uint32_t i = 0; i < files->GetCount(); ++i) {
        CKMFile* entry = files->GetAt(i);
        if (!entry) continue;
        if (shown.count(entry)) {
            while (next < m_list->GetItemCount() && EntryAt(next) != entry) ++next;
            ++next;
            continue;
        }
        InsertRow(std::min(next, static_cast<long>(m_list->GetItemCount())), entry);
        ++next;
    }
    AutoSizeColumn();
    m_rowsToAdd.clear();  // the project holds them
    if (!unread.empty() && m_factsReader)
        m_factsReader->Read(unread);
}

void CBaseFilesView::DeleteAllRows()
{
    // Emptying the list tells of a focus change with no row: nothing to act on.
    const bool suspended = m_bSuspend;
    m_bSuspend = true;
    m_list->DeleteAllItems();
    m_bSuspend = suspended;
    m_rowTexts.clear();
    m_fitNext = -1;
    AutoSizeColumn();
    // Rows still to go in belong to entries that left with the rows.
    if (!m_rowsToAdd.empty()) {
        m_rowsToAdd.clear();
        ShowFactsProgress(m_factsReader ? m_factsReader->Done() : 0, m_factsReader ? m_factsReader->Total() : 0);
    }
}

void CBaseFilesView::DeleteRow(long row)
{
    // By the entry's name: a row's text may also say why it cannot be read.
    CKMFile* entry = EntryAt(row);
    const std::wstring name = entry ? entry->GetDisplayName() : m_list->GetItemText(row).ToStdWstring();
    const auto it = m_rowTexts.find(NormalisedRowText(name));
    if (it != m_rowTexts.end())
        m_rowTexts.erase(it);
    // wxWidgets 3.2's generic list keeps a deleted row's selection in its
    // store of selected rows (on the next row, or past the last one), and the
    // next click on the list reads past its rows: the row is let go first.
    m_list->SetItemState(row, 0, wxLIST_STATE_SELECTED);
    m_list->DeleteItem(row);
    if (m_fitNext > row)
        --m_fitNext;
}

void CBaseFilesView::AutoSizeColumn()
{
    if (m_bClosing || !m_list || m_list->GetColumnCount() == 0)
        return;
    // Every row was fitted to the column as it went in: only a new width
    // fits them all again, so an add costs its own rows, not the list's.
    const int width = std::max(m_list->GetClientSize().x, 50);
    if (m_list->GetColumnWidth(0) == width)
        return;
    m_list->SetColumnWidth(0, width);
    FitRowTexts();
}

std::vector<long> CBaseFilesView::SelectedRows() const
{
    std::vector<long> rows;
    for (long row = m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); row != -1;
         row = m_list->GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        rows.push_back(row);
    return rows;
}

void CBaseFilesView::RefreshPeers()
{
    for (wxWindow* peer : {m_pProperties, m_pPreview})
        if (peer)
            KM::SendWindowMessage(peer, KM::WM_KM_REINIT_VIEW);
}

void CBaseFilesView::LetGoOfCurrentFile()
{
    CKestrelMediaDoc* doc = GetDocument();
    if (!doc)
        return;
    if (CPlayer* player = CPlayer::Instance(); player && doc->GetCurrentFile())
        player->CloseGraph();
    doc->DetachPlayer();
    doc->SetCurrentFile(nullptr);
    if (CFiles* files = Entries())
        files->ReleaseOtherSources(nullptr);
    doc->BroadcastClearMessages();
}

void CBaseFilesView::SyncAfterChange()
{
    wxBusyCursor wait;
    const long row = m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
    if (row < 0 || !EntryAt(row)) {
        LetGoOfCurrentFile();
        RefreshPeers();
        m_nLastSelected = -1;
        return;
    }
    SelectRow(row);
}

void CBaseFilesView::MakeCurrent(CKMFile* entry)
{
    CKestrelMediaDoc* doc = GetDocument();
    if (doc && doc->SetCurrentFile(entry) == CKMChapter::kSplitIntoChapters)
        ApplyPendingRowChanges();
}

// A file split into titles: its entry now names the first title and the
// other titles were appended to the entries.
void CBaseFilesView::ApplyPendingRowChanges()
{
    const bool suspended = m_bSuspend;
    m_bSuspend = true;
    // The rows show fitted names, so the renamed entries' old names are not
    // read back from them: the index is made again from the entries.
    m_rowTexts.clear();
    for (long row = 0; row < m_list->GetItemCount(); ++row) {
        CKMFile* entry = EntryAt(row);
        if (!entry)
            continue;
        m_rowTexts.insert(NormalisedRowText(entry->GetDisplayName()));
        // A row that says why its file cannot be read is as it should be.
        if (m_list->GetItemText(row) != wxString(RowLabel(*entry)))
            ShowRowState(row);
    }
    AppendSplitRows();
    m_bSuspend = suspended;
}

void CBaseFilesView::SelectRow(long row)
{
    m_nLastSelected = row;
    MakeCurrent(EntryAt(row));
    m_bSuspend = true;
    m_list->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                         wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    m_list->EnsureVisible(row);
    m_bSuspend = false;
    RefreshPeers();
}

void CBaseFilesView::OnItemFocused(wxListEvent& event)
{
    event.Skip();
    const long row = event.GetIndex();
    if (m_bSuspend || row < 0 || row >= m_list->GetItemCount())
        return;
    if (!(m_list->GetItemState(row, wxLIST_STATE_FOCUSED) & wxLIST_STATE_FOCUSED))
        return;
    wxBusyCursor wait;
    const bool changed = row != m_nLastSelected;
    m_nLastSelected = row;
    CKMFile* entry = EntryAt(row);
    if (!entry)
        LetGoOfCurrentFile();
    else
        MakeCurrent(entry);
    if (changed)
        RefreshPeers();
}

void CBaseFilesView::OnLeftClick(wxMouseEvent& event)
{
    event.Skip();
    // A click on empty space never leaves the list without a selection.
    if (!SelectedRows().empty() || m_nLastSelected < 0 || m_nLastSelected >= m_list->GetItemCount())
        return;
    m_list->SetFocus();
    m_list->EnsureVisible(m_nLastSelected);
    m_bSuspend = true;
    m_list->SetItemState(m_nLastSelected, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                         wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    m_bSuspend = false;
}

void CBaseFilesView::OnListKeyDown(wxKeyEvent& event)
{
    const int command = SourceListKeyCommand(event.GetKeyCode(), event.GetModifiers());
    if (command == 0 || !m_commands.Has(command) || !m_commands.State(command).enabled) {
        event.Skip();
        return;
    }
    OnExecuteCommand(command);
}

void CBaseFilesView::OnActivated(wxListEvent& event)
{
    if (EntryAt(event.GetIndex()) && m_pPreview) {
        wxCommandEvent play(wxEVT_MENU, KM::Cmd::PlayPause);
        if (auto* view = dynamic_cast<CBaseView*>(m_pPreview))
            view->RouteCommand(play);
    }
}
