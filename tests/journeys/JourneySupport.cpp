/*
 * Starts the program in-process and drives it as a user would: it drops URI lists on the file
 * list, types into grid rows, presses row buttons, picks a video profile and runs a conversion to
 * its end. It also reads back file contents and the project's sorted file list. GtkWarnings
 * installs one GLib log writer for the whole process and one Gtk-domain handler for each instance,
 * and both feed the recorder held in g_recorder. Program declares its gtk member before app, so
 * recording starts before the application is built and is still alive when its destructor checks
 * the lines.
 */
#include "journeys/JourneySupport.h"
#include "shell/views/PathsDropTarget.h"
#include "controls/grid/PropertiesEditCtrl.h"
#include "controls/ids/CommandIds.h"
#include "controls/profile/ProfileListControl.h"
#include "model/profile/ProfilesMng.h"
#include "model/project/Project.h"
#include "model/schema/SchemaProperty.h"
#include "platform/Settings.h"
#include "platform/TextConv.h"
#include "document/KestrelMediaDoc.h"
#include "shell/frame/KMRibbonBar.h"
#include "shell/frame/PageKinds.h"
#include "shell/views/ConvertView.h"
#include "shell/views/OutputView.h"
#include "shell/views/SourceTypeFileView.h"
#include "controls/convert/OutputRichEditCtrl.h"
#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <glib.h>
#include <wx/dnd.h>
#include <wx/listctrl.h>

namespace fs = std::filesystem;

