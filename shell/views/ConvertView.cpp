/*
 * The conversion page: a fixed progress strip on top, a read-only log below, fed by the document's
 * broadcasts of messages, progress, finish and abort. Messages pass through RouteConvertMessage,
 * with m_nLastCode carried from one to the next. Commands are registered with state callbacks that
 * read the run state and the log. During a run the page can hide the program behind a
 * notification-area icon whose tooltip follows the progress. The view registers as a page built
 * together with the frame.
 */
#include "shell/views/ConvertView.h"
#include "controls/convert/ConvertProgressCtrl.h"
#include "controls/convert/OutputRichEditCtrl.h"
#include "controls/ids/CommandIds.h"
#include "controls/ids/StringIds.h"
#include "controls/ids/WindowMessages.h"
#include "controls/res/ResourceBridge.h"
#include "model/project/Project.h"
#include "player/Player.h"
#include "shell/KestrelMediaApp.h"
#include "document/KestrelMediaDoc.h"
#include "shell/frame/PageKinds.h"
#include "shell/frame/PageRegistry.h"
#include "shell/views/ConvertLogLines.h"
#include <wx/app.h>
#include <wx/imaglist.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

namespace {
constexpr int kProgressHeight = 100;
}

// The tray's menu and double-click come back as command ids through OnTrayCommand.
CConvertView::CConvertView() : m_tray([this](int command) { OnTrayCommand(command); })
{
    m_strLayoutName = L"Convert";
    m_nContextMenuId = 360;
}

CConvertView::~CConvertView()
{
    // The run may still end after this view has gone (the window closed while
    // converting): it must not tell a deleted view.
    if (CKestrelMediaDoc* doc = GetDocument())
        doc->RemoveListener(this);
}

bool CConvertView::Create(wxWindow* parent, wxWindowID id)
{
    if (!CBaseView::Create(parent, id))
        return false;
    RegisterCommands();
    CKestrelMediaApp* app = CKestrelMediaApp::Get();
    m_log = new COutputRichEditCtrl([this](const SLink& link) { OnLinkClicked(link); });
    // On failure the log is deleted and nulled, so every later null check on m_log passes over it.
    if (!m_log->Create(this, 0)) {
        delete m_log;
        m_log = nullptr;
        return false;
    }
    m_progress = new CConvertProgressCtrl;
    m_progress->Create(this, app ? &app->GetDrawObjects() : nullptr);
    Bind(wxEVT_SIZE, &CConvertView::OnSizeChanged, this);
    // Without a document the view hears neither the run's broadcasts nor project replacements.
    if (CKestrelMediaDoc* doc = GetDocument()) {
        doc->AddListener(this);
        m_projectRegistration = doc->GetProjectReplacedNotice().Register(this);
    }
    return true;
}

void CConvertView::OnProjectReplacing(CProject*, CProject*)
{
    // A new project starts with no finished run and an empty progress strip, so the old run's
    // counts and text are not shown for it.
    m_bFinished = false;
    if (!m_progress)
        return;
    m_progress->m_nPos = 0;
    m_progress->m_nFilesDone = 0;
    m_progress->SetText(L"");
    m_progress->RedrawNow();
}

void CConvertView::OnSizeChanged(wxSizeEvent& event)
{
    event.Skip();  // the base view remembers the size
    // The strip keeps 100 pixels and the log gets the rest: 400 high puts the log at y=100 with
    // 300; 60 high gives the log height 0, never a negative one.
    const wxSize size = GetClientSize();
    if (m_progress)
        m_progress->SetSize(0, 0, size.x, kProgressHeight);
    if (m_log)
        m_log->SetSize(0, kProgressHeight, size.x, std::max(size.y - kProgressHeight, 0));
}

// ------------------------------------------------------------ document's broadcasts

void CConvertView::OnMessage(const std::wstring& text, DWORD code)
{
    // The code is stored even for a caption, where it comes back as the previous one.
    const ConvertMessageResult routed = RouteConvertMessage(text, code, m_nLastCode);
    m_nLastCode = routed.lastCode;
    if (routed.isCaption) {
        if (m_progress)
            m_progress->SetText(text);
        return;
    }
    if (m_log)
        for (const ConvertLogLine& line : routed.lines)
            m_log->AddMessage(line.text, line.kind);
}

void CConvertView::SetProgressRange(int range)
{
    if (!m_progress)
        return;
    m_progress->m_nMax = range;
    m_progress->RedrawNow();
    RefreshTray();
}

