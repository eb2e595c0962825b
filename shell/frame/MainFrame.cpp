#include "shell/frame/MainFrame.h"
#include "shell/frame/FrameFocus.h"
#include "shell/frame/RibbonKeyboard.h"
#include "controls/ids/CommandIds.h"
#include "controls/ids/StringIds.h"
#include "controls/ids/WindowMessages.h"
#include "controls/res/ResourceBridge.h"
#include "model/project/Project.h"
#include "platform/Settings.h"
#include "player/Player.h"
#include "shell/BaseView.h"
#include "shell/KestrelMediaApp.h"
#include "document/KestrelMediaDoc.h"
#include "shell/frame/FrameCommandState.h"
#include "shell/frame/FrameLayout.h"
#include "shell/frame/KMRibbonBar.h"
#include "shell/frame/PageKinds.h"
#include "shell/frame/ProjectDrop.h"
#include "shell/frame/RibbonButtonLook.h"
#include "shell/frame/WindowPlacement.h"
#include "shell/update/UpdateChecker.h"
#include "shell/update/UpdateService.h"
#include "shell/update/WxUpdateUi.h"
#include "platform/TextConv.h"
#include <wx/accel.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/display.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/sizer.h>
#include <wx/toolbar.h>
#include <wx/utils.h>

namespace {

using namespace KM::Cmd;

constexpr int kDefaultLook = 215;
// The look is the framework's, kept with the window's layout; older files
// have it in a section without a name.
constexpr const wchar_t* kLookSection = L"Workspace";
constexpr const wchar_t* kLookKey = L"ApplicationLook";

int StoredLook()
{
    CSettingsStore& store = CSettingsStore::Instance();
    return store.GetInt(kLookSection, kLookKey, store.GetInt(L"", kLookKey, kDefaultLook));
}

// Whether the window was closed maximised; its size then stays the one it
// had before, for when the user restores it.
constexpr const wchar_t* kMaximizedKey = L"Maximized";
constexpr const wchar_t* kWidthKey = L"client_x";
constexpr const wchar_t* kHeightKey = L"client_y";

// Below this no page of the window is usable, whatever its parts measure.
const wxSize kLeastFrame(640, 480);

PlacementSize StoredFrameSize()
{
    CSettingsStore& store = CSettingsStore::Instance();
    return {store.GetInt(L"Workspace", kWidthKey, -1), store.GetInt(L"Workspace", kHeightKey, -1)};
}

// The screen less panels and docks of the display the window is on (the
// first display before the window is shown).
PlacementRect WorkArea(const wxWindow* window)
{
    const int index = window ? wxDisplay::GetFromWindow(window) : wxNOT_FOUND;
    const wxRect area = wxDisplay(index == wxNOT_FOUND ? 0u : static_cast<unsigned>(index)).GetClientArea();
    return {area.x, area.y, area.width, area.height};
}

// The size the window is made at, before its pages can be measured.
wxSize FirstFrameSize()
{
    const CWindowPlacement rule(WorkArea(nullptr), {kLeastFrame.x, kLeastFrame.y});
    const PlacementRect rect = rule.Place(StoredFrameSize(), false).rect;
    return {rect.width, rect.height};
}

// The project's name, marked "*" while it has unsaved changes, and the program's.
wxString FrameTitle(CKestrelMediaApp& app)
{
    const wxString name = KM::Res::LoadString(KM::Str::ProgramName);
    if (CKestrelMediaDoc* doc = app.GetDocument())
        return (doc->IsModified() ? "*" : "") + wxString(ShownText(doc->GetTitle())) + " - " + name;
    return name;
}

}  // namespace

wxFrame* CMainFrame::Create(CKestrelMediaApp& app)
{
    return new CMainFrame(app);
}