namespace journey {

namespace {

// Set by each GtkWarnings constructor and cleared by its destructor only while it still points at
// that instance.
GtkWarnings* g_recorder = nullptr;  // the live recorder, if any

// GTK logs through the structured log, which the per-domain handlers never
// see: one writer for the whole process hands GTK's warnings to the live
// recorder and everything else to GLib's default writer.
GLogWriterOutput WriteLog(GLogLevelFlags level, const GLogField* fields, gsize count, gpointer)
{
    // Only warnings and criticals are recorded. Every message still goes on to the default writer
    // below.
    if (g_recorder && (level & (G_LOG_LEVEL_WARNING | G_LOG_LEVEL_CRITICAL))) {
        std::string domain, message;
        for (gsize i = 0; i < count; ++i) {
            const std::string key = fields[i].key;
            const char* value = static_cast<const char*>(fields[i].value);
            if (key == "GLIB_DOMAIN" && value)
                domain = value;
            else if (key == "MESSAGE" && value)
                message = fields[i].length < 0 ? std::string(value) : std::string(value, fields[i].length);
        }
        if (domain == "Gtk")
            GtkWarnings::Record(domain.c_str(), level, message.c_str(), g_recorder);
    }
    return g_log_writer_default(level, fields, count, nullptr);
}

}  // namespace

GtkWarnings::GtkWarnings()
{
    // The static initialiser runs once per process, because GLib allows only one call to
    // g_log_set_writer_func.
    static const bool writerSet = [] {
        g_log_set_writer_func(WriteLog, nullptr, nullptr);
        return true;
    }();
    (void)writerSet;
    // The most recently built recorder is the live one.
    g_recorder = this;
    // The fatal and recursion flags are included so the handler also matches messages logged with
    // them.
    const auto levels = static_cast<GLogLevelFlags>(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_CRITICAL | G_LOG_FLAG_FATAL |
                                                    G_LOG_FLAG_RECURSION);
    m_handler = g_log_set_handler(
        "Gtk", levels,
        [](const gchar* domain, GLogLevelFlags level, const gchar* message, gpointer self) {
            Record(domain, static_cast<int>(level), message, self);
        },
        this);
}

GtkWarnings::~GtkWarnings()
{
    // Another recorder built later stays live after this one is destroyed.
    g_log_remove_handler("Gtk", m_handler);
    if (g_recorder == this)
        g_recorder = nullptr;
}

void GtkWarnings::Record(const char* domain, int level, const char* message, void* self)
{
    // When a message is both, CRITICAL wins. A line then reads like "Gtk-WARNING: text", and a
    // null domain or message becomes empty.
    const char* kind = (level & G_LOG_LEVEL_CRITICAL) ? "CRITICAL" : "WARNING";
    static_cast<GtkWarnings*>(self)->m_lines.push_back(std::string(domain ? domain : "") + "-" + kind + ": " +
                                                       (message ? message : ""));
}

Program::Program(const std::wstring& project)
{
    CKestrelMediaApp::StartupOptions options;
    options.resourceFolder = KM_RES_DIR;
    options.showSplash = false;
    options.commandLineFile = project;
    // started is false when InitInstance fails. frame is null when the main frame is not a
    // CMainFrame.
    started = app.InitInstance(options);
    frame = dynamic_cast<CMainFrame*>(app.GetMainFrame());
}

Program::~Program()
{
    // Marks the document unmodified before exit, whatever the journey changed.
    if (app.GetDocument())
        app.GetDocument()->SetModifiedFlag(false);
    app.ExitInstance();
    std::string lines;
    for (const std::string& l : gtk.Lines())
        lines += l + "\n";
    // Each journey fails here if GTK warned at any time while the program was alive.
    EXPECT_TRUE(gtk.Lines().empty()) << "GTK warned while the program ran:\n" << lines;
}

void Program::ShowTab(int position)
{
    frame->GetRibbon()->SetActiveCategory(frame->GetCategory(position));
}

CProject& Program::Project()
{
    // Requires an open document; the pointer is used without a check.
    return *app.GetDocument()->GetProject();
}

fs::path FreshFolder(const std::string& name)
{
    const fs::path dir = kmtest::TestDir() / name;
    // Removing the folder first drops anything left by earlier runs.
    fs::remove_all(dir);
    fs::create_directories(dir);
    CSettingsStore::Instance().SetPath(dir / "settings.ini");
    // Writes AutoCheck as 0 under Settings in the new settings file.
    CSettingsStore::Instance().SetInt(L"Settings", L"AutoCheck", 0);
    return dir;
}

void DropFiles(CSourceTypeFileView& view, const std::vector<fs::path>& files)
{
    DropFileUris(view, files);
}

void DropFileUris(CSourceTypeFileView& view, const std::vector<fs::path>& files)
{
    std::string list;
    for (const fs::path& f : files) {
        // g_filename_to_uri percent-encodes the path and returns null for a relative path, which
        // fails the assertion.
        gchar* uri = g_filename_to_uri(f.c_str(), nullptr, nullptr);
        ASSERT_NE(uri, nullptr) << f;
        // text/uri-list lines end in CRLF.
        list += std::string(uri) + "\r\n";
        g_free(uri);
    }
    // With the NUL that wxWidgets' own file data writes after it.
    auto* target = dynamic_cast<CPathsDropTarget*>(view.GetList()->GetDropTarget());
    ASSERT_NE(target, nullptr);
    // The passed length is one byte more than the list, so the terminating NUL is included. The
    // drop point is (20, 20).
    target->DropUriList(20, 20, std::string_view(list.c_str(), list.size() + 1));
}

wxPGProperty* FindRow(CPropertiesEditCtrl& grid, const std::function<bool(const CSchemaProperty&)>& match)
{
    // Returns the first matching row in iteration order, counting headings and child rows.
    for (auto it = grid.GetIterator(wxPG_ITERATE_ALL); !it.AtEnd(); ++it)
        if (const CSchemaProperty* p = CPropertiesEditCtrl::RowProperty(*it); p && match(*p))
            return *it;
    return nullptr;
}

wxPGProperty* RowOf(CPropertiesEditCtrl& grid, const void* field)
{
    // A row matches when its setting's value pointer is the address of field.
    return FindRow(grid, [field](const CSchemaProperty& p) { return p.value == field; });
}

bool TypeIntoGrid(CPropertiesEditCtrl& grid, const void* field, const wxString& text)
{
    wxPGProperty* row = RowOf(grid, field);
    return row && grid.ChangePropertyValue(row, text);
}

bool PressRowButton(CPropertiesEditCtrl& grid, wxPGProperty* row)
{
    // Selecting with focus creates the row's editor. Its secondary control is the button that the
    // click goes to.
    if (!row || !grid.SelectProperty(row, true))
        return false;
    wxWindow* button = grid.GetEditorControlSecondary();
    if (!button)
        return false;
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->ProcessWindowEvent(click);
    return true;
}

void ChooseVideoProfile(Program& program, const std::wstring& text, const fs::path& out)
{
    program.ShowTab(kCategoryOutput);
    auto* output = program.Page<COutputView>(kPageOutput);
    ASSERT_NE(output, nullptr);
    ASSERT_TRUE(program.frame->DispatchCommand(KM::Cmd::ShowVideoOutput));
    int index = -1;
    const auto& entries = output->GetProfiles().Entries();
    // Stops at the first profile whose name contains text.
    for (size_t i = 0; i < entries.size() && index < 0; ++i)
        if (entries[i]->m_name.find(text) != std::wstring::npos)
            index = static_cast<int>(i);
    ASSERT_GE(index, 0);
    output->GetProfileList()->SetSelection(index);
    ASSERT_TRUE(program.frame->DispatchCommand(KM::Cmd::ChooseProfile));
    if (out.empty()) return;  // the outputs stay beside their sources
    ASSERT_TRUE(TypeIntoGrid(*output->GetGrid(), &program.Project().GetVideoOutput()->destination,
                             wxString::FromUTF8(out.string())));
}

wxString ConvertAndWait(Program& program, kmtest::ModalHook& hook)
{
    hook.AnswerMessageBox(wxID_OK);  // the end of the run
    EXPECT_TRUE(program.frame->DispatchCommand(KM::Cmd::StartConversionFromRibbon));
    auto* conversion = program.Page<CConvertView>(kPageConversion);
    EXPECT_NE(conversion, nullptr);
    if (!conversion)
        return {};
    // Waits up to 240 seconds, and records a failure if the run has not finished by then.
    EXPECT_TRUE(kmtest::PumpUntil([&] { return conversion->IsFinished(); }, std::chrono::seconds(240)));
    kmtest::PumpFor(std::chrono::milliseconds(100));
    return conversion->GetLog()->GetValue();
}

std::string Bytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    // Reads in binary mode, so bytes compare exactly. A file that cannot be opened gives an empty
    // string.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::wstring> ListedFiles(CProject& project)
{
    std::vector<std::wstring> names;
    for (uint32_t i = 0; i < project.InputFiles().GetCount(); ++i)
        names.push_back(project.InputFiles().GetAt(i)->m_fileName);
    // Sorting makes comparisons independent of the order in which files were added.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace journey
