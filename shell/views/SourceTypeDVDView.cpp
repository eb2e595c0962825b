/*
 * Shows the project's DVD input as a list of titles with check boxes, under a toolbar with a drive
 * combo, a browse button and a join check box. Most command actions are built by OnDvd, so they
 * run only while a document and its DVD input exist; the path-changing ones end in ShowDvd, which
 * loads the titles for the path and rebuilds the rows. A row's check mark mirrors the title's
 * not-selected state, and toggling it calls the document's select or unselect, while m_refilling
 * keeps a rebuild from making those calls. Remove commands are registered as disabled.
 */
#include "shell/views/SourceTypeDVDView.h"
#include "controls/browse/FIO.h"
#include "controls/ids/CommandIds.h"
#include "controls/ids/StringIds.h"
#include "controls/res/ResourceBridge.h"
#include "controls/toolbar/KMToolbar.h"
#include "controls/toolbar/ToolBarComboEditBoxButton.h"
#include "model/project/Project.h"
#include "model/source/KMFile.h"
#include "document/KestrelMediaDoc.h"
#include "shell/views/SourceListPage.h"
#include "shell/views/DvdDrives.h"
#include "shell/views/SourceIcons.h"
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/listctrl.h>
#include <wx/checkbox.h>

CSourceTypeDVDView::CSourceTypeDVDView()
{
    m_nContextMenuId = 351;
    m_strLayoutName = L"SourceTypeDVD";
}

bool CSourceTypeDVDView::Create(wxWindow* parent, wxWindowID id)
{
    if (!CBaseFilesView::Create(parent, id))
        return false;
    // Check boxes give each row the per-title mark, and column 0 is relabelled as the title
    // column.
    m_list->EnableCheckBoxes(true);
    wxListItem column;
    column.SetText(KM::Res::LoadString(KM::Str::TitleColumn));
    column.SetMask(wxLIST_MASK_TEXT);
    m_list->SetColumn(0, column);
    auto* toolbar = new CKMToolbar(this, 343, wxDefaultPosition, wxDefaultSize, wxTB_HORIZONTAL | wxTB_FLAT | wxTB_NODIVIDER);
    // The optical drives and mounted discs; a disc folder or image may also be typed or chosen.
    m_driveCombo = new CToolBarComboEditBoxButton(toolbar, KM::Cmd::TakeTypedDrive, 200);
    // The combo is filled once, when the view is created.
    for (const std::wstring& drive : ListDvdDrives())
        m_driveCombo->Append(wxString(drive));
    toolbar->AddControl(m_driveCombo);
    toolbar->AddControl(
        new wxButton(toolbar, KM::Cmd::BrowseDvd, "...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT));
    // A check box: its mark shows the join flag (set by the view's update
    // pass), which a flat toolbar's toggle button did not.
    m_joinButton = new wxCheckBox(toolbar, KM::Cmd::JoinDvdTitles, KM::Res::LoadString(KM::Cmd::JoinDvdTitles));
    toolbar->AddControl(m_joinButton);
    toolbar->Realize();
    SetToolbar(toolbar);
    // Only a click that differs from the flag toggles it: the update pass
    // setting the box's state must not.
    m_joinButton->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& e) {
        // With no DVD input, or with a box state that already matches the flag, the click runs
        // nothing.
        if (CInputDVD* dvd = Dvd(); dvd && e.IsChecked() != (dvd->m_join != 0))
            OnExecuteCommand(KM::Cmd::JoinDvdTitles);
    });
    // Enter in the box and a pick from its list both take the combo's text as the DVD path.
    m_driveCombo->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { OnExecuteCommand(KM::Cmd::TakeTypedDrive); });
    m_driveCombo->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { OnExecuteCommand(KM::Cmd::TakeTypedDrive); });
    // Check events come from user clicks and from CheckItem calls alike; OnChecked decides whether
    // they reach the document.
    m_list->Bind(wxEVT_LIST_ITEM_CHECKED, [this](wxListEvent& e) { OnChecked(e, true); });
    m_list->Bind(wxEVT_LIST_ITEM_UNCHECKED, [this](wxListEvent& e) { OnChecked(e, false); });
    // The registered actions use m_driveCombo and m_list, both created above.
    RegisterCommands();
    return true;
}

std::vector<std::string> CSourceTypeDVDView::RowIconNames(const CKMFile&) const
{
    // Every row gets the disc icon names, whatever the entry.
    return DiscIconNames();
}

CInputDVD* CSourceTypeDVDView::Dvd() const
{
    CKestrelMediaDoc* doc = GetDocument();
    // Null when there is no document or no project, and each caller checks for that.
    return doc && doc->GetProject() ? &doc->GetProject()->InputDVD() : nullptr;
}

CFiles* CSourceTypeDVDView::Entries() const
{
    CInputDVD* dvd = Dvd();
    return dvd ? &dvd->m_titles : nullptr;
}

void CSourceTypeDVDView::OnInitialUpdate()
{
    ShowDvd();
}

