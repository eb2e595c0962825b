// What the window tells of the project, as a new user meets it: the title
// names the project that is open and marks unsaved changes however the
// project came (a change, Recent projects, a dropped ".km"); a ".km" dropped
// on any part of the window opens after the save question; and the Open,
// Save and disc-image choosers open where a file of their kind was last
// chosen, else in the home or Videos folder, never the working folder.
#include "shell/views/ClipboardPaths.h"
#include "shell/views/PathsDropTarget.h"
#include "controls/browse/FIO.h"
#include "controls/ids/CommandIds.h"
#include "controls/ids/StringIds.h"
#include "controls/preview/PreviewPlayerCtrl.h"
#include "controls/res/ResourceBridge.h"
#include "fixtures/MediaFixtures.h"
#include "journeys/JourneySupport.h"
#include "model/project/Project.h"
#include "platform/PathText.h"
#include "platform/TextConv.h"
#include "document/KestrelMediaDoc.h"
#include "shell/frame/KMRibbonBar.h"
#include "shell/frame/PageKinds.h"
#include "shell/views/SourceTypeFileView.h"
#include <gtest/gtest.h>
#include <wx/dnd.h>
#include <wx/filedlg.h>
#include <wx/listctrl.h>
#include <wx/ribbon/bar.h>
#include <cstdlib>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using namespace journey;

wxString Title(const fs::path& project)
{
    return wxString::FromUTF8(project.filename().string()) + " - " + KM::Res::LoadString(KM::Str::ProgramName);
}

// The drop target the toolkit hands a drop over w to: w's own, else its
// nearest parent's.
wxDropTarget* TargetOver(wxWindow* w)
{
    for (; w; w = w->GetParent())
        if (wxDropTarget* target = w->GetDropTarget())
            return target;
    return nullptr;
}

bool Drop(wxDropTarget* target, const std::vector<fs::path>& files)
{
    // The URI list a file manager's drag hands over.
    auto* fileTarget = dynamic_cast<CPathsDropTarget*>(target);
    if (!fileTarget)
        return false;
    std::vector<std::wstring> paths;
    for (const fs::path& f : files)
        paths.push_back(WideFromPath(f));
    return fileTarget->DropUriList(10, 10, UriListFromPaths(paths));
}

TEST(TitlesAndDrops, TheTitleMarksChangesAndFollowsEveryWayAProjectIsOpened)
{
    const fs::path dir = FreshFolder("TitlesAndDrops");
    const fs::path clip = fixtures::WriteClip(dir / "clip.mp4", {.width = 160, .height = 120, .seconds = 0.5});
    ASSERT_FALSE(clip.empty());
    Program program;
    ASSERT_TRUE(program.started);
    program.frame->Show();
    CMainFrame& frame = *program.frame;
    CKestrelMediaDoc& doc = *program.app.GetDocument();
    auto titleIs = [&](const wxString& title) { return kmtest::PumpUntil([&] { return frame.GetTitle() == title; }); };

    // Three saved projects; the first holds the clip.
    const fs::path first = dir / "first.km", second = dir / "second.km", third = dir / "third.km";
    program.Project().InputFiles().AddFile(Utf8ToWide(clip.string()));
    ASSERT_TRUE(doc.OnSaveDocument(Utf8ToWide(first.string())));
    doc.RemoveAllFiles();
    ASSERT_TRUE(doc.OnSaveDocument(Utf8ToWide(second.string())));
    ASSERT_TRUE(doc.OnSaveDocument(Utf8ToWide(third.string())));
    EXPECT_TRUE(titleIs(Title(third)));

    // A change: the desktop's mark before the name; a save takes it away.
    doc.SetModifiedFlag(true);
    EXPECT_TRUE(titleIs("*" + Title(third))) << frame.GetTitle();
    ASSERT_TRUE(frame.DispatchCommand(KM::Cmd::FileSave));
    EXPECT_TRUE(titleIs(Title(third))) << frame.GetTitle();

    // Recent projects: the title follows at once, without the window being activated again.
    program.app.GetRecentFiles().Add(Utf8ToWide(first.string()));
    ASSERT_EQ(program.app.GetRecentFiles().Entries().front(), Utf8ToWide(first.string()));
    ASSERT_TRUE(program.app.OpenRecentProject(0));
    EXPECT_TRUE(titleIs(Title(first))) << frame.GetTitle();

    // A ".km" dropped on the ribbon, the editing preview and the output page:
    // each opens it, after the save question.
    program.ShowTab(kCategoryEditing);
    kmtest::PumpFor(std::chrono::milliseconds(50));
    auto* preview = FindShown<CPreviewPlayerCtrl>(frame.FindMainView(kPageEditing));
    ASSERT_NE(preview, nullptr);
    program.ShowTab(kCategoryOutput);
    const struct {
        const char* where;
        wxWindow* window;
        fs::path project;
    } drops[] = {
        {"ribbon", frame.GetRibbon(), second},
        {"editing preview", preview, third},
        {"output page", frame.FindMainView(kPageOutput), first},
    };
    for (const auto& d : drops) {
        SCOPED_TRACE(d.where);
        ASSERT_NE(d.window, nullptr);
        doc.SetModifiedFlag(true);
        kmtest::ModalHook hook;
        hook.AnswerMessageBox(wxID_NO);  // "Save the changes?"
        ASSERT_TRUE(Drop(TargetOver(d.window), {d.project}));
        EXPECT_TRUE(titleIs(Title(d.project))) << frame.GetTitle();
        EXPECT_EQ(doc.GetPathName(), Utf8ToWide(d.project.string()));
        EXPECT_EQ(hook.Count(), 1) << "the save question, and nothing else";
    }
    EXPECT_EQ(program.Project().InputFiles().GetCount(), 1u);  // the first project's clip

    // A ".km" dropped with media files: the project opens and the user is told
    // the other files were not added.
    for (const bool onList : {false, true}) {
        SCOPED_TRACE(onList ? "on the file list" : "on the ribbon");
        program.ShowTab(kCategorySource);
        auto* files = program.Page<CSourceTypeFileView>(kPageFiles);
        ASSERT_NE(files, nullptr);
        const fs::path project = onList ? third : second;
        kmtest::ModalHook hook;
        hook.AnswerMessageBox(wxID_OK);
        ASSERT_TRUE(Drop(TargetOver(onList ? static_cast<wxWindow*>(files->GetList()) : frame.GetRibbon()),
                         {clip, project}));
        EXPECT_TRUE(titleIs(Title(project))) << frame.GetTitle();
        EXPECT_EQ(program.Project().InputFiles().GetCount(), 0u);
        ASSERT_EQ(hook.Texts().size(), 2u);
        EXPECT_EQ(hook.Texts()[1], KM::Res::LoadString(KM::Str::DroppedFilesNotAdded));
    }

    // Media files alone, dropped beside the list, are no project: nothing changes.
    EXPECT_FALSE(Drop(TargetOver(frame.GetRibbon()), {clip}));
    kmtest::PumpFor(std::chrono::milliseconds(20));
    EXPECT_EQ(doc.GetPathName(), Utf8ToWide(third.string()));
    EXPECT_EQ(program.Project().InputFiles().GetCount(), 0u);
}

