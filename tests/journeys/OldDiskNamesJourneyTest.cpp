// Files named by an old disk, an archive or a Windows share: their names hold
// bytes that are not UTF-8 (Latin-1 "fête", a stray FF FE). Each way a file
// comes in takes them: the Files chooser, paste, drop, the Folder page and a
// project saved under such a name and opened again. They convert into files
// named in readable UTF-8, and the sources stay as they were.
#include "fixtures/MediaFixtures.h"
#include "journeys/JourneySupport.h"
#include "wx/WxTestSupport.h"
#include "controls/ids/CommandIds.h"
#include "model/project/Project.h"
#include "model/source/KMFile.h"
#include "platform/PathText.h"
#include "platform/TextConv.h"
#include "document/KestrelMediaDoc.h"
#include "shell/frame/PageKinds.h"
#include "shell/views/SourceTypeFileView.h"
#include "shell/views/SourceTypeFolderViewFiles.h"
#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <wx/combobox.h>
#include <wx/filedlg.h>
#include <wx/listctrl.h>

namespace {

namespace fs = std::filesystem;
using namespace journey;

const char* const kFete = "f\xe9te.mp4";
const char* const kClip = "\xff\xfe clip.mkv";
// The outputs' names: the stray bytes read as Windows-1252.
const std::vector<std::wstring> kOutputs{L"f\u00e9te.mp4", L"\u00ff\u00fe clip.mp4"};

struct Sources {
    fs::path fete, clip;
    std::string feteBytes, clipBytes;

    explicit Sources(const fs::path& folder)
    {
        const fixtures::ClipDesc desc{.width = 320, .height = 240, .seconds = 1.0};
        fete = fixtures::WriteClip(folder / kFete, desc);
        clip = fixtures::WriteClip(folder / kClip, desc);
        feteBytes = Bytes(fete);
        clipBytes = Bytes(clip);
    }
    std::vector<std::wstring> Names() const
    {
        std::vector<std::wstring> names{WideFromPath(fete), WideFromPath(clip)};
        std::sort(names.begin(), names.end());
        return names;
    }
    void ExpectUntouched() const
    {
        EXPECT_EQ(Bytes(fete), feteBytes);
        EXPECT_EQ(Bytes(clip), clipBytes);
    }
};

// Every row is readable (not red) and shows U+FFFD where the name holds a
// stray byte, never the byte itself.
void ExpectRowsShown(CBaseFilesView& view, size_t rows)
{
    ASSERT_EQ(size_t(view.GetList()->GetItemCount()), rows);
    for (long r = 0; r < long(rows); ++r) {
        const std::wstring tip = view.RowTip(r);
        EXPECT_NE(tip.find(L'\uFFFD'), std::wstring::npos) << WideToUtf8(tip);
        EXPECT_TRUE(IsUtf8(WideToUtf8(tip))) << WideToUtf8(tip);
        EXPECT_TRUE(IsUtf8(view.GetList()->GetItemText(r).utf8_string()));
        EXPECT_NE(view.GetList()->GetItemTextColour(r), wxColour(192, 0, 0)) << WideToUtf8(tip);
    }
}

// The files under dir by name; each opens and plays for the source's length.
std::vector<std::wstring> PlayableUtf8Outputs(const fs::path& dir)
{
    std::vector<std::wstring> names;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        EXPECT_TRUE(IsUtf8(it->path().filename().native())) << it->path();
        const fixtures::MediaInfo info = fixtures::ReadMedia(it->path());
        EXPECT_TRUE(info.ok) << it->path() << ": " << info.error;
        EXPECT_TRUE(info.hasVideo) << it->path();
        EXPECT_NEAR(info.duration, 1.0, 0.3) << it->path();
        names.push_back(WideFileName(it->path()));
    }
    std::sort(names.begin(), names.end());
    return names;
}

void ConvertInto(Program& program, const fs::path& out)
{
    ChooseVideoProfile(program, L"Phone 480p", out);
    kmtest::ModalHook hook;
    const wxString log = ConvertAndWait(program, hook);
    EXPECT_TRUE(program.app.GetDocument()->GetRunSummary().IsPlainSuccess()) << log;
    EXPECT_EQ(log.Find(L'\xDCE9'), wxNOT_FOUND);
    EXPECT_EQ(PlayableUtf8Outputs(out), kOutputs) << log;
}

