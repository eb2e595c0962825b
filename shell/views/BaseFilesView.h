#pragma once
// A source page's list: one row per source entry (the entry is the row's
// data, owned by the project), the selected row made the document's current
// file, and the page's properties and preview views told to refresh.
#include "model/project/ProjectReplacedNotice.h"
#include "shell/BaseView.h"
#include "shell/frame/SourcePageViews.h"
// Whole, not declared: the view holds its reader by unique_ptr, and a page
// compiled alone destroys it inline.
#include "shell/views/SourceFactsReader.h"
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class CKMFile;
class CFiles;
class CFactsProgressStrip;
class CKMToolbar;
class wxListCtrl;
class wxListEvent;

// A page of a list, with a toolbar above it when the page has one.
class CBaseListView : public CBaseView {
public:
    static constexpr int kListId = 320;
    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY);
    wxListCtrl* GetList() const { return m_list; }
    CKMToolbar* GetToolbar() const { return m_toolbar; }

protected:
    // The toolbar above the list (realized, with its tools at the widths
    // they need). The page is never narrower than the toolbar, so no tool is
    // ever cut off or hidden in its overflow.
    void SetToolbar(CKMToolbar* toolbar);
    // A line along the bottom, under the list while it is shown.
    void SetBottomStrip(wxWindow* strip);
    // The toolbar across the top, the bottom line when shown, then the list
    // in the rest of the page.
    void LayoutPage();

    wxListCtrl* m_list = nullptr;

private:
    void OnSizeChanged(wxSizeEvent& event);

    CKMToolbar* m_toolbar = nullptr;
    wxWindow* m_bottomStrip = nullptr;
};

class CBaseFilesView : public CBaseListView, public ISourceListView, private IProjectReplacedListener {
public:
    ~CBaseFilesView() override;
    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY);
    void SetPeerViews(wxWindow* properties, wxWindow* preview) override;
    void OnInitialUpdate() override;

    // The entries the list shows; null when there is no project.
    virtual CFiles* Entries() const = 0;
    CKMFile* EntryAt(long row) const;
    int LastSelectedRow() const { return m_nLastSelected; }
    bool HasRowText(const std::wstring& text) const;
    // The row's tip: the entry's whole name and why it cannot be read; empty
    // for a row without an entry.
    std::wstring RowTip(long row) const;
    // New rows' files are read on a worker: whether some are still to come,
    // the progress line's text (empty when none), and the line's Stop.
    bool IsReadingFacts() const;
    std::wstring ReadingText() const;
    // Also stops the rows still to go in: their entries leave the project,
    // so every entry has a row and every row an entry.
    void StopReadingFacts();
    // An add puts its rows in this many at a time, one turn of the window's
    // loop each, so a long add never holds the window.
    void SetRowsPerTurn(size_t rows) { m_rowsPerTurn = rows > 0 ? rows : 1; }
    bool IsAddingRows() const { return !m_rowsToAdd.empty(); }
    // After a new column width the shown rows' names are fitted at once and
    // the others a turn at a time: whether some are still to fit.
    bool IsFittingRows() const { return m_fitNext >= 0; }

