/*
 * Drop target for the file list. OnEnter and OnDragOver reduce a drag to copy or none through
 * FileListDropEffect, and OnDrop refuses the private format. OnDropPaths hands the dropped files,
 * without folders, to the callback given at construction.
 */
#include "shell/views/FileListDropTarget.h"
#include "platform/PathText.h"
#include "shell/ShellRegistrations.h"
#include <wx/filefn.h>
#ifdef __WXGTK__
#include <gtk/gtk.h>
#endif

wxDragResult FileListDropEffect(bool offersPrivateFormat, bool offersFiles, wxDragResult suggested)
{
    // Example: files and no private format with a suggested move gives copy; the private format
    // gives none even with files.
    if (offersPrivateFormat || !offersFiles)
        return wxDragNone;
    return suggested == wxDragNone ? wxDragNone : wxDragCopy;
}

bool CFileListDropTarget::DragOffersPrivateFormat()
{
#ifdef __WXGTK__
    // wxWidgets only tells the first format both sides share; the drag's
    // whole list is GTK's.
    if (!m_dragContext)
        return false;
    // Under GTK, each target atom in the drag context is compared with the private format's atom;
    // other toolkits always answer false here.
    const GdkAtom wanted = KM::Shell::ClipboardFormat().GetFormatId();
    for (GList* t = gdk_drag_context_list_targets(m_dragContext); t; t = t->next)
        if (GDK_POINTER_TO_ATOM(t->data) == wanted)
            return true;
#endif
    return false;
}

wxDragResult CFileListDropTarget::OnEnter(wxCoord x, wxCoord y, wxDragResult def)
{
    return OnDragOver(x, y, def);
}

wxDragResult CFileListDropTarget::OnDragOver(wxCoord, wxCoord, wxDragResult def)
{
    return FileListDropEffect(DragOffersPrivateFormat(), GetMatchingPair() == wxDF_FILENAME, def);
}

bool CFileListDropTarget::OnDrop(wxCoord, wxCoord)
{
    // A drop carrying the private format is refused before any paths are read.
    return !DragOffersPrivateFormat();
}

bool CFileListDropTarget::OnDropPaths(wxCoord, wxCoord, const std::vector<std::wstring>& paths)
{
    std::vector<std::wstring> files;
    for (const std::wstring& file : paths) {
        std::error_code ec;
        // A path whose check fails, setting ec, counts as not a folder and is kept.
        if (!std::filesystem::is_directory(PathFromWide(file), ec))
            files.push_back(file);
    }
    // The callback runs even when every dropped path was a folder and the list is empty.
    m_addFiles(files);
    return true;
}