void CConvertView::SetProgressPos(int pos)
{
    if (!m_progress)
        return;
    // The position is clamped to the range, so the range must be set first: with max 50, a
    // position of 60 shows 50.
    m_progress->m_nPos = std::min(pos, m_progress->m_nMax);
    m_progress->RedrawNow();
    // The tooltip's percent follows every change of range or position.
    RefreshTray();
}

void CConvertView::ClearMessages()
{
    // A run starts: the last one's counts give way to the running count.
    if (m_log)
        m_log->PostClear();
    if (m_progress)
        m_progress->SetText(L"");
}

void CConvertView::SetFilesDone(int count)
{
    if (!m_progress)
        return;
    m_progress->m_nFilesDone = count;
    m_progress->RedrawNow();
}

void CConvertView::OnAborted()
{
    // A stopped run says what it wrote before the stop, as a finished one does.
    if (CKestrelMediaDoc* doc = GetDocument(); doc && m_progress && doc->GetRunSummary().total > 0)
        m_progress->SetEndText(doc->GetRunSummary().Text());
    RefreshTray();
}

wxString CConvertView::EndOfRunText() const
{
    // "Finished" alone only when nothing was left out or cut short.
    wxString text = KM::Res::LoadString(KM::Str::ConversionFinished);
    // The summary is added on its own line only when the run was not a plain success.
    if (CKestrelMediaDoc* doc = GetDocument(); doc && !doc->GetRunSummary().IsPlainSuccess())
        text += "\n" + wxString(doc->GetRunSummary().Text());
    return text;
}

void CConvertView::OnFinished()
{
    // Set before RefreshTray so the tooltip shows the end text rather than a percent.
    m_bFinished = true;
    if (CKestrelMediaDoc* doc = GetDocument(); doc && m_progress && doc->GetRunSummary().total > 0)
        m_progress->SetEndText(doc->GetRunSummary().Text());
    RefreshTray();
    // The message box is shown only while m_tray reports itself hidden.
    if (m_tray.IsHidden())
        wxMessageBox(EndOfRunText(), KM::Res::LoadString(KM::Str::ProgramName), wxOK, this);
    if (CKestrelMediaDoc* doc = GetDocument(); doc && doc->GetProject())
        doc->GetProject()->ResetMontageData();
}

void CConvertView::RefreshTray()
{
    if (m_tray.IsHidden())
        return;
    // The tooltip is the end text after a finished run, otherwise the progress percent (0 without
    // a strip).
    const wxString tip = m_bFinished ? EndOfRunText()
                                     : wxString::Format(KM::Res::LoadString(KM::Str::ConvertingPercent), m_progress ? m_progress->GetPercent() : 0);
    m_tray.SetTooltipText(tip.ToStdWstring());
}

// ------------------------------------------------------------ commands

CommandUi CConvertView::CommandState(int id) const
{
    CKestrelMediaDoc* doc = GetDocument();
    ConvertLogState log;
    if (m_log) {
        // The log's length and selection are read from the log itself; an empty selection has from
        // equal to to.
        log.length = m_log->GetLastPosition();
        long from = 0, to = 0;
        m_log->GetSelection(&from, &to);
        log.hasSelection = from != to;
    }
    // With no document the run state passed is 0.
    const ConvertCommandUi state = ConvertCommandState(id, doc ? doc->GetRunState() : 0, log);
    // Start and pause show whether the run is going or held.
    if (id == KM::Cmd::ConversionStart || id == KM::Cmd::ConversionPause)
        return Checked(state.checked, state.enabled);
    return Enabled(state.enabled);
}

void CConvertView::RegisterCommands()
{
    using namespace KM::Cmd;
    // Each command gets its own callable bound to its id, so every state query goes through
    // CommandState with that id.
    auto state = [this](int id) { return [this, id] { return CommandState(id); }; };
    m_commands.Add(ConversionStart, state(ConversionStart), [this] { StartOrStop(); })
        .Add(ConversionPause, state(ConversionPause),
             [this] {
                 if (CKestrelMediaDoc* doc = GetDocument())
                     doc->PauseConversion();
                 RefreshTray();
             })
        .Add(ConversionStop, state(ConversionStop), [this] { StopAndReset(); })
        .Add(SendToTray, state(SendToTray), [this] { HideToTray(); })
        .Add(SelectAll, state(SelectAll),
             [this] {
                 if (m_log)
                     m_log->SetSelection(0, m_log->GetLastPosition());
             })
        .Add(ClearLog, state(ClearLog),
             [this] {
                 if (m_log)
                     m_log->PostClear();
             })
        .Add(EditCopy, state(EditCopy),
             [this] {
                 if (m_log)
                     m_log->Copy();
             })
        // The log is read-only: a cut copies and leaves the text.
        .Add(EditCut, state(EditCut),
             [this] {
                 if (m_log)
                     m_log->Copy();
             })
        .Add(TrayRestore,
             [this] {
                 m_tray.RemoveIcon();
                 ShowProgram();
             })
        .Add(TrayStopAndExit, [this] { StopAndExitFromTray(); });
}