CMainFrame::CMainFrame(CKestrelMediaApp& app)
    : CMainFrmUpdate(FrameTitle(app), FirstFrameSize()),
      m_app(app),
      m_look(StoredLook())
{
    ApplyLook(m_look >= LookFirst && m_look <= LookLast ? m_look : kDefaultLook);
    BuildRibbon();
    BuildStatusBar();
    BuildLayout();
    RegisterFrameCommands();
    RegisterApplicationCommands();
    CreateClient();
    CreateGroups();
    BindCommands();
    GetRibbon()->SetCategoryChangedHandler([this] { OnRibbonCategoryChanged(); });
    GetRibbonKeyboard()->SetShownPage([this] { return GetActiveView(); });
    m_focus = std::make_unique<CFrameFocus>(*this, [this] { return GetActiveView(); }, *GetRibbon(), [this] {
        return GetRibbonKeyboard()->Keys().GetMode() != CRibbonKeys::Mode::Off;
    });
    if (CKestrelMediaDoc* doc = Document()) {
        doc->AddListener(this);  // after the conversion view, which registers as it is made
        m_projectRegistration = doc->GetProjectReplacedNotice().Register(this);
    }
    // The first tab shown is the source tab: its page follows the project.
    GetRibbon()->SetActiveCategory(GetCategory(kCategorySource));
    m_updateUi = std::make_unique<CWxUpdateUi>([this] {
        if (wxWindow* view = GetActiveView())
            KM::PostWindowMessage(view, KM::WM_KM_REINIT_VIEW);
    });
    m_updateChecker = std::make_unique<CUpdateChecker>(
        CUpdateService(CUpdateService::ServerFromSettings(), CUpdateService::DefaultNewsFile()), *m_updateUi,
        *m_updateUi);
    m_updateChecker->StartAuto();
    BindFileKeys();
    PlaceFrame();
}

// The keys of New, Open, Save and Save As of every desktop program, as
// commands of the frame like its buttons.
void CMainFrame::BindFileKeys()
{
    wxAcceleratorEntry keys[] = {
        {wxACCEL_CTRL, 'N', FileNew},
        {wxACCEL_CTRL, 'O', FileOpen},
        {wxACCEL_CTRL, 'S', FileSave},
        {wxACCEL_CTRL | wxACCEL_SHIFT, 'S', FileSaveAs},
    };
    SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(std::size(keys)), keys));
}

CWindowPlacement CMainFrame::PlacementRule() const
{
    // Every source page keeps its list's tools beside a usable preview.
    const wxSize pages = SourcePagesLeastSize();
    // Around the pages: the decorations and status bar, the quick-access bar and the ribbon.
    wxSize chrome = GetSize() - GetClientSize();
    chrome.y += GetRibbon()->GetBestSize().y + (GetQuickAccessBar() ? GetQuickAccessBar()->GetBestSize().y : 0);
    const wxSize least(std::max(kLeastFrame.x, pages.x + chrome.x), std::max(kLeastFrame.y, pages.y + chrome.y));
    return CWindowPlacement(WorkArea(this), {least.x, least.y});
}

void CMainFrame::PlaceFrame()
{
    const CWindowPlacement rule = PlacementRule();
    const PlacementSize least = rule.Least();
    SetMinSize(wxSize(least.width, least.height));
    const WindowPlacement place =
        rule.Place(StoredFrameSize(), CSettingsStore::Instance().GetInt(L"Workspace", kMaximizedKey, 0) != 0);
    SetSize(place.rect.x, place.rect.y, place.rect.width, place.rect.height);
    m_restoredSize = wxSize(place.rect.width, place.rect.height);
    m_placedAt = wxPoint(place.rect.x, place.rect.y);
    // Maximised before it is shown, a window has no size of its own to
    // come back to: the toolkit restores it to a sliver.
    m_maximizeWhenShown = place.maximized;
}

bool CMainFrame::Show(bool show)
{
    const bool first = show && !m_shownOnce;
    const bool changed = CMainFrmUpdate::Show(show);
    if (first) {
        m_shownOnce = true;
        Bind(wxEVT_IDLE, &CMainFrame::MaximizeWhenMapped, this);
        Bind(wxEVT_MOVE, &CMainFrame::CentreWhenPlacedElsewhere, this);
        // The ribbon is in every first paint.
        GetRibbon()->Bind(wxEVT_PAINT, [this](wxPaintEvent& e) {
            m_painted = true;
            e.Skip();
        });
        Bind(wxEVT_IDLE, &CMainFrame::MakePagesAfterFirstPaint, this);
    }
    return changed;
}

