/*
 * Builds the clipboard's text/uri-list from the object's file names through GLib, and serves it
 * with a terminating NUL through the size and copy overrides.
 */
#include "shell/views/FileUriDataObject.h"
#include "platform/PathText.h"
#include <cstring>
#include <glib.h>

std::string CFileUriDataObject::UriList() const
{
    std::string list;
    for (const wxString& name : GetFilenames()) {
        gchar* uri = g_filename_to_uri(PathFromWide(name.ToStdWstring()).c_str(), nullptr, nullptr);
        if (!uri) continue;  // not a full path
        list += uri;
        list += "\r\n";
        g_free(uri);
    }
    return list;
}

size_t CFileUriDataObject::GetDataSize() const
{
    // The list is rebuilt on each call; the extra byte counts the NUL.
    return UriList().size() + 1;
}

bool CFileUriDataObject::GetDataHere(void* buf) const
{
    const std::string list = UriList();
    // Copies the list with its NUL, so buf must hold GetDataSize() bytes.
    std::memcpy(buf, list.c_str(), list.size() + 1);
    return true;
}
