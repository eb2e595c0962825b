/*
 * Takes a drop only when the dragged bytes, read as a URI list by the clipboard's reader, give at
 * least one path and OnDropPaths accepts them; anything else answers wxDragNone.
 */
#include "shell/views/PathsDropTarget.h"
#include "shell/views/ClipboardPaths.h"
#include <wx/dataobj.h>

CPathsDropTarget::CPathsDropTarget() : wxDropTarget(new wxCustomDataObject(wxDF_FILENAME))  // the target owns it
{
}

wxDragResult CPathsDropTarget::OnData(wxCoord x, wxCoord y, wxDragResult def)
{
    // GetData copies the dragged bytes into the custom data object; without them there is nothing
    // to read.
    if (!GetData())
        return wxDragNone;
    const auto* list = static_cast<wxCustomDataObject*>(GetDataObject());
    const std::string_view bytes(static_cast<const char*>(list->GetData()), list->GetSize());
    return DropUriList(x, y, bytes) ? def : wxDragNone;
}

bool CPathsDropTarget::DropUriList(wxCoord x, wxCoord y, std::string_view bytes)
{
    const std::vector<std::wstring> paths = PathsFromClipboardText(bytes);
    return !paths.empty() && OnDropPaths(x, y, paths);
}
