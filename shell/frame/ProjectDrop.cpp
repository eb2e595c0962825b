#include "shell/frame/ProjectDrop.h"
#include "controls/ids/StringIds.h"
#include "controls/res/ResourceBridge.h"
#include "model/config/ConfigMng.h"
#include "shell/KestrelMediaApp.h"
#include <wx/app.h>
#include <wx/msgdlg.h>
#include <algorithm>

bool OpenDroppedProject(const std::vector<std::wstring>& paths)
{
    const auto project = std::find_if(paths.begin(), paths.end(), CConfigMng::IsConfigFile);
    if (project == paths.end() || !wxTheApp)
        return false;
    const bool othersLeft = paths.size() > 1;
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

bool CProjectDropTarget::OnDropFiles(wxCoord, wxCoord, const wxArrayString& names)
{
    std::vector<std::wstring> paths;
    for (const wxString& name : names)
        paths.push_back(name.ToStdWstring());
    return OpenDroppedProject(paths);
}