void CMainFrame::MakePagesAfterFirstPaint(wxIdleEvent& event)
{
    event.Skip();
    if (!m_painted || m_shutDown)
        return;
    if (MakeNextSourcePage())
        event.RequestMore();
    else
        Unbind(wxEVT_IDLE, &CMainFrame::MakePagesAfterFirstPaint, this);
}

// The window was placed by the pages it had; a page made since may need more
// room for its tools.
void CMainFrame::OnSourcePageMade()
{
    const PlacementSize rule = PlacementRule().Least();
    const wxSize least(rule.width, rule.height);
    if (least == GetMinSize())
        return;
    SetMinSize(least);
    const wxSize size = GetSize();
    if (!IsMaximized() && (size.x < least.x || size.y < least.y))
        SetSize(wxSize(std::max(size.x, least.x), std::max(size.y, least.y)));
}

// Maximised once it is mapped at its own size, which the window manager
// then keeps for a restore.
void CMainFrame::MaximizeWhenMapped(wxIdleEvent& event)
{
    event.Skip();
    if (!IsShownOnScreen())
        return;
    Unbind(wxEVT_IDLE, &CMainFrame::MaximizeWhenMapped, this);
    if (m_maximizeWhenShown)
        Maximize();
}

// A window manager places a new window by its own rule (often in a corner),
// whatever place was asked for: the first place it gives is put right.
void CMainFrame::CentreWhenPlacedElsewhere(wxMoveEvent& event)
{
    event.Skip();
    Unbind(wxEVT_MOVE, &CMainFrame::CentreWhenPlacedElsewhere, this);
    if (!IsMaximized() && GetPosition() != m_placedAt)
        CallAfter([this] {
            if (!m_shutDown && !IsMaximized())
                Move(m_placedAt);
        });
}

CMainFrame::~CMainFrame()
{
    ShutdownWindows();
}

void CMainFrame::BuildLayout()
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(GetQuickAccessBar(), 0, wxEXPAND);
    sizer->Add(GetRibbon(), 0, wxEXPAND);
    SetSizer(sizer);
}

void CMainFrame::BindCommands()
{
    GetSizer()->Add(GetClientArea(), 1, wxEXPAND);
    Layout();
    Bind(wxEVT_MENU, &CMainFrame::OnCommandEvent, this);
    Bind(wxEVT_RIBBONBUTTONBAR_CLICKED, &CMainFrame::OnRibbonButton, this);
    Bind(wxEVT_UPDATE_UI, &CMainFrame::OnUpdateUI, this);
    Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::OnClose, this);
    Bind(wxEVT_SIZE, &CMainFrame::OnFrameSize, this);
    // A project dropped on any part of the window; the source list's own target comes first over the list.
    SetDropTarget(new CProjectDropTarget);  // the window owns it
    TakeProjectDropsOnTextBoxes(*this);
    // Whatever changed the project or put another in its place (a command, a
    // drop, a list of recent projects), the title follows before the user looks.
    Bind(wxEVT_IDLE, [this](wxIdleEvent& e) {
        ShowDocumentTitle();
        e.Skip();
    });
    // The editing tab's file choice goes to the page as its command, so the
    // active pane binds to the file; without a page that takes it, it only
    // picks the current source.
    if (wxChoice* combo = GetFileCombo())
        combo->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
            if (DispatchCommand(KM::Cmd::CurrentFileCombo))
                return;
            if (CKestrelMediaDoc* doc = Document())
                doc->SetCurrentFile(GetComboFileEntry(this));
        });
}

void CMainFrame::ShowDocumentTitle()
{
    if (m_shutDown)  // the application may be gone before the window
        return;
    const wxString title = FrameTitle(m_app);
    if (GetTitle() != title)
        SetTitle(title);
}

void CMainFrame::OnCommandEvent(wxCommandEvent& event)
{
    if (!DispatchCommand(event.GetId()))
        event.Skip();
}

void CMainFrame::OnRibbonButton(wxRibbonButtonBarEvent& event)
{
    if (!DispatchCommand(event.GetId()))
        event.Skip();
}

