#pragma once
// The program's one top-level window: ribbon, pages, status bar. Commands go
// first to the views of the shown page, then to the frame, then to the
// application's file commands.
#include "model/project/ProjectReplacedNotice.h"
#include "shell/commands/CommandTable.h"
#include "shell/frame/MainFrmUpdate.h"
#include <memory>
#include <vector>

class CFrameFocus;
class CKestrelMediaApp;
class CUpdateChecker;
class CWindowPlacement;
class CWxUpdateUi;
class wxRibbonButtonBarEvent;
class wxIdleEvent;
class wxMoveEvent;
class wxUpdateUIEvent;

class CMainFrame : public CMainFrmUpdate, private IProjectReplacedListener {
public:
    explicit CMainFrame(CKestrelMediaApp& app);
    ~CMainFrame() override;

    // Makes the frame and makes it the application's main window.
    static wxFrame* Create(CKestrelMediaApp& app);

    // The frame's own commands; false when the command is not one of them.
    bool ExecuteCommand(int command);
    bool UpdateCommand(int command, wxUpdateUIEvent& ui);
    // Offers the command to the shown page, the frame and the application.
    bool DispatchCommand(int command);
    // Every command table of the program's windows, shown or not: the pages'
    // views and panes, the frame's and the application's.
    std::vector<const CCommandTable*> AllCommandTables() const;
    int GetApplicationLook() const { return m_look; }
    // Lets go of the document and the update check before the window goes.
    bool Destroy() override;
    // Shows the window at its restored size, then maximises it when it was
    // left maximised.
    bool Show(bool show = true) override;

private:
    void BuildLayout();
    void BindFileKeys();
    // The placement rule for the display the window is on and its pages' least size.
    CWindowPlacement PlacementRule() const;
    // Sizes and centres the window on its display, with its least size.
    void PlaceFrame();
    void MaximizeWhenMapped(wxIdleEvent& event);
    // After the first paint, the pages it did not need are made, one an idle moment.
    void MakePagesAfterFirstPaint(wxIdleEvent& event);
    void OnSourcePageMade() override;
    void CentreWhenPlacedElsewhere(wxMoveEvent& event);
    void KeepRestoredSize();
    void BindCommands();
    void RegisterFrameCommands();
    void RegisterApplicationCommands();
    CommandUi FrameUi(int command) const;
    void OnCommandEvent(wxCommandEvent& event);
    void OnRibbonButton(wxRibbonButtonBarEvent& event);
    void OnUpdateUI(wxUpdateUIEvent& event);
    void OnClose(wxCloseEvent& event);
    // Maximised or not, and the size of a window that is not, in "Workspace".
    void StoreFramePlacement();
    void OnFrameSize(wxSizeEvent& event);
    void ShowDocumentTitle();
    bool RouteToShownPage(int command);
    bool RouteUpdateToShownPage(wxUpdateUIEvent& ui);
    void SetSourceType(int type, int pageKind, int viewCommand);
    void StartConversionFromAnyPage();
    void ApplyLook(int command);
    void ToggleSetting(const wchar_t* key);
    void ShutdownWindows();
    void OnProjectReplacing(CProject* oldProject, CProject* newProject) override;

    CKestrelMediaApp& m_app;
    int m_look;
    std::unique_ptr<CWxUpdateUi> m_updateUi;
    std::unique_ptr<CUpdateChecker> m_updateChecker;
    std::unique_ptr<CFrameFocus> m_focus;
    bool m_shutDown = false;
    bool m_maximizeWhenShown = false;
    bool m_shownOnce = false;
    bool m_painted = false;  // the window has painted once
    bool m_wasMaximized = false;
    wxSize m_restoredSize;  // the size the window had before it was maximised
    bool m_sizedByUser = false;  // a size other than its own or its least: a drag
    int m_sizeCorrections = 0;
    wxPoint m_placedAt;     // where the placement rule put the window
    CCommandTable m_frameCommands;        // the frame's own, after the shown page's
    CCommandTable m_applicationCommands;  // the application's file commands, last
    CProjectReplacedNotice::CRegistration m_projectRegistration;
};
