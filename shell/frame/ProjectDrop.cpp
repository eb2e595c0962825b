/*
 * Turns a drop of paths into opening a project. The drop target's handler and the text boxes given
 * one by the recursive pass all end in OpenDroppedProject, which picks the project and queues its
 * opening for after the drop has returned.
 */
#include "shell/frame/ProjectDrop.h"
#include "controls/ids/StringIds.h"
#include "controls/res/ResourceBridge.h"
#include "model/config/ConfigMng.h"
#include "shell/KestrelMediaApp.h"
#include <wx/app.h>
#include <wx/combobox.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>
#include <algorithm>

bool OpenDroppedProject(const std::vector<std::wstring>& paths)
{
    const auto project = std::find_if(paths.begin(), paths.end(), CConfigMng::IsConfigFile);
    if (project == paths.end() || !wxTheApp)
        return false;
    // Only the count is checked, so a second project file among the paths also brings the notice,
    // since only the first is opened.
    const bool othersLeft = paths.size() > 1;
    // The path is copied into the call because paths belongs to the drop, which is over when the
    // call runs.
    wxTheApp->CallAfter([path = *project, othersLeft] {
        CKestrelMediaApp* app = CKestrelMediaApp::Get();
        if (!app)
            return;
        app->OpenProject(path);
        if (othersLeft)
            wxMessageBox(KM::Res::LoadString(KM::Str::DroppedFilesNotAdded), wxTheApp->GetAppDisplayName(),
                         wxOK | wxICON_INFORMATION, wxTheApp->GetTopWindow());
    });
    return true;
}

bool CProjectDropTarget::OnDropPaths(wxCoord, wxCoord, const std::vector<std::wstring>& paths)
{
    return OpenDroppedProject(paths);
}

void TakeProjectDropsOnTextBoxes(wxWindow& root)
{
    for (wxWindow* child : root.GetChildren()) {
        // A box that already has a drop target keeps it, so running the pass again adds none. The
        // recursion still goes into every child.
        if ((dynamic_cast<wxTextCtrl*>(child) || dynamic_cast<wxComboBox*>(child)) && !child->GetDropTarget())
            child->SetDropTarget(new CProjectDropTarget);  // the box owns it
        TakeProjectDropsOnTextBoxes(*child);
    }
}
