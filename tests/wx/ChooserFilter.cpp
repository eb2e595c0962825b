/*
 * Asks GTK which of a list of file names the first filter of a file chooser dialog would show,
 * testing each name as a display name only; the shared name lists pair camera-style names with
 * those a media chooser should show.
 */
#include "wx/ChooserFilter.h"
#include <gtk/gtk.h>
#include <wx/dialog.h>

namespace kmtest {

const std::vector<std::string> kCameraNames = {"00001.MTS",        "MOV_0001.AVI", "IMG_1234.JPG", "VID_20240101.MP4",
                                               "clip.mp4",         "Clip.Mkv",     "notes.txt",    "song.FLAC"};
const std::vector<std::string> kMediaNamesShown = {"00001.MTS", "MOV_0001.AVI", "IMG_1234.JPG", "VID_20240101.MP4",
                                                   "clip.mp4",  "Clip.Mkv",     "song.FLAC"};

std::vector<std::string> ShownByFirstFilter(wxDialog& dialog, const std::vector<std::string>& names)
{
    std::vector<std::string> shown;
    GSList* filters = gtk_file_chooser_list_filters(GTK_FILE_CHOOSER(dialog.GetHandle()));
    // A chooser with no filters yields an empty result, not every name.
    if (!filters) return shown;
    auto* first = GTK_FILE_FILTER(filters->data);
    for (const std::string& name : names) {
        GtkFileFilterInfo info{};
        info.contains = GTK_FILE_FILTER_DISPLAY_NAME;
        info.display_name = name.c_str();
        if (gtk_file_filter_filter(first, &info)) shown.push_back(name);
    }
    // Frees only the list GTK returned; the filters stay the chooser's.
    g_slist_free(filters);
    return shown;
}

}  // namespace kmtest
