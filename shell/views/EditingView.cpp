/*
 * Builds the editing page from six splitter bars, a bar of pane buttons and six edit panes held by
 * view key, and shows the pane the switch makes active. A CPaneSwitch decides which pane is active
 * and which panes the bar offers. Bar commands, which Ctrl+digit keys also send, reach it through
 * Select, and the project's outputs reach it through Adapt. ShowActivePane then hides the previous
 * pane, lays out, attaches and shows the active one, and moves the keys to it. Grid changes mark
 * the document modified and go to the active pane's Apply. Create must run before the other
 * methods, since they use the bar, splitters and panes it makes.
 */
#include "shell/views/EditingView.h"
#include "controls/ids/CommandIds.h"
#include "controls/ids/WindowMessages.h"
#include "document/KestrelMediaDoc.h"
#include "shell/frame/PageKinds.h"
#include "shell/frame/PageRegistry.h"
#include "shell/panes/AdvancedPane.h"
#include "shell/panes/CropPane.h"
#include "shell/panes/EditPaneBar.h"
#include "shell/panes/EraserPane.h"
#include "shell/panes/FiltersPane.h"
#include "shell/panes/PaneOutputs.h"
#include "shell/panes/TimelinePane.h"
#include "shell/panes/WatermarkPane.h"
#include <wx/dcbuffer.h>

CEditingView::CEditingView() = default;

CEditingView::~CEditingView()
{
    // The panes go before their windows, which the framework destroys after.
    m_panes.clear();
}

bool CEditingView::Create(wxWindow* parent, wxWindowID id)
{
    if (!CBaseView::Create(parent, id))
        return false;
    for (size_t i = 0; i < m_splitters.size(); ++i) {
        // Each splitter is named "pos_1" to "pos_6" from its index plus one; the first starts at
        // 150, the others at 290.
        auto* splitter = new CKMSplitterExWnd;
        // The settings columns fit their longest names and values at the
        // default window size.
        splitter->Create(this, this, L"pos_" + std::to_wstring(i + 1), i == 0 ? 150 : 290);
        m_splitters[i] = splitter;
    }
    m_bar = new CEditPaneBar;
    m_bar->Create(this);
    // The bar starts with every pane's button; AdaptPaneBar later narrows it to the set the switch
    // offers for the document's project.
    m_bar->SetButtons(BarCommands(kBarAll));
    // Tab reaches the bar before the pane beside it.
    m_bar->MoveBeforeInTabOrder(m_splitters[0]);

    CKestrelMediaDoc* doc = GetDocument();
    // Finds a pane's splitter by the last character of its splitter key: "pos_3" gives '3' - '1' =
    // 2, the third splitter. The key must end in a digit from 1 to 6 to land inside the array.
    auto splitter = [this](int key) {
        const std::wstring name = PaneByKey(key)->splitterKey;  // "pos_N"
        return m_splitters[static_cast<size_t>(name.back() - L'1')];
    };
    m_panes[kTimelineKey] = std::make_unique<CTimelinePane>(doc, this, splitter(kTimelineKey), this);
    m_panes[kAdvancedKey] = std::make_unique<CAdvancedPane>(doc, this, splitter(kAdvancedKey));
    m_panes[kCropKey] = std::make_unique<CCropPane>(doc, this, splitter(kCropKey));
    m_panes[kFiltersKey] = std::make_unique<CFiltersPane>(doc, this, splitter(kFiltersKey));
    m_panes[kEraserKey] = std::make_unique<CEraserPane>(doc, this, splitter(kEraserKey));
    m_panes[kWatermarkKey] = std::make_unique<CWatermarkPane>(doc, this, splitter(kWatermarkKey));
    // All panes start hidden; ShowActivePane below shows the one the switch makes active.
    for (auto& [key, pane] : m_panes)
        pane->Hide();

    Bind(EVT_KM_GRID_CHANGED, &CEditingView::OnPropertiesChanged, this);
    Bind(wxEVT_CHAR_HOOK, &CEditingView::OnCharHook, this);
    Bind(wxEVT_PAINT, &CEditingView::OnPaint, this);
    Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        e.Skip();
        OnResize();
    });
    RegisterCommands();
    ShowActivePane();
    return true;
}

CBaseEditPane* CEditingView::GetPane(int key) const
{
    // An unknown key gives null, and each caller here checks for it.
    auto it = m_panes.find(key);
    return it == m_panes.end() ? nullptr : it->second.get();
}

void CEditingView::OnResize()
{
    const wxSize client = GetClientSize();
    // The bar takes a strip kPaneBarWidth wide at the left, at full height, while the active pane
    // is handed the whole client rectangle, not only the part right of the bar.
    if (m_bar)
        m_bar->SetSize(0, 0, kPaneBarWidth, client.y);
    if (CBaseEditPane* pane = ActivePane())
        pane->Layout(0, 0, client.x, client.y);
}

void CEditingView::ShowActivePane()
{
    // The switch decides whether a show is due; when it is not, the panes and the focus stay as
    // they are.
    if (!m_switch.ShowDue())
        return;
    // Focus is read before the previous pane is hidden, while it still sits in that pane's
    // controls.
    wxWindow* focus = FindFocus();
    const bool paneHadKeys = focus && focus != m_bar && IsDescendant(focus);
    if (CBaseEditPane* previous = GetPane(m_switch.Previous()))
        previous->Hide();
    CBaseEditPane* pane = ActivePane();
    // With no active pane, the previous one stays hidden and nothing is shown.
    if (!pane)
        return;
    const wxSize client = GetClientSize();
    pane->Layout(0, 0, client.x, client.y);
    m_nContextMenuId = pane->ContextMenuId();
    pane->Attach(GetDocument());
    pane->Show();
    if (m_bar)
        m_bar->SetChecked(PaneByKey(m_switch.Active())->command);
    // Keys move only when they were inside the view and not on the bar; focus on the bar or
    // outside the view stays put.
    if (paneHadKeys)
        GiveKeysToShownPane();
}