void CSourceTypeDVDView::ShowDvd()
{
    CKestrelMediaDoc* doc = GetDocument();
    CInputDVD* dvd = Dvd();
    if (!doc || !dvd)
        return;
    // ChangeValue sets the text without a text event, so showing the path does not run
    // TakeTypedDrive again.
    m_driveCombo->ChangeValue(wxString(dvd->m_path));
    // Titles are loaded only when the project's source is a DVD and a path is set; otherwise the
    // rows show what the DVD input already holds.
    if (doc->GetProject()->m_sourceType == CParametersTransfer::kSourceDVD && !dvd->m_path.empty())
        doc->LoadDVDTitles(dvd->m_path);
    RebuildRows();
    RefreshPeers();
}

void CSourceTypeDVDView::RebuildRows()
{
    CInputDVD* dvd = Dvd();
    if (!dvd)
        return;
    // Set so that CheckItem below does not reach the document through OnChecked.
    m_refilling = true;
    m_bSuspend = true;
    m_list->Freeze();
    DeleteAllRows();
    long row = 0;
    // row counts only non-null titles, so with titles [A, null, B], B lands on row 1.
    for (uint32_t i = 0; i < dvd->m_titles.GetCount(); ++i)
        if (CKMFile* title = dvd->m_titles.GetAt(i)) {
            InsertRow(row, title);
            // A row is checked exactly when IsNotSelected returns 1 for the title's name.
            m_list->CheckItem(row, dvd->IsNotSelected(title->m_fileName) == 1);
            ++row;
        }
    // The old rows are gone, so no remembered selection is kept.
    SetLastSelectedRow(-1);
    AutoSizeColumn();
    m_list->Thaw();
    m_bSuspend = false;
    m_refilling = false;
}

void CSourceTypeDVDView::OnChecked(wxListEvent& event, bool checked)
{
    CKestrelMediaDoc* doc = GetDocument();
    CKMFile* title = EntryAt(event.GetIndex());
    if (m_refilling || !doc || !title)
        return;
    // Checking unselects and unchecking selects, the inverse of the mapping RebuildRows uses for
    // the marks.
    checked ? doc->UnselectTitle(title) : doc->SelectTitle(title);
}

CCommandTable::Action CSourceTypeDVDView::OnDvd(std::function<void(CKestrelMediaDoc&, CInputDVD&)> action)
{
    // The action looks up the document and DVD each time it runs, so it works on whichever project
    // is current at that moment.
    return [this, action = std::move(action)] {
        CKestrelMediaDoc* doc = GetDocument();
        if (CInputDVD* dvd = Dvd(); doc && dvd)
            action(*doc, *dvd);
    };
}

void CSourceTypeDVDView::RegisterCommands()
{
    using namespace KM::Cmd;
    auto disabled = [] { return Enabled(false); };
    m_commands
        .Add(BrowseDvd, OnDvd([this](CKestrelMediaDoc& doc, CInputDVD& dvd) {
                 std::wstring path = dvd.m_path;
                 // If browsing is cancelled the current disc stays open and ShowDvd only refreshes
                 // the view.
                 if (CFIO::BrowseForDisc(path, this)) {
                     // The open disc is closed before the new path is set.
                     dvd.Close();
                     doc.SetDVDPath(path);
                 }
                 ShowDvd();
             }))
        .Add(ReloadDvdTitles, OnDvd([this](CKestrelMediaDoc& doc, CInputDVD&) {
                 doc.RefreshDVDTitles();
                 ShowDvd();
             }))
        .Add(TakeTypedDrive, OnDvd([this](CKestrelMediaDoc& doc, CInputDVD&) {
                 // The typed text is taken verbatim as the path.
                 doc.SetDVDPath(m_driveCombo->GetValue().ToStdWstring());
                 ShowDvd();
             }))
        .Add(JoinDvdTitles,
             [this] {
                 CInputDVD* dvd = Dvd();
                 // Checked while m_join is nonzero, and enabled only once a disc object is open.
                 return Checked(dvd && dvd->m_join, dvd && dvd->GetDvdObject());
             },
             OnDvd([](CKestrelMediaDoc& doc, CInputDVD& dvd) {
                 if (dvd.GetDvdObject()) {
                     // Flips m_join between 0 and 1; the box's mark follows on the next update
                     // pass.
                     dvd.m_join = 1 - dvd.m_join;
                     doc.SetModifiedFlag(true);
                 }
             }))
        .Add(CheckAllRows, OnDvd([this](CKestrelMediaDoc&, CInputDVD&) { CheckRows(true); }))
        .Add(UncheckAllRows, OnDvd([this](CKestrelMediaDoc&, CInputDVD&) { CheckRows(false); }))
        // Nothing is removed from a disc's title list.
        .Add(RemoveAllSources, disabled, {})
        .Add(DvdReserved, disabled, {})
        .Add(RemoveSources, disabled, {});
}

// The check events make the document's calls.
void CSourceTypeDVDView::CheckRows(bool check)
{
    // m_refilling is false here, so each check event this raises reaches OnChecked.
    for (long row = 0; row < m_list->GetItemCount(); ++row)
        m_list->CheckItem(row, check);
}

namespace {

// The DVD page, shown for source type 2.
const CPageRegistration kDvdPage(SourceListPage<CSourceTypeDVDView>(kPageDvd, 2, 4, 1, L"SourceTypeDVD_x"));

}  // namespace
