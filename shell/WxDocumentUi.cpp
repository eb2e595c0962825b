/*
 * Shows the document's errors, warnings and questions as modal message boxes over the top window,
 * titled with the application's display name, and runs the save chooser for project files.
 * ProjectFileFilter builds that chooser's filter from fields of the document template string and
 * falls back to built-in text for any field that is missing or empty.
 */
#include "shell/WxDocumentUi.h"
#include "controls/browse/ChooserFolders.h"
#include "controls/browse/ChosenPaths.h"
#include "document/ShellStrings.h"
#include "platform/ResourceLibrary.h"
#include "platform/TextConv.h"
#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <sstream>

namespace {
wxWindow* Parent()
{
    return wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
}

wxString Caption()
{
    // Before the application object exists, a fixed caption is used.
    return wxTheApp ? wxTheApp->GetAppDisplayName() : wxString("KestrelMedia");
}
}

std::wstring ProjectFileFilter()
{
    // Fields of the document string: window title, new name, file type name,
    // filter name, extension, ...
    std::wstring text = LoadResString(IDS_DOC_TEMPLATE);
    std::vector<std::wstring> fields;
    std::wstringstream in(text);
    // Splits on newlines; two newlines in a row give an empty field, so the later fields keep
    // their positions.
    for (std::wstring f; std::getline(in, f, L'\n');) fields.push_back(f);
    std::wstring name = fields.size() > 3 && !fields[3].empty() ? fields[3] : L"KestrelMedia Config (*.km)";
    std::wstring ext = fields.size() > 4 && !fields[4].empty() ? fields[4] : L".km";
    // With name N and extension .km the result is N|*.km: the text shown in the chooser, then the
    // pattern it matches.
    return name + L"|*" + ext;
}

void CWxDocumentUi::ShowError(const std::wstring& text)
{
    wxMessageBox(ShownText(text), Caption(), wxOK | wxICON_ERROR, Parent());
}

void CWxDocumentUi::ShowWarning(const std::wstring& text)
{
    wxMessageBox(ShownText(text), Caption(), wxOK | wxICON_WARNING, Parent());
}

IDocumentUi::Answer CWxDocumentUi::AskSaveChanges(const std::wstring& text)
{
    // Each box waits for the user before this returns.
    switch (wxMessageBox(ShownText(text), Caption(), wxYES_NO | wxCANCEL | wxICON_QUESTION, Parent())) {
    case wxYES:
        return Answer::Yes;
    case wxNO:
        return Answer::No;
    // Closing the box, or any answer other than Yes or No, counts as Cancel.
    default:
        return Answer::Cancel;
    }
}

bool CWxDocumentUi::AskStopRun(const std::wstring& text)
{
    // No is the default button, so pressing Enter keeps the run going.
    return wxMessageBox(ShownText(text), Caption(), wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, Parent()) == wxYES;
}

std::wstring CWxDocumentUi::AskSavePath(const std::wstring& proposedName)
{
    // The proposed name is typed into the chooser, which takes UTF-8 only.
    wxFileDialog dialog(Parent(), wxFileSelectorPromptStr, ChooserFolder(EChooserKind::Project), ReadableText(proposedName),
                        ProjectFileFilter(), wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    // Cancel gives an empty path and leaves the remembered folder as it was.
    if (dialog.ShowModal() != wxID_OK) return {};
    const std::wstring path = ChosenPath(dialog);
    // Remembered only after a confirmed choice, for the next project chooser.
    RememberChooserFolder(EChooserKind::Project, path);
    return path;
}
