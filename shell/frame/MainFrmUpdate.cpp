#include "shell/frame/MainFrmUpdate.h"
#include "shell/frame/KMRibbonBar.h"
#include <wx/choice.h>
#include "platform/Settings.h"
#include "player/Player.h"
#include "shell/BaseView.h"
#include "shell/KMSplitterWnd.h"
#include "shell/KestrelMediaApp.h"
#include "document/KestrelMediaDoc.h"
#include "shell/frame/FrameLayout.h"
#include "shell/frame/PageKinds.h"
#include "shell/frame/PageRegistry.h"
#include "shell/frame/ProjectDrop.h"
#include "shell/frame/SourcePageViews.h"
#include "model/project/Project.h"
#include <algorithm>
#include <wx/panel.h>

namespace {

int WorkspaceInt(const wchar_t* key)
{
    return CSettingsStore::Instance().GetInt(L"Workspace", key, -1);
}

// The least size of a usable preview.
const wxSize kPreviewLeast(160, 120);

// The first shares of the list column and of the preview row.
constexpr double kColumnShare = 0.4;
constexpr double kPreviewRowShare = 0.33;

// "SourceTypeFile" of "SourceTypeFile_x".
std::wstring PageLayoutName(const wchar_t* widthKey)
{
    std::wstring name = widthKey;
    if (name.size() > 2 && name.compare(name.size() - 2, 2, L"_x") == 0)
        name.resize(name.size() - 2);
    return name;
}

bool Contains(const std::vector<wxWindow*>& windows, const wxWindow* w)
{
    return w && std::find(windows.begin(), windows.end(), w) != windows.end();
}

}  // namespace

CMainFrmUpdate::CMainFrmUpdate(const wxString& title, const wxSize& size) : CMainFrmRibbon(title, size) {}

CMainFrmUpdate::~CMainFrmUpdate() = default;

CKestrelMediaDoc* CMainFrmUpdate::Document() const
{
    CKestrelMediaApp* app = CKestrelMediaApp::Get();
    return app ? app->GetDocument() : nullptr;
}

void CMainFrmUpdate::CreateClient()
{
    CBaseView::SetPageSwitching(true);
    m_client = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxCLIP_CHILDREN);
    m_client->Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        PlaceShownPage();
        e.Skip();
    });
    // Only the page shown first is made with the frame; the others wait in
    // their groups (CreateGroups) until the window has painted.
    const std::vector<PageInfo> pages = RegisteredPages();
    if (!pages.empty() && pages.front().isSource)
        CreateSourcePage(pages.front());
    CBaseView::SetPageSwitching(false);
}

bool CMainFrmUpdate::CreateSourcePage(const PageInfo& page)
{
    const int kind = page.kind;
    const int outerIndex = page.source.splitterSlot;
    const wxSize client = GetClientSize();
    auto* outer = new CKMSplitterWnd;
    if (!outer->Create(m_client, wxID_ANY, wxDefaultPosition, client, wxSP_3DSASH | wxSP_LIVE_UPDATE)) {
        delete outer;
        return false;
    }
    outer->SetName(wxString::Format("SourcePage%d", kind));
    // The right column is at least as wide as a usable preview.
    outer->SetMinimumPaneSize(kPreviewLeast.x);
    m_splitters[static_cast<size_t>(outerIndex)] = outer;
    wxWindow* list = page.makeView(outer);
    auto* inner = new CKMSplitterWnd;
    if (!list || !inner->Create(outer, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_3DSASH | wxSP_LIVE_UPDATE)) {
        delete inner;
        return false;
    }
    inner->SetMinimumPaneSize(kPreviewLeast.y);
    m_splitters[static_cast<size_t>(outerIndex + 1)] = inner;
    wxWindow* preview = page.source.makePreview(inner);
    wxWindow* properties = page.source.makeProperties(inner);
    if (!preview || !properties)
        return false;
    const int width = SourceLeftColumnWidth(WorkspaceInt(page.source.widthKey), client.x);
    const SourceRowHeights rows = SourceRows(WorkspaceInt(L"SourceTypeFilePreview_y"),
                                             WorkspaceInt(L"SourceTypeFileProperties_y"), client.y);
    outer->SplitVertically(list, inner, width);
    inner->SplitHorizontally(preview, properties, rows.preview);
    // Each pane keeps its share of the window at every size. The views' pixel
    // sizes are no start for a share: they may come from a maximised window
    // while the window is made at its restored size.
    const std::wstring layout = PageLayoutName(page.source.widthKey);
    outer->KeepShare(layout + L"_share_x", kColumnShare);
    inner->KeepShare(layout + L"_share_y", kPreviewRowShare);
    outer->SetPanes({list, inner});
    inner->SetPanes({preview, properties});
    return true;
}

