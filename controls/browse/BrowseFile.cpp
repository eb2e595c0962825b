/*
 * Shows a file-open dialog through Run, which turns the flags into wx style bits and the program's
 * filter text into a wildcard, then appends each non-empty chosen name to out. One BrowseFile
 * overload joins the names into a single semicolon-separated string, empty on cancel. The other
 * clears the vector first and always allows several files.
 */
#include "controls/browse/BrowseFile.h"
#include "controls/browse/ChosenPaths.h"

#include "controls/browse/FileFilters.h"
#include <wx/filedlg.h>

bool CBrowseFile::Run(std::vector<std::wstring>& out, const wchar_t* initialFolder, bool multiple,
                      const wchar_t* filter, bool mustExist, wxWindow* parent)
{
    long style = wxFD_OPEN;
    if (multiple) style |= wxFD_MULTIPLE;
    if (mustExist) style |= wxFD_FILE_MUST_EXIST;
    wxFileDialog dialog(parent, wxFileSelectorPromptStr, initialFolder ? initialFolder : L"", wxEmptyString,
                        ToFileDialogWildcard(filter ? filter : L""), style);
    if (dialog.ShowModal() != wxID_OK) return false;
    // A single-choice dialog still yields a one-element list, so the loop below handles both cases
    // the same way.
    const std::vector<std::wstring> paths = multiple ? ChosenPaths(dialog) : std::vector<std::wstring>{ChosenPath(dialog)};
    for (const std::wstring& p : paths)
        if (!p.empty()) out.push_back(p);
    return true;
}

std::wstring CBrowseFile::BrowseFile(const wchar_t* initialFolder, bool multiple, const wchar_t* filter,
                                     bool mustExist, wxWindow* parent)
{
    std::vector<std::wstring> paths;
    if (!Run(paths, initialFolder, multiple, filter, mustExist, parent)) return L"";
    return JoinSelectedPaths(paths);
}

bool CBrowseFile::BrowseFile(std::vector<std::wstring>& out, const wchar_t* initialFolder, const wchar_t* filter,
                             bool mustExist, wxWindow* parent)
{
    out.clear();
    return Run(out, initialFolder, true, filter, mustExist, parent);
}
