/*
 * Runs the modal choosers behind CFIO: a single media file, a folder, and a disc that is either a
 * folder or an .iso image. Each one writes path and returns 1 only after the dialog was confirmed
 * and a non-empty name came back; otherwise it returns 0 and leaves path untouched. Folder and
 * disc-image choices are stored through RememberChooserFolder, so later choosers of that kind
 * start there. The media-file chooser stores nothing.
 */
#include "controls/browse/FIO.h"
#include "controls/browse/ChosenPaths.h"
#include "platform/PathText.h"

#include "controls/browse/ChooserFolders.h"
#include "controls/browse/FileFilters.h"
#include <filesystem>
#include <system_error>
#include <wx/dirdlg.h>
#include <wx/msgdlg.h>
#include <wx/filedlg.h>

int CFIO::OpenMediaFile(const wchar_t* filter, std::wstring& path, wxWindow* parent)
{
    std::error_code ec;
    const bool exists = !path.empty() && std::filesystem::is_regular_file(PathFromWide(path), ec);
    // When path is not an existing file, the dialog starts from an empty path, so its folder and
    // file name are both blank.
    const std::filesystem::path initial = PathFromWide(exists ? path : std::wstring());
    wxFileDialog dialog(parent, wxS("Open Media File"), WideFromPath(initial.parent_path()), WideFileName(initial),
                        ToFileDialogWildcard(filter ? filter : L""), wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK) return 0;
    const std::wstring chosen = ChosenPath(dialog);
    if (chosen.empty()) return 0;
    path = chosen;
    return 1;
}

int CFIO::BrowseForFolder(std::wstring& path, wxWindow* parent)
{
    wxDirDialog dialog(parent, wxS("Please select a folder"), ChooserStartFolder(EChooserKind::SourceFolder, path), wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK) return 0;
    const std::wstring chosen = ChosenPath(dialog);
    if (chosen.empty()) return 0;  // no file-system path
    path = chosen;
    RememberChooserFolder(EChooserKind::SourceFolder, chosen);
    return 1;
}

namespace {

// A disc given as a file is an image; anything else is taken as a folder.
bool IsImageFile(const std::wstring& path)
{
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(PathFromWide(path), ec);
}

std::wstring FolderOf(const std::wstring& path)
{
    return WideFromPath(PathFromWide(path).parent_path());
}

int BrowseForDiscImage(std::wstring& path, wxWindow* parent, bool known)
{
    // A known image opens the chooser in its own folder with its name filled in. Otherwise the
    // remembered disc-image folder is used.
    const std::wstring folder = known ? FolderOf(path) : ChooserFolder(EChooserKind::DiscImage);
    wxFileDialog dialog(parent, wxS("Choose a disc image"), folder, known ? WideFileName(PathFromWide(path)) : std::wstring(),
                        wxS("Disc images (*.iso)|*.iso;*.ISO|All files|*"), wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK) return 0;
    const std::wstring chosen = ChosenPath(dialog);
    if (chosen.empty()) return 0;
    path = chosen;
    RememberChooserFolder(EChooserKind::DiscImage, path);
    return 1;
}

}  // namespace

int CFIO::BrowseForDisc(std::wstring& path, wxWindow* parent)
{
    // Two buttons rather than a list: a list this short leaves GTK too little
    // room for its scroll bar, and it says so on the terminal.
    const bool image = IsImageFile(path);
    // The default button follows the current disc. It is No, the image button, when path is an
    // existing file, and Yes, the folder button, otherwise.
    wxMessageDialog choice(parent, wxS("What is the disc to read?"), wxS("Choose a disc"),
                           wxYES_NO | wxCANCEL | wxICON_QUESTION | (image ? wxNO_DEFAULT : wxYES_DEFAULT));
    choice.SetYesNoCancelLabels(wxS("A disc folder (holding VIDEO_TS)"), wxS("A disc image file (.iso)"), wxS("Cancel"));
    choice.SetName(kDiscKindDialog);
    const int kind = choice.ShowModal();
    // Only the two kind buttons go on. Cancel, or closing the question, returns 0.
    if (kind != kDiscFolder && kind != kDiscImage) return 0;
    if (kind == kDiscImage) return BrowseForDiscImage(path, parent, image);
    // For a current image, the folder chooser starts in the folder that holds it. BrowseForFolder
    // works on a copy, so path stays unchanged on cancel.
    std::wstring folder = image ? FolderOf(path) : path;
    if (!BrowseForFolder(folder, parent)) return 0;
    path = folder;
    return 1;
}