wxSize CMainFrmUpdate::SourcePagesLeastSize() const
{
    wxSize least;
    for (size_t outerIndex = 0; outerIndex + 1 < m_splitters.size(); outerIndex += 2) {
        const CKMSplitterWnd* outer = m_splitters[outerIndex];
        const CKMSplitterWnd* inner = m_splitters[outerIndex + 1];
        if (!outer || !inner || !outer->GetWindow1())
            continue;
        const int list = std::max(outer->GetWindow1()->GetEffectiveMinSize().x, outer->GetMinimumPaneSize());
        least.x = std::max(least.x, list + outer->GetSashSize() + outer->GetMinimumPaneSize());
        least.y = std::max(least.y, 2 * inner->GetMinimumPaneSize() + inner->GetSashSize());
    }
    return least;
}

void CMainFrmUpdate::AddSourceGroup(const PageInfo& page)
{
    auto group = std::make_unique<CViewGroup>();
    group->kind = page.kind;
    group->source = page;
    m_groups.push_back(std::move(group));
    // The page made with the frame joins its group now; the others are made later.
    if (m_splitters[static_cast<size_t>(page.source.splitterSlot)])
        MakeSourceGroup(*m_groups.back());
}

void CMainFrmUpdate::MakeSourceGroup(CViewGroup& group)
{
    if (!group.source)
        return;
    const PageInfo page = *group.source;
    group.source.reset();
    const size_t outerIndex = static_cast<size_t>(page.source.splitterSlot);
    if (!m_splitters[outerIndex] && !CreateSourcePage(page))
        return;  // a page that could not be made stays empty
    auto* outer = m_splitters[outerIndex];
    auto* inner = m_splitters[outerIndex + 1];
    if (!outer || !inner)
        return;
    wxWindow* list = outer->GetPane(0, 0);
    wxWindow* preview = inner->GetPane(0, 0);
    wxWindow* properties = inner->GetPane(1, 0);
    if (!list || !preview || !properties)
        return;
    group.layoutWindows = {outer, inner};
    group.pageWindows = {list, properties, preview};
    if (auto* listView = dynamic_cast<ISourceListView*>(list))
        listView->SetPeerViews(properties, preview);
    for (wxWindow* peer : {properties, preview})
        if (auto* peerView = dynamic_cast<ISourcePeerView*>(peer))
            peerView->SetListView(list);
    if (&group != m_groups.front().get())  // the first page is the one shown
        outer->Hide();
}

bool CMainFrmUpdate::MakeNextSourcePage()
{
    CViewGroup* next = nullptr;
    for (const auto& group : m_groups)
        if (group->source && (!next || group->source->source.clientOrder < next->source->source.clientOrder))
            next = group.get();
    if (next)
        MakeGroupView(*next);
    return next != nullptr;
}

void CMainFrmUpdate::AddViewGroup(int kind, PageViewFactory make)
{
    if (!make)
        return;
    auto group = std::make_unique<CViewGroup>();
    group->kind = kind;
    group->make = make;
    m_groups.push_back(std::move(group));
}

void CMainFrmUpdate::MakeGroupView(CViewGroup& group) const
{
    if (group.source && m_client) {
        // Made on first need like a page of one view: the frame is the same
        // window before and after, only its pages grow.
        auto* self = const_cast<CMainFrmUpdate*>(this);
        const bool switching = CBaseView::IsPageSwitching();
        CBaseView::SetPageSwitching(true);
        self->MakeSourceGroup(group);
        CBaseView::SetPageSwitching(switching);
        if (group.layoutWindows.empty())
            return;
        // The frame gave its text boxes the project drop as it was made.
        TakeProjectDropsOnTextBoxes(*group.layoutWindows.front());
        self->OnSourcePageMade();
        return;
    }
    if (!group.make || !m_client)
        return;
    PageViewFactory make = group.make;
    group.make = nullptr;
    wxWindow* view = make(m_client);
    if (!view)
        return;  // a page that could not be made stays empty
    view->Hide();
    TakeProjectDropsOnTextBoxes(*view);
    group.pageWindows = {view};
}

void CMainFrmUpdate::CreateGroups()
{
    for (const PageInfo& page : RegisteredPages()) {
        if (page.isSource) {
            AddSourceGroup(page);
        } else {
            AddViewGroup(page.kind, page.makeView);
            if (page.makeWithFrame && !m_groups.empty())
                MakeGroupView(*m_groups.back());
        }
        if (!m_activeView && !m_groups.empty()) {  // the first page is shown first
            MakeGroupView(*m_groups.front());
            if (!m_groups.front()->pageWindows.empty())
                m_activeView = m_groups.front()->pageWindows.front();
        }
    }
}

const CViewGroup* CMainFrmUpdate::FindGroup(int kind) const
{
    for (auto it = m_groups.begin(); it != m_groups.end(); ++it) {
        CViewGroup& group = **it;
        if (group.kind != kind)
            continue;
        MakeGroupView(group);
        if (!group.pageWindows.empty())
            return &group;
        // Its view could not be made: the page is left out, as if it had
        // never been registered.
        m_groups.erase(it);
        return nullptr;
    }
    return nullptr;
}

