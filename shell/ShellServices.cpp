/*
 * Adapts the model's shell interfaces to wxWidgets: errors go to the document set by SetDocument,
 * file choosing goes to CBrowseFile over the top window, and the busy pointer maps onto the
 * toolkit's busy cursor.
 */
#include "shell/ShellServices.h"
#include "controls/browse/BrowseFile.h"
#include "document/KestrelMediaDoc.h"
#include <wx/app.h>
#include <wx/utils.h>

void CActiveDocumentService::ReportError(std::wstring text)
{
    // With no document set, the error text is dropped.
    if (m_doc) m_doc->ReportError(std::move(text));
}

// The one chooser of the program: its formats are matched in any case.
void CWxFileBrowser::BrowseFile(std::vector<std::wstring>& paths, const wchar_t* initialFolder,
                                const wchar_t* filter, bool mustExist)
{
    CBrowseFile::BrowseFile(paths, initialFolder, filter, mustExist, wxTheApp ? wxTheApp->GetTopWindow() : nullptr);
}

void CWxWaitCursor::BeginWaitCursor()
{
    wxBeginBusyCursor();
}

void CWxWaitCursor::EndWaitCursor()
{
    // Ends only while a busy cursor is up, so an extra end call does nothing.
    if (wxIsBusy()) wxEndBusyCursor();
}