// The keys were in the pane just hidden: they go to the first control of the
// pane shown, or to the bar when it has none.
void CEditingView::GiveKeysToShownPane()
{
    // Walks the view's direct children in order: the first shown one, other than the bar, that
    // takes keyboard focus gets it.
    for (wxWindow* child : GetChildren())
        if (child != m_bar && child->IsShown() && child->CanAcceptFocusFromKeyboard()) {
            child->SetFocus();
            return;
        }
    if (m_bar)
        m_bar->SetFocus();
}

void CEditingView::AdaptPaneBar(CKestrelMediaDoc* doc)
{
    // A null document adapts to the outputs of a null project.
    const CPaneSwitch::Adaptation a = m_switch.Adapt(ProjectOutputs(doc ? doc->GetProject() : nullptr));
    if (!a.rebuild)
        return;
    // The bar is frozen while its buttons are replaced, then repainted at once through Refresh and
    // Update.
    m_bar->Freeze();
    m_bar->SetButtons(BarCommands(m_switch.BarSet()));
    if (a.show)
        ShowActivePane();
    // The check is set again because SetButtons just replaced the buttons.
    m_bar->SetChecked(PaneByKey(m_switch.Active())->command);
    m_bar->Thaw();
    m_bar->Refresh();
    m_bar->Update();
}

void CEditingView::OnInitialUpdate()
{
    CKestrelMediaDoc* doc = GetDocument();
    AdaptPaneBar(doc);
    // Attached after the adaptation, so the pane sees the document even when the adaptation shows
    // nothing.
    if (CBaseEditPane* pane = ActivePane())
        pane->Attach(doc);
}

void CEditingView::OnPropertiesChanged(KM::CWindowMessageEvent& event)
{
    if (CKestrelMediaDoc* doc = GetDocument())
        doc->SetModifiedFlag(true);
    // wParam and lParam pass unchanged to the active pane; with no active pane, the document is
    // only marked modified.
    if (CBaseEditPane* pane = ActivePane())
        pane->Apply(event.GetWParam(), event.GetLParam());
    event.SetResult(0);
}

void CEditingView::OnCharHook(wxKeyEvent& event)
{
    CBaseEditPane* pane = ActivePane();
    // The active pane sees each key first; when it consumes the key, the view's shortcuts are not
    // tried.
    if (pane && pane->PreTranslateMessage(event))
        return;
    // Ctrl+1 .. Ctrl+6 choose the bar's panes, top to bottom.
    const int code = event.GetKeyCode();
    if (m_bar && event.GetModifiers() == wxMOD_CONTROL && code >= '1' && code <= '9') {
        // ByDigit gives 0 when the bar has no command at that digit, and the key then goes on to
        // the checks below.
        if (const int command = CPaneBarKeys::ByDigit(m_bar->Commands(), code - '0')) {
            OnExecuteCommand(command);
            return;
        }
    }
    // Ctrl+Page Down and Ctrl+Page Up step through the files as the ribbon's arrows do.
    if (event.GetModifiers() == wxMOD_CONTROL &&
        (event.GetKeyCode() == WXK_PAGEDOWN || event.GetKeyCode() == WXK_PAGEUP)) {
        OnExecuteCommand(event.GetKeyCode() == WXK_PAGEDOWN ? KM::Cmd::NextFile : KM::Cmd::PreviousFile);
        return;
    }
    // Skip lets keys not used here go on to the focused control.
    event.Skip();
}

void CEditingView::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(*wxWHITE_BRUSH);
    // Without a document, the buffer is not cleared.
    if (GetDocument())
        dc.Clear();
}

void CEditingView::RegisterCommands()
{
    // Only the active pane is reset, with the argument 1.
    m_commands.Add(KM::Cmd::ResetEditPane, [this] {
        if (CBaseEditPane* pane = ActivePane())
            pane->ResetToDefaults(1);
    });
    // A pane the project's outputs do not offer cannot be chosen.
    for (const EditPaneInfo& info : EditPanes())
        m_commands.Add(
            info.command,
            [this, &info] { return Checked(info.key == m_switch.Active(), m_switch.Offers(info.command)); },
            [this, &info] {
                // The check follows the active key and the second argument follows what the switch
                // offers; when Select refuses, nothing is shown.
                if (m_switch.Select(info.command))
                    ShowActivePane();
            });
}

std::vector<const CCommandTable*> CEditingView::RoutedCommands() const
{
    std::vector<const CCommandTable*> tables;
    // With no active pane, only the view's own table is routed.
    if (CBaseEditPane* pane = ActivePane())
        tables.push_back(&pane->Commands());
    tables.push_back(&m_commands);
    return tables;
}

std::vector<const CCommandTable*> CEditingView::AllCommands() const
{
    std::vector<const CCommandTable*> tables{&m_commands};
    // Hidden panes' tables are listed too, unlike in RoutedCommands.
    for (const auto& [key, pane] : m_panes)
        tables.push_back(&pane->Commands());
    return tables;
}

bool CEditingView::OnExecuteCommand(int id)
{
    // Only commands that do not choose a pane are noted on the switch before the base class runs
    // them.
    if (!PaneByCommand(id))  // choosing a pane moves the keys itself
        m_switch.NoteCommand();
    return CBaseView::OnExecuteCommand(id);
}

namespace {

// The editing page, on the editing tab; the tab's file choice is filled first.
const CPageRegistration kEditingPage(ViewPage(kPageEditing, kCategoryEditing, &MakePageView<CEditingView>, true));

}  // namespace