bool CMainFrame::DispatchCommand(int command)
{
    if (m_shutDown)
        return false;
    return RouteToShownPage(command) || ExecuteCommand(command) || m_applicationCommands.Execute(command);
}

std::vector<const CCommandTable*> CMainFrame::AllCommandTables() const
{
    std::vector<const CCommandTable*> tables;
    for (const auto& group : m_groups) {
        MakeGroupView(*group);  // every page's commands, made or not yet
        for (wxWindow* w : group->pageWindows)
            if (auto* view = dynamic_cast<CBaseView*>(w))
                for (const CCommandTable* table : view->AllCommands())
                    tables.push_back(table);
    }
    tables.push_back(&m_frameCommands);
    tables.push_back(&m_applicationCommands);
    return tables;
}

bool CMainFrame::RouteToShownPage(int command)
{
    const CViewGroup* group = ShownGroup();
    if (!group)
        return false;
    for (wxWindow* w : group->pageWindows) {
        auto* view = dynamic_cast<CBaseView*>(w);
        wxCommandEvent event(wxEVT_MENU, command);
        event.SetEventObject(this);
        if (view && view->RouteCommand(event))
            return true;
    }
    return false;
}

bool CMainFrame::RouteUpdateToShownPage(wxUpdateUIEvent& ui)
{
    const CViewGroup* group = ShownGroup();
    if (!group)
        return false;
    for (wxWindow* w : group->pageWindows)
        if (auto* view = dynamic_cast<CBaseView*>(w); view && view->RouteUpdateUI(ui))
            return true;
    return false;
}

void CMainFrame::OnUpdateUI(wxUpdateUIEvent& ui)
{
    if (m_shutDown)
        return;
    if (RouteUpdateToShownPage(ui) || UpdateCommand(ui.GetId(), ui)) {
        if (auto* bar = dynamic_cast<wxRibbonButtonBar*>(ui.GetEventObject());
            bar && ui.GetSetEnabled() && !ui.GetEnabled())
            DropLookOfDisabledButton(*bar, ui.GetId());
        return;
    }
    ui.Skip();
}

bool CMainFrame::UpdateCommand(int command, wxUpdateUIEvent& ui)
{
    return m_frameCommands.Update(command, ui) || m_applicationCommands.Update(command, ui);
}

bool CMainFrame::ExecuteCommand(int command)
{
    return m_frameCommands.Execute(command);
}

CommandUi CMainFrame::FrameUi(int command) const
{
    FrameCommandContext context;
    CSettingsStore& store = CSettingsStore::Instance();
    context.loadRecentDoc = store.GetInt(L"Settings", L"LoadRecentDoc", 1);
    context.autoCheck = store.GetInt(L"Settings", L"AutoCheck", 1);
    CKestrelMediaDoc* doc = Document();
    context.sourceType = doc && doc->GetProject() ? doc->GetProject()->m_sourceType : 0;
    const FrameCommandUi state = FrameCommandState(command, context);
    if (!state.checkable)
        return Enabled(state.enabled);
    return Checked(command >= LookFirst && command <= LookLast ? command == m_look : state.checked, state.enabled);
}

void CMainFrame::RegisterFrameCommands()
{
    auto rule = [this](int command) { return [this, command] { return FrameUi(command); }; };
    m_frameCommands.Add(WebsiteLink, rule(WebsiteLink), [this] { OpenWebsite(); })
        .Add(SourceFileList, rule(SourceFileList), [this] { SetSourceType(0, kPageFiles, AddFiles); })
        .Add(SourceFolder, rule(SourceFolder), [this] { SetSourceType(1, kPageFolder, BrowseFolder); })
        .Add(SourceDvd, rule(SourceDvd), [this] { SetSourceType(2, kPageDvd, BrowseDvd); })
        .Add(SourceType3, rule(SourceType3), [this] { SetSourceType(3, -1, 0); })
        .Add(SourceType4, rule(SourceType4), [this] { SetSourceType(4, -1, 0); })
        .Add(LoadRecentDoc,
             [this] {
                 const CommandUi ui = FrameUi(LoadRecentDoc);
                 if (wxCheckBox* box = GetLoadRecentCheckBox())  // the status bar's box shows the same value
                     box->SetValue(ui.checked.value_or(false));
                 return ui;
             },
             [this] { ToggleSetting(L"LoadRecentDoc"); })
        .Add(AutoCheckUpdates, rule(AutoCheckUpdates), [this] { ToggleSetting(L"AutoCheck"); })
        .Add(StartConversionFromRibbon, rule(StartConversionFromRibbon), [this] { StartConversionFromAnyPage(); })
        .Add(CheckUpdatesNow, rule(CheckUpdatesNow), [this] {
            if (m_updateChecker)
                m_updateChecker->CheckNow();
        });
    for (int look = LookFirst; look <= LookLast; ++look)
        m_frameCommands.Add(look, rule(look), [this, look] { ApplyLook(look); });
}

