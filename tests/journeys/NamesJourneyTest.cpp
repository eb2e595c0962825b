// Clips named the way people name them, in folders named the same way (the
// tests' own folder holds accents, CJK and a space): pasted, chosen with the
// Files chooser, found on the Folder page, converted, saved in a project with
// such a name and opened again. None of it may end the program.
#include "fixtures/MediaFixtures.h"
#include "journeys/JourneySupport.h"
#include "wx/WxTestSupport.h"
#include "controls/ids/CommandIds.h"
#include "model/project/Project.h"
#include "model/source/KMFile.h"
#include "platform/PathText.h"
#include "document/KestrelMediaDoc.h"
#include "shell/frame/PageKinds.h"
#include "shell/views/SourceTypeFileView.h"
#include "shell/views/SourceTypeFolderViewFiles.h"
#include <algorithm>
#include <gtest/gtest.h>
#include <wx/combobox.h>
#include <wx/filedlg.h>
#include <wx/listctrl.h>

namespace {

namespace fs = std::filesystem;
using namespace journey;

const wchar_t* const kBeach = L"\u00c9t\u00e9 \u00e0 la plage #1.mp4";
const wchar_t* const kCafe = L"caf\u00e9.mkv";
const wchar_t* const kProject = L"projet \u00e9t\u00e9.km";

// Every file under dir, each probed: it must open and play for about its
// source's length.
std::vector<std::wstring> PlayableOutputs(const fs::path& dir, double seconds)
{
    std::vector<std::wstring> names;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec))
            continue;
        const fixtures::MediaInfo info = fixtures::ReadMedia(it->path());
        EXPECT_TRUE(info.ok) << it->path() << ": " << info.error;
        EXPECT_TRUE(info.hasVideo) << it->path();
        EXPECT_NEAR(info.duration, seconds, 0.3) << it->path();
        names.push_back(WideFileName(it->path()));
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(NamesJourney, PastedAndChosenFilesConvertAndTheProjectOpensAgain)
{
    const fs::path dir = FreshFolder("NamesFiles");
    const fs::path in = dir / PathFromWide(L"vacances \u00e9t\u00e9 \u590f");
    const fixtures::ClipDesc desc{.width = 320, .height = 240, .seconds = 1.0};
    const fs::path beach = fixtures::WriteClip(in / PathFromWide(kBeach), desc);
    const fs::path cafe = fixtures::WriteClip(in / PathFromWide(kCafe), desc);
    ASSERT_FALSE(beach.empty() || cafe.empty());
    const fs::path out = dir / PathFromWide(L"sortie \u00e9t\u00e9");
    const fs::path projectFile = dir / PathFromWide(kProject);
    std::vector<std::wstring> sources{WideFromPath(beach), WideFromPath(cafe)};
    std::sort(sources.begin(), sources.end());
    {
        Program program;
        ASSERT_TRUE(program.started);
        CMainFrame& frame = *program.frame;
        {
            // "Files": the toolkit's chooser takes café.mkv as the user's pick.
            kmtest::ModalHook hook;
            hook.AnswerDialog("filedialog", wxID_OK, [&](wxDialog& d) {
                EXPECT_TRUE(kmtest::AcceptChooser(d, wxString(WideFromPath(cafe))));
            });
            ASSERT_TRUE(frame.DispatchCommand(KM::Cmd::SourceFileList));
            EXPECT_EQ(hook.Pending(), 0);
        }
        auto* files = program.Page<CSourceTypeFileView>(kPageFiles);
        ASSERT_NE(files, nullptr);
        ASSERT_EQ(files->GetList()->GetItemCount(), 1);
        // Paste on the file list.
        ASSERT_TRUE(CSourceTypeFileView::PutFilesOnClipboard({WideFromPath(beach)}));
        ASSERT_EQ(CSourceTypeFileView::ClipboardFiles(), std::vector<std::wstring>{WideFromPath(beach)});
        ASSERT_TRUE(frame.DispatchCommand(KM::Cmd::EditPaste));
        ASSERT_EQ(files->GetList()->GetItemCount(), 2);
        EXPECT_EQ(ListedFiles(program.Project()), sources);

        ChooseVideoProfile(program, L"Phone 480p", out);
        kmtest::ModalHook hook;
        const wxString log = ConvertAndWait(program, hook);
        EXPECT_TRUE(program.app.GetDocument()->GetRunSummary().IsPlainSuccess()) << log;
        EXPECT_EQ(PlayableOutputs(out, 1.0), (std::vector<std::wstring>{L"caf\u00e9.mp4", kBeach})) << log;

        // File > Save As, its chooser given the project's name.
        hook.AnswerDialog("filedialog", wxID_OK, [&](wxDialog& d) {
            EXPECT_TRUE(kmtest::AcceptChooser(d, wxString(WideFromPath(projectFile))));
        });
        ASSERT_TRUE(frame.DispatchCommand(KM::Cmd::FileSaveAs));
        EXPECT_EQ(hook.Pending(), 0);
        EXPECT_EQ(program.app.GetDocument()->GetPathName(), WideFromPath(projectFile));
        EXPECT_EQ(program.app.GetDocument()->GetTitle(), kProject);
    }
    std::error_code ec;
    ASSERT_TRUE(fs::is_regular_file(projectFile, ec));
    Program program(WideFromPath(projectFile));
    ASSERT_TRUE(program.started);
    EXPECT_EQ(program.app.GetDocument()->GetPathName(), WideFromPath(projectFile));
    EXPECT_EQ(ListedFiles(program.Project()), sources);
}

