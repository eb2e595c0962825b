/*
 * Returns a chooser's selected names, falling back to the GTK widget's raw file names when
 * wxWidgets would lose one. ChooserBytes reads the byte names from the GTK file chooser.
 * NamesWxLoses converts them to wide text and returns them only when at least one is not UTF-8.
 * The three public functions return those names, or otherwise what the wx dialog itself reports.
 */
#include "controls/browse/ChosenPaths.h"
#include "platform/TextConv.h"
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#ifdef __WXGTK__
#include <gtk/gtk.h>
#endif

namespace {

// The chooser's names as the file system holds them; none when the toolkit
// has no such chooser.
std::vector<std::string> ChooserBytes(const wxWindow& dialog)
{
    std::vector<std::string> names;
#ifdef __WXGTK__
    // A dialog that is not backed by a GTK file chooser widget yields no names, so callers fall
    // back to wx.
    if (!dialog.m_widget || !GTK_IS_FILE_CHOOSER(dialog.m_widget)) return names;
    GSList* list = gtk_file_chooser_get_filenames(GTK_FILE_CHOOSER(dialog.m_widget));
    for (GSList* n = list; n; n = n->next) {
        names.emplace_back(static_cast<const char*>(n->data));
        // Each name and then the list itself is freed here, because the GTK call hands ownership
        // to the caller.
        g_free(n->data);
    }
    g_slist_free(list);
#else
    (void)dialog;
#endif
    return names;
}

// The chooser's own names when one of them is not UTF-8, else none.
std::vector<std::wstring> NamesWxLoses(const wxWindow& dialog)
{
    const std::vector<std::string> bytes = ChooserBytes(dialog);
    std::vector<std::wstring> names;
    bool lost = false;
    for (const std::string& b : bytes) {
        lost = lost || !IsUtf8(b);
        names.push_back(Utf8ToWide(b));
    }
    return lost ? names : std::vector<std::wstring>();
}

}  // namespace

std::vector<std::wstring> ChosenPaths(const wxFileDialog& dialog)
{
    std::vector<std::wstring> names = NamesWxLoses(dialog);
    if (!names.empty()) return names;
    wxArrayString paths;
    dialog.GetPaths(paths);
    for (const wxString& p : paths) names.push_back(p.ToStdWstring());
    return names;
}

std::wstring ChosenPath(const wxFileDialog& dialog)
{
    const std::vector<std::wstring> names = NamesWxLoses(dialog);
    return names.empty() ? dialog.GetPath().ToStdWstring() : names.front();
}

std::wstring ChosenPath(const wxDirDialog& dialog)
{
    const std::vector<std::wstring> names = NamesWxLoses(dialog);
    return names.empty() ? dialog.GetPath().ToStdWstring() : names.front();
}