void CMainFrame::RegisterApplicationCommands()
{
    // The title follows the document each file command may have replaced.
    auto titled = [this](auto command) {
        return [this, command] {
            command(m_app);
            ShowDocumentTitle();
        };
    };
    m_applicationCommands.Add(FileNew, titled([](CKestrelMediaApp& app) { app.OnFileNew(); }))
        .Add(FileOpen, titled([](CKestrelMediaApp& app) { app.OnFileOpen(); }))
        .Add(FileSave, titled([](CKestrelMediaApp& app) { app.OnFileSave(); }))
        .Add(FileSaveAs, titled([](CKestrelMediaApp& app) { app.OnFileSaveAs(); }))
        .Add(AppAbout, titled([](CKestrelMediaApp& app) { app.OnAppAbout(); }))
        .Add(AppExit, [this] { Close(); });
}

void CMainFrame::SetSourceType(int type, int pageKind, int viewCommand)
{
    CKestrelMediaDoc* doc = Document();
    if (!doc || !doc->GetProject())
        return;
    // The same type again only opens its chooser: that changes nothing yet.
    if (doc->GetProject()->m_sourceType != type) {
        doc->GetProject()->m_sourceType = type;
        doc->SetModifiedFlag();
    }
    ShowSourceView(false);
    if (pageKind < 0 || viewCommand == 0)
        return;
    if (auto* view = dynamic_cast<CBaseView*>(FindMainView(pageKind))) {
        wxCommandEvent event(wxEVT_MENU, viewCommand);
        view->RouteCommand(event);
    }
}

void CMainFrame::StartConversionFromAnyPage()
{
    CKestrelMediaDoc* doc = Document();
    if (!doc)
        return;
    if (CPlayer* player = CPlayer::Instance())
        player->CloseGraph();
    // The grid's open edit belongs to the settings the job is built from, so
    // it is committed now, not after the start.
    if (wxWindow* view = GetActiveView())
        KM::SendWindowMessage(view, KM::WM_KM_GRID_COMMIT);
    if (wxRibbonPage* conversion = GetCategory(kCategoryConversion))
        GetRibbon()->SetActiveCategory(conversion);
    // A second press while the job runs must not start another run.
    if (doc->GetRunState() != CRunManager::kRunning)
        doc->StartConversion();
}

void CMainFrame::ToggleSetting(const wchar_t* key)
{
    CSettingsStore& store = CSettingsStore::Instance();
    store.SetInt(L"Settings", key, 1 - store.GetInt(L"Settings", key, 1));
}

// Every look is the same picture; only the stored number and the mark differ.
void CMainFrame::ApplyLook(int command)
{
    wxBusyCursor wait;
    m_look = command;
    Refresh();
    CSettingsStore& store = CSettingsStore::Instance();
    store.SetInt(kLookSection, kLookKey, command);
    store.Remove(L"", kLookKey);
}

void CMainFrame::OnFrameSize(wxSizeEvent& event)
{
    // A window manager gives the frame the size of its bare decorations for a
    // moment before its real size; laid out that small, GTK's toolbar would
    // warn of a negative size. The layout waits for a client area with room
    // for the quick-access bar.
    const wxSize client = GetClientSize();
    const int room = GetQuickAccessBar() ? GetQuickAccessBar()->GetBestSize().y : 0;
    if (client.x < room || client.y < room)
        return;
    event.Skip();
    KeepRestoredSize();
    if (!GetStatusText().empty())
        SetCaptionText(GetStatusText());
}