TEST(NamesJourney, AFolderHoldingSuchNamesConverts)
{
    const fs::path dir = FreshFolder("NamesFolder");
    const fs::path root = dir / PathFromWide(L"dossier \u00c9t\u00e9 \u6d4b\u8bd5");
    const fixtures::ClipDesc desc{.width = 320, .height = 240, .seconds = 1.0};
    ASSERT_FALSE(fixtures::WriteClip(root / PathFromWide(kCafe), desc).empty());
    ASSERT_FALSE(fixtures::WriteClip(root / PathFromWide(L"\u590f") / PathFromWide(kBeach), desc).empty());
    const fs::path out = dir / "out";

    Program program;
    ASSERT_TRUE(program.started);
    {
        kmtest::ModalHook chooser;  // the "Folder" button's chooser takes the folder
        chooser.AnswerDialog("dirdialog", wxID_OK, [&](wxDialog& d) {
            EXPECT_TRUE(kmtest::AcceptChooser(d, wxString(WideFromPath(root))));
        });
        ASSERT_TRUE(program.frame->DispatchCommand(KM::Cmd::SourceFolder));
    }
    auto* folder = program.Page<CSourceTypeFolderViewFiles>(kPageFolder);
    ASSERT_NE(folder, nullptr);
    if (folder->GetPathCombo()->GetValue() != wxString(WideFromPath(root))) {
        folder->GetPathCombo()->SetValue(wxString(WideFromPath(root)));
        ASSERT_TRUE(folder->OnExecuteCommand(KM::Cmd::TakeTypedFolder));
    }
    // The page lists the file under its full name (the row's tip; the row
    // shows it fitted to the column).
    wxListCtrl* list = folder->GetList();
    std::vector<std::wstring> rows;
    for (long r = 0; r < list->GetItemCount(); ++r)
        rows.push_back(folder->RowTip(r));
    EXPECT_NE(std::find(rows.begin(), rows.end(), WideFromPath(root / PathFromWide(kCafe))), rows.end());

    ChooseVideoProfile(program, L"Phone 480p", out);
    kmtest::ModalHook hook;
    const wxString log = ConvertAndWait(program, hook);
    EXPECT_TRUE(program.app.GetDocument()->GetRunSummary().IsPlainSuccess()) << log;
    EXPECT_EQ(PlayableOutputs(out, 1.0), (std::vector<std::wstring>{L"caf\u00e9.mp4", kBeach})) << log;
}

}  // namespace