TEST(OldDiskNamesJourney, ChosenPastedSavedAndReopenedFilesConvert)
{
    const fs::path dir = FreshFolder("OldDiskNamesFiles");
    const Sources sources(dir / "in");
    ASSERT_FALSE(sources.fete.empty() || sources.clip.empty());
    // A project typed into the Save chooser in a folder of such a name.
    const fs::path projectFile = dir / "\xe9t\xe9" / "projet.km";
    fs::create_directories(projectFile.parent_path());
    {
        Program program;
        ASSERT_TRUE(program.started);
        {
            kmtest::ModalHook hook;
            hook.AnswerDialog("filedialog", wxID_OK, [&](wxDialog& d) {
                EXPECT_TRUE(kmtest::AcceptChooser(d, wxString(WideFromPath(sources.fete))));
            });
            ASSERT_TRUE(program.frame->DispatchCommand(KM::Cmd::SourceFileList));
            EXPECT_EQ(hook.Pending(), 0);
        }
        auto* files = program.Page<CSourceTypeFileView>(kPageFiles);
        ASSERT_NE(files, nullptr);
        {
            kmtest::ModalHook hook;
            hook.AnswerDialog("filedialog", wxID_OK, [&](wxDialog& d) {
                EXPECT_TRUE(kmtest::AcceptChooser(d, wxString(WideFromPath(sources.clip))));
            });
            ASSERT_TRUE(program.frame->DispatchCommand(KM::Cmd::SourceFileList));
            EXPECT_EQ(hook.Pending(), 0);
        }
        // The list's own Cut and Paste of the row of the name that is not
        // UTF-8 bring back the same file.
        wxListCtrl* list = files->GetList();
        ASSERT_EQ(list->GetItemCount(), 2);
        for (long row = 0; row < 2; ++row)
            list->SetItemState(row, row == 0 ? wxLIST_STATE_SELECTED : 0, wxLIST_STATE_SELECTED);
        ASSERT_EQ(program.Project().InputFiles().GetAt(0)->m_fileName, WideFromPath(sources.fete));
        ASSERT_TRUE(program.frame->DispatchCommand(KM::Cmd::EditCut));
        ASSERT_EQ(list->GetItemCount(), 1);
        ASSERT_EQ(CSourceTypeFileView::ClipboardFiles(), std::vector<std::wstring>{WideFromPath(sources.fete)});
        ASSERT_TRUE(program.frame->DispatchCommand(KM::Cmd::EditPaste));
        EXPECT_EQ(ListedFiles(program.Project()), sources.Names());
        ExpectRowsShown(*files, 2);
        ConvertInto(program, dir / "out1");

        kmtest::ModalHook hook;
        hook.AnswerDialog("filedialog", wxID_OK, [&](wxDialog& d) {
            EXPECT_TRUE(kmtest::AcceptChooser(d, wxString(WideFromPath(projectFile))));
        });
        ASSERT_TRUE(program.frame->DispatchCommand(KM::Cmd::FileSaveAs));
        EXPECT_EQ(hook.Pending(), 0);
        EXPECT_EQ(program.app.GetDocument()->GetPathName(), WideFromPath(projectFile));
    }
    std::error_code ec;
    ASSERT_TRUE(fs::is_regular_file(projectFile, ec));
    {
        Program program(WideFromPath(projectFile));
        ASSERT_TRUE(program.started);
        EXPECT_EQ(program.app.GetDocument()->GetPathName(), WideFromPath(projectFile));
        EXPECT_EQ(ListedFiles(program.Project()), sources.Names());
        ConvertInto(program, dir / "out2");
    }
    sources.ExpectUntouched();
}

TEST(OldDiskNamesJourney, DroppedFilesAndAFolderOfThemConvert)
{
    const fs::path dir = FreshFolder("OldDiskNamesFolder");
    const fs::path root = dir / "\xe9t\xe9";
    const Sources sources(root);
    ASSERT_FALSE(sources.fete.empty() || sources.clip.empty());
    {
        Program program;
        ASSERT_TRUE(program.started);
        auto* files = program.Page<CSourceTypeFileView>(kPageFiles);
        ASSERT_NE(files, nullptr);
        DropFileUris(*files, {sources.fete, sources.clip});
        EXPECT_EQ(ListedFiles(program.Project()), sources.Names());
        ExpectRowsShown(*files, 2);
        ConvertInto(program, dir / "out1");
    }
    {
        Program program;
        ASSERT_TRUE(program.started);
        {
            kmtest::ModalHook chooser;
            chooser.AnswerDialog("dirdialog", wxID_OK, [&](wxDialog& d) {
                EXPECT_TRUE(kmtest::AcceptChooser(d, wxString(WideFromPath(root))));
            });
            ASSERT_TRUE(program.frame->DispatchCommand(KM::Cmd::SourceFolder));
        }
        auto* folder = program.Page<CSourceTypeFolderViewFiles>(kPageFolder);
        ASSERT_NE(folder, nullptr);
        ExpectRowsShown(*folder, 2);
        ConvertInto(program, dir / "out2");
    }
    sources.ExpectUntouched();
}

}  // namespace