const CViewGroup* CMainFrmUpdate::ShownGroup() const
{
    for (const auto& group : m_groups)
        if (Contains(group->pageWindows, m_activeView))
            return group.get();
    return nullptr;
}

wxWindow* CMainFrmUpdate::FindMainView(int kind) const
{
    const CViewGroup* group = FindGroup(kind);
    return group && !group->pageWindows.empty() ? group->pageWindows.front() : nullptr;
}

wxWindow* CMainFrmUpdate::ShownTopWindow() const
{
    const CViewGroup* group = ShownGroup();
    if (!group)
        return nullptr;
    return group->layoutWindows.empty() ? group->pageWindows.front() : group->layoutWindows.front();
}

void CMainFrmUpdate::PlaceShownPage()
{
    if (!m_client)
        return;
    if (wxWindow* top = ShownTopWindow())
        top->SetSize(m_client->GetClientSize());
}

void CMainFrmUpdate::ShowViewGroup(int kind)
{
    CBaseView::SetPageSwitching(true);
    const CViewGroup* target = FindGroup(kind);
    const CViewGroup* current = ShownGroup();
    if (target && current && target != current) {
        m_client->Freeze();
        for (wxWindow* w : current->pageWindows)
            w->Hide();
        for (wxWindow* w : current->layoutWindows)
            w->Hide();
        for (wxWindow* w : target->layoutWindows)
            w->Show();
        for (wxWindow* w : target->pageWindows)
            w->Show();
        m_activeView = target->pageWindows.front();
        PlaceShownPage();
        for (wxWindow* w : target->layoutWindows)
            if (auto* splitter = dynamic_cast<CKMSplitterWnd*>(w))
                splitter->SizeWindows();
        m_client->Thaw();
        m_client->Refresh();
        if (auto* view = dynamic_cast<CBaseView*>(m_activeView))
            view->OnInitialUpdate();
    } else if (target && target == current) {
        PlaceShownPage();
    }
    CBaseView::SetPageSwitching(false);
}

void CMainFrmUpdate::DetachPlayerForNewSourceType()
{
    CKestrelMediaDoc* doc = Document();
    if (!doc)
        return;
    CPlayer* player = CPlayer::Instance();
    if (player && doc->GetCurrentFile())
        player->CloseGraph();
    doc->DetachPlayer();
    doc->SetCurrentFile(nullptr);
    if (CProject* project = doc->GetProject())
        project->InputFiles().ReleaseOtherSources(nullptr);
    doc->BroadcastClearMessages();
}

void CMainFrmUpdate::ShowSourceView(bool keep)
{
    CKestrelMediaDoc* doc = Document();
    if (!doc)
        return;
    CProject* project = doc->GetProject();
    const int type = project ? project->m_sourceType : 0;
    if (!SourceViewNeedsShow(type, m_nLastSourceType, keep))
        return;
    m_nLastSourceType = type;
    if (!keep)
        DetachPlayerForNewSourceType();
    const int kind = PageKindForSourceType(type);
    if (kind < 0)
        return;
    ShowViewGroup(kind);
    if (kind == kPageDvd)
        doc->RefreshChangedDVDTitles();
}

void CMainFrmUpdate::OnRibbonCategoryChanged()
{
    const CategoryAction action = ActionForCategory(ActiveCategoryPosition());
    if (action.showSource) {
        ShowSourceView(true);
        return;
    }
    if (action.pageKind >= 0 && !FindGroup(action.pageKind)) {
        ReturnToShownTab();
        return;
    }
    if (action.refillFileCombo)
        RefillFileCombo();
    if (action.pageKind >= 0)
        ShowViewGroup(action.pageKind);
    if (action.refillFileCombo)
        PickFirstFileWhenNoneIsCurrent();
}

// A tab whose page was left out shows nothing: the ribbon goes back to the
// tab of the page that stays shown.
void CMainFrmUpdate::ReturnToShownTab()
{
    const CViewGroup* shown = ShownGroup();
    const PageInfo* page = shown ? FindPage(shown->kind) : nullptr;
    wxRibbonPage* tab = page ? GetCategory(page->category) : nullptr;
    if (tab && GetRibbon())
        GetRibbon()->SetActivePage(tab);  // the plain bar's: no change to run
}

// A project just opened has no current file: the page starts on the first
// one, as if the user had picked it, rather than on an empty timeline.
void CMainFrmUpdate::PickFirstFileWhenNoneIsCurrent()
{
    wxChoice* combo = GetFileCombo();
    if (!combo || combo->GetSelection() != wxNOT_FOUND || combo->GetCount() == 0)
        return;
    combo->SetSelection(0);
    wxCommandEvent picked(wxEVT_CHOICE, combo->GetId());
    picked.SetInt(0);
    picked.SetEventObject(combo);
    combo->GetEventHandler()->ProcessEvent(picked);
}