void CConvertView::StartOrStop()
{
    // Cleared even when the call returns early below.
    m_bFinished = false;
    CKestrelMediaDoc* doc = GetDocument();
    if (!doc)
        return;
    // The same command stops a running conversion.
    if (doc->GetRunState() == CRunManager::kRunning) {
        StopAndReset();
        return;
    }
    // A stopped run still saying its end keeps its log; the next starts after it.
    if (doc->IsStoppedRunEnding()) return;
    // The player's graph is closed before a run starts.
    if (CPlayer* player = CPlayer::Instance())
        player->CloseGraph();
    // A held run goes on: its log and bar stay as they are.
    if (doc->GetRunState() != CRunManager::kPaused) {
        SetProgressPos(0);
        if (m_log)
            m_log->PostClear();
    }
    doc->StartConversion();
}

void CConvertView::StopAndReset()
{
    CKestrelMediaDoc* doc = GetDocument();
    if (!doc)
        return;
    // The montage data is reset only after the stop, and only when a project is loaded.
    doc->StopConversion();
    if (doc->GetProject())
        doc->GetProject()->ResetMontageData();
}

// ------------------------------------------------------------ tray

void CConvertView::HideToTray()
{
    wxWindow* main = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    // The program's convert icon stands for it in the notification area.
    wxIcon icon;
    // The strip must hold more than 16 images for image 16 to exist; otherwise the icon stays
    // empty and Create decides.
    if (auto strip = KM::Res::LoadImageStrip(431, 32, *wxWHITE); strip && strip->GetImageCount() > 16)
        icon = strip->GetIcon(16);
    // Without an icon there would be no way back: the window is only
    // minimised then.
    if (!m_tray.Create(icon)) {
        // Only a wxFrame can be iconized; any other top window is left as it is.
        if (auto* frame = dynamic_cast<wxFrame*>(main))
            frame->Iconize(true);
        return;
    }
    Hide();
    if (main)
        main->Hide();
    // Called after Create so the new icon gets its tooltip at once.
    RefreshTray();
}

void CConvertView::ShowProgram()
{
    if (wxWindow* main = wxTheApp ? wxTheApp->GetTopWindow() : nullptr) {
        // The main window is shown before the view, and each is updated so it paints at once.
        main->Show();
        main->Update();
    }
    Show();
    Update();
}

// The tray's menu and double click reach the view's commands.
void CConvertView::OnTrayCommand(int command)
{
    OnExecuteCommand(command);
}

void CConvertView::StopAndExitFromTray()
{
    // The program is shown again before the exit, so nothing stays hidden.
    ShowProgram();
    if (CKestrelMediaDoc* doc = GetDocument())
        doc->StopConversion();
    if (wxWindow* main = wxTheApp ? wxTheApp->GetTopWindow() : nullptr) {
        // The exit is posted, not sent, so it runs after this handler has returned.
        wxCommandEvent exit(wxEVT_MENU, KM::Cmd::AppExit);
        wxPostEvent(main, exit);
    }
}

void CConvertView::OnLinkClicked(const SLink& link)
{
    // A link with an id goes to the main window as that message, with the link's address as its
    // argument; that pointer is valid only during the send.
    if (link.id != 0) {
        if (wxWindow* main = wxTheApp ? wxTheApp->GetTopWindow() : nullptr)
            KM::SendWindowMessage(main, static_cast<unsigned>(link.id), 0, reinterpret_cast<intptr_t>(&link));
        return;
    }
    // A link without an id opens its target in the system's default application.
    if (!wxLaunchDefaultApplication(wxString(link.target)))
        wxMessageBox("Failed to view output file", KM::Res::LoadString(KM::Str::ProgramName), wxOK | wxICON_ERROR,
                     this);
}

namespace {

// The conversion page, on the conversion tab.
PageInfo ConversionPage()
{
    PageInfo page = ViewPage(kPageConversion, kCategoryConversion, &MakePageView<CConvertView>);
    // Built together with the frame, before the page is first shown.
    page.makeWithFrame = true;  // its log takes the job's messages from the start
    return page;
}

// A static registration, so the page is added while the program starts.
const CPageRegistration kConversionPage(ConversionPage());

}  // namespace