// As it maps the window, the toolkit gives it its least size for a moment;
// a window manager that maximises it then restores it to that size. The
// window's own size is kept here and given back on a restore.
void CMainFrame::KeepRestoredSize()
{
    if (IsIconized())
        return;
    const bool maximized = IsMaximized();
    const wxSize size = GetSize();
    const auto giveBack = [this] {
        CallAfter([this, restored = m_restoredSize] {
            if (!m_shutDown && !IsMaximized())
                SetSize(restored);
        });
    };
    // The least size given as the window maps (on a loaded machine it can
    // come after the window's own) is the toolkit's: the window's own size is
    // put back, a few times at most. A user's drag passes through other sizes
    // first, and then the least size is the user's.
    if (!maximized && size != GetMinSize() && size != m_restoredSize && m_restoredSize.x > 0)
        m_sizedByUser = true;
    const bool mappedAtLeast = !m_sizedByUser && size == GetMinSize() && m_sizeCorrections < 3;
    if (m_wasMaximized && !maximized && size != m_restoredSize && m_restoredSize.x > 0)
        giveBack();
    else if (!maximized && mappedAtLeast && m_restoredSize.x > 0 && size != m_restoredSize) {
        ++m_sizeCorrections;
        giveBack();
    } else if (!maximized && size != GetMinSize() && PlacementRule().ShouldStore({size.x, size.y}))
        m_restoredSize = size;
    m_wasMaximized = maximized;
}

void CMainFrame::OnClose(wxCloseEvent& event)
{
    // The user may keep the window to save first; only then do the player and
    // the conversion stop.
    if (event.CanVeto() && !m_app.CanCloseMainFrame()) {
        event.Veto();
        return;
    }
    wxBusyCursor wait;
    StoreFramePlacement();
    if (CPlayer* player = CPlayer::Instance())
        player->StopAndHold();
    if (CKestrelMediaDoc* doc = Document())
        doc->StopConversion();
    Destroy();
}

void CMainFrame::StoreFramePlacement()
{
    if (IsIconized())
        return;
    CSettingsStore& store = CSettingsStore::Instance();
    store.SetInt(L"Workspace", kMaximizedKey, IsMaximized() ? 1 : 0);
    const wxSize size = GetSize();
    if (!IsMaximized() && PlacementRule().ShouldStore({size.x, size.y})) {
        store.SetInt(L"Workspace", kWidthKey, size.x);
        store.SetInt(L"Workspace", kHeightKey, size.y);
    }
}

void CMainFrame::ShutdownWindows()
{
    if (m_shutDown)
        return;
    m_shutDown = true;
    if (m_updateChecker)
        m_updateChecker->Shutdown();
    if (CKestrelMediaDoc* doc = Document())
        doc->RemoveListener(this);
    m_projectRegistration.Reset();
}

bool CMainFrame::Destroy()
{
    ShutdownWindows();
    // The window is deleted later, possibly after the application's shared
    // drawing objects: nothing of it may paint until then.
    Hide();
    return CMainFrmUpdate::Destroy();
}

void CMainFrame::OnProjectReplacing(CProject*, CProject*)
{
    ClearFileCombo();
    // The new project may have another source type: the source tab follows
    // it once the project is in place.
    CallAfter([this] {
        if (m_shutDown)
            return;
        for (const auto& group : m_groups)
            for (wxWindow* w : group->pageWindows)
                if (auto* view = dynamic_cast<CBaseView*>(w))
                    view->OnInitialUpdate();
        if (ActiveCategoryPosition() == kCategorySource)
            ShowSourceView(true);
        // A tab that works on one file of the project gets the new
        // project's files at once, as a tab change would give them.
        if (ActionForCategory(ActiveCategoryPosition()).refillFileCombo) {
            RefillFileCombo();
            PickFirstFileWhenNoneIsCurrent();
        }
    });
}