// Records the folder each file chooser opens in and answers it with a pick
// (or cancels it when pick is empty).
struct ChooserSeen {
    std::vector<wxString> folders;
    void Answer(kmtest::ModalHook& hook, const fs::path& pick)
    {
        hook.AnswerDialog("filedialog", pick.empty() ? wxID_CANCEL : wxID_OK, [this, pick](wxDialog& d) {
            folders.push_back(dynamic_cast<wxFileDialog&>(d).GetDirectory());
            if (!pick.empty()) {
                EXPECT_TRUE(kmtest::AcceptChooser(d, wxString::FromUTF8(pick.string())));
            }
        });
    }
};

TEST(TitlesAndDrops, EachChooserOpensWhereItsKindOfFileWasLastChosen)
{
    const fs::path dir = FreshFolder("ChooserFolders");
    const fs::path home = dir / "home", projects = dir / "projects", discs = dir / "discs";
    for (const fs::path& p : {home / "Videos", projects, discs})
        fs::create_directories(p);
    std::ofstream(discs / "disc.iso") << "not read";
    const char* oldHome = std::getenv("HOME");
    const std::string keptHome = oldHome ? oldHome : "";
    setenv("HOME", home.c_str(), 1);
    {
        Program program;
        ASSERT_TRUE(program.started);
        program.frame->Show();
        CMainFrame& frame = *program.frame;
        CKestrelMediaDoc& doc = *program.app.GetDocument();
        ChooserSeen seen;
        {
            // Fresh settings: projects start at home; Save As keeps the folder it saved in.
            kmtest::ModalHook hook;
            seen.Answer(hook, {});
            ASSERT_TRUE(frame.DispatchCommand(KM::Cmd::FileOpen));
            seen.Answer(hook, projects / "saved.km");
            ASSERT_TRUE(frame.DispatchCommand(KM::Cmd::FileSaveAs));
            EXPECT_EQ(doc.GetPathName(), Utf8ToWide((projects / "saved.km").string()));
            seen.Answer(hook, {});
            ASSERT_TRUE(frame.DispatchCommand(KM::Cmd::FileOpen));
            EXPECT_EQ(hook.Unexpected(), 0);
        }
        ASSERT_EQ(seen.folders.size(), 3u);
        EXPECT_EQ(seen.folders[0], wxString::FromUTF8(home.string()));
        EXPECT_EQ(seen.folders[1], wxString::FromUTF8(home.string()));
        EXPECT_EQ(seen.folders[2], wxString::FromUTF8(projects.string()));

        // Disc images start in Videos, then where the last image was.
        seen.folders.clear();
        for (const fs::path& pick : {discs / "disc.iso", fs::path()}) {
            kmtest::ModalHook hook;
            hook.AnswerDialog(CFIO::kDiscKindDialog, CFIO::kDiscImage);
            seen.Answer(hook, pick);
            std::wstring disc;
            EXPECT_EQ(CFIO::BrowseForDisc(disc, &frame), pick.empty() ? 0 : 1);
        }
        ASSERT_EQ(seen.folders.size(), 2u);
        EXPECT_EQ(seen.folders[0], wxString::FromUTF8((home / "Videos").string()));
        EXPECT_EQ(seen.folders[1], wxString::FromUTF8(discs.string()));
        doc.SetModifiedFlag(false);
    }
    setenv("HOME", keptHome.c_str(), 1);
}

}  // namespace