protected:
    // Rows for the entries that have none, each at its entry's place.
    void AppendRows();
    // The list shows exactly the entries, in their order.
    bool RowsAreTheEntries() const;
    // Rows for the entries added from first on (all after the listed ones):
    // the first turn's rows now, the rest in later turns, and each turn's
    // files read once their rows are in.
    void AddRowsFrom(long first);
    // Files added to the project and listed a turn at a time: an entry is
    // made only as its row goes in, so a long add costs each turn its own.
    void AddPathsInTurns(const std::vector<std::wstring>& paths);
    void DeleteAllRows();
    void DeleteRow(long row);
    // After a change of rows: the focused row becomes the current file.
    void SyncAfterChange();
    void SelectRow(long row);
    // Makes entry the document's current file; rows follow when its file
    // was split into titles.
    void MakeCurrent(CKMFile* entry);
    void ApplyPendingRowChanges();
    // Rows for the titles a split added to the project's file list, right
    // after their disc's row; only the file list shows that list.
    virtual void AppendSplitRows() {}
    std::vector<long> SelectedRows() const;
    void RefreshPeers();
    void LetGoOfCurrentFile();
    // The column takes the list's width and the file rows' texts are fitted to it.
    void AutoSizeColumn();
    // The text a file row shows: its name fitted to the column (the tip has it whole).
    std::wstring RowLabel(CKMFile& entry) const;

    // A row for entry at row (its display name and icon), the entry as its data.
    void InsertRow(long row, CKMFile* entry);
    // Reads the facts of the rows' entries from first on that were never
    // opened, off the window's thread; each row shows its state as its facts
    // come, so a file that cannot be read says so without a wait for the rest.
    void CheckRowsFrom(long first);
    // The row's text: the entry's name, and why it cannot be read when it cannot.
    void ShowRowState(long row);
    // Each row's state when the list is filled again (a page shown, a
    // project loaded); the file list first opens rows never opened.
    virtual void CheckRowsOnShow();
    // The theme icon names of an entry's row (by its path's type).
    virtual std::vector<std::string> RowIconNames(const CKMFile& entry) const;
    // The small image of the first theme icon of names, added once; -1 when
    // the theme has none.
    int IconIndex(const std::vector<std::string>& names);
    void SetLastSelectedRow(long row) { m_nLastSelected = row; }

    bool m_bSuspend = false;

private:
    // The rows' entries belong to the old project: the rows go before that
    // project is freed (the page fills them again from the new one).
    void OnProjectReplacing(CProject* oldProject, CProject* newProject) override;
    void OnItemFocused(wxListEvent& event);
    void OnLeftClick(wxMouseEvent& event);
    void OnActivated(wxListEvent& event);
    // Names and tips of the file rows (BaseFilesViewLabels.cpp).
    void FitRowTexts();
    // One turn of a refit: the next rows not fitted to the width yet.
    void FitNextRowTexts();
    void FitRowText(long row);
    int RowTextWidth() const;
    // A row's tip belongs to the row under the pointer: it goes when the
    // pointer leaves that row or the rows change.
    wxWindow* RowsWindow() const;
    void BindRowTips();
    void DropRowTip();
    void OnListMotion(wxMouseEvent& event);
    // A key the list's menu shows runs its command while the page offers it.
    void OnListKeyDown(wxKeyEvent& event);

    // The row of an entry whose facts came, searched from the last one found
    // (they come in the rows' order); -1 when it has no row.
    long RowOfEntry(const CKMFile* entry);
    // One turn of an add: the next rows at the end of the list.
    void InsertNextRows();
    void PostNextRows();
    // The entries still without a row leave the project.
    void DropRowsToAdd();
    void ShowFactsProgress(size_t done, size_t total);

    bool m_bClosing = false;
    std::unique_ptr<CSourceFactsReader> m_factsReader;
    CFactsProgressStrip* m_factsStrip = nullptr;
    long m_factsRowHint = 0;
    // What an add still has to list, in order: an entry already in the
    // project (its last ones; held so one removed meanwhile is seen as
    // removed), or a path whose entry is made as its row goes in.
    struct RowToAdd {
        CKMFilePtr entry;
        std::wstring path;
    };
    std::deque<RowToAdd> m_rowsToAdd;
    size_t m_rowsPerTurn = 100;
    bool m_rowsPosted = false;
    size_t m_factsDoneBefore = 0;  // read in earlier turns of this add
    long m_fitNext = -1;  // the first row a refit has still to fit; -1: none
    std::multiset<std::wstring> m_rowTexts;
    std::map<std::vector<std::string>, int> m_iconCache;
    long m_nLastSelected = -1;
    long m_tipRow = -1;  // the row whose tip the list shows
    wxWindow* m_pProperties = nullptr;
    wxWindow* m_pPreview = nullptr;
    CProjectReplacedNotice::CRegistration m_projectRegistration;
};
