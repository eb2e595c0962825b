// A new user's program speaks in words, each journey from an empty settings
// folder: a disc's titles keep their names when the project is opened again
// and the log names them so; a visit to the disc page neither reads the disc
// again nor repeats its note, and a playing title plays on; the settings
// file has no section without a name.
#include "controls/convert/OutputRichEditCtrl.h"
#include "controls/ids/CommandIds.h"
#include "controls/preview/PreviewPlayerCtrl.h"
#include "controls/small/ErrorCaptionWnd.h"
#include "fixtures/DvdFixture.h"
#include "fixtures/DvdImageFixture.h"
#include "journeys/JourneySupport.h"
#include "mediaeng/dvd/DvdDisc.h"
#include "model/project/Project.h"
#include "platform/Settings.h"
#include "platform/TextConv.h"
#include "player/Player.h"
#include "document/KestrelMediaDoc.h"
#include "shell/frame/PageKinds.h"
#include "shell/views/ConvertView.h"
#include "shell/views/SourceTypeDVDView.h"
#include "shell/views/SourceTypeFileView.h"
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <wx/combobox.h>
#include <wx/listctrl.h>

namespace {

namespace fs = std::filesystem;
using namespace journey;

// Each row's whole name (its tip); the row itself shows the name fitted to the column.
std::vector<std::wstring> Rows(const CBaseFilesView& view)
{
    std::vector<std::wstring> rows;
    for (long row = 0; row < view.GetList()->GetItemCount(); ++row)
        rows.push_back(view.RowTip(row));
    return rows;
}

void Select(wxListCtrl& list, long row)
{
    list.SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
}

size_t Occurrences(const wxString& text, const wxString& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != wxString::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST(Words, ADiscImagesTitlesKeepTheirNamesWhenTheProjectIsOpenedAgainAndTheLogUsesThem)
{
    const fs::path dir = FreshFolder("WordsDiscNames");
    std::string error;
    const fs::path iso = fixtures::WriteDvdImage(dir / "in", &error);
    if (iso.empty())
        GTEST_SKIP() << error;
    const fs::path project = dir / "titles.km";
    const std::wstring shown = Utf8ToWide(iso.string());
    const std::vector<std::wstring> names = {shown + L"#1", shown + L"#2"};
    {
        Program program;
        ASSERT_TRUE(program.started);
        auto* files = program.Page<CSourceTypeFileView>(kPageFiles);
        DropFiles(*files, {iso});
        wxListCtrl* list = files->GetList();
        ASSERT_EQ(list->GetItemCount(), 1);
        Select(*list, 0);
        ASSERT_TRUE(kmtest::PumpUntil([&] { return list->GetItemCount() == 2; }));
        kmtest::PumpFor(std::chrono::milliseconds(50));
        EXPECT_EQ(Rows(*files), names);
        ASSERT_TRUE(program.app.GetDocument()->OnSaveDocument(Utf8ToWide(project.string())));
    }
    Program program(Utf8ToWide(project.string()));
    ASSERT_TRUE(program.started);
    EXPECT_EQ(program.Project().InputFiles().GetCount(), 2u);
    auto* view = program.Page<CSourceTypeFileView>(kPageFiles);
    wxListCtrl* list = view->GetList();
    ASSERT_TRUE(kmtest::PumpUntil([&] { return list->GetItemCount() == 2; })) << list->GetItemCount();
    EXPECT_EQ(Rows(*view), names);  // before any title is opened again
    Select(*list, 1);
    kmtest::PumpFor(std::chrono::milliseconds(100));
    EXPECT_EQ(Rows(*view), names);  // and after

    ChooseVideoProfile(program, L"Web small", dir / "out");
    kmtest::ModalHook hook;
    const wxString log = ConvertAndWait(program, hook);
    EXPECT_FALSE(log.Contains("dvdtitle:")) << log;
    for (const std::wstring& name : names)
        EXPECT_TRUE(log.Contains("Converting " + wxString(name))) << log;
}

// A disc whose second title set is damaged: its note is said once when the
// disc is read, and a visit to another tab and back reads nothing again.
TEST(Words, AVisitToTheDiscPageReadsAnUnchangedDiscOnceAndAPlayingTitlePlaysOn)
{
    const fs::path dir = FreshFolder("WordsDiscVisit");
    std::string error;
    const fs::path disc = fixtures::WriteDvdWithTitleSets(dir / "disc", 2, &error);
    if (disc.empty())
        GTEST_SKIP() << error;
    ASSERT_TRUE(fixtures::TruncateDvdTitleSet(disc, 2));
    Program program;
    ASSERT_TRUE(program.started);
    program.frame->Show();
    kmtest::ModalHook hook;  // the chooser the page opens first is cancelled
    ASSERT_TRUE(program.frame->DispatchCommand(KM::Cmd::SourceDvd));
    auto* view = program.Page<CSourceTypeDVDView>(kPageDvd);
    ASSERT_NE(view, nullptr);
    view->GetDriveCombo()->SetValue(wxString::FromUTF8(disc.string()));
    const unsigned before = mediaeng::CDvdDisc::ReadCount();
    ASSERT_TRUE(view->OnExecuteCommand(KM::Cmd::TakeTypedDrive));
    ASSERT_EQ(view->GetList()->GetItemCount(), 2);
    const unsigned read = mediaeng::CDvdDisc::ReadCount();
    EXPECT_EQ(read - before, 1u);

    auto* convert = program.Page<CConvertView>(kPageConversion);
    ASSERT_NE(convert, nullptr);
    COutputRichEditCtrl* log = convert->GetLog();
    const wxString said = "was read without its damaged title sets: 2.";
    ASSERT_TRUE(kmtest::PumpUntil([&] { return log->GetValue().Contains(said); })) << log->GetValue();

    // A title playing in the preview.
    Select(*view->GetList(), 0);
    kmtest::PumpFor(std::chrono::milliseconds(100));
    CKMFile* playing = program.app.GetDocument()->GetCurrentFile();
    ASSERT_NE(playing, nullptr);
    auto* preview = FindShown<CPreviewPlayerCtrl>(program.frame);
    ASSERT_NE(preview, nullptr);
    preview->OnPlayerButton(KM::Cmd::PlayPause);
    CPlayer& player = program.app.GetPlayer();
    ASSERT_TRUE(kmtest::PumpUntil([&] { return player.IsPlaying(); }));
    kmtest::PumpFor(std::chrono::milliseconds(100));
    const unsigned playing0 = mediaeng::CDvdDisc::ReadCount();  // the title opened its disc to play

    // What a visit costs: no read of the disc, no second note.
    for (int visit = 0; visit < 3; ++visit) {
        program.ShowTab(kCategoryOutput);
        kmtest::PumpFor(std::chrono::milliseconds(30));
        program.ShowTab(kCategorySource);
        kmtest::PumpFor(std::chrono::milliseconds(30));
    }
    EXPECT_EQ(mediaeng::CDvdDisc::ReadCount(), playing0);
    EXPECT_EQ(Occurrences(log->GetValue(), said), 1u) << log->GetValue();
    EXPECT_EQ(program.app.GetDocument()->GetCurrentFile(), playing);
    EXPECT_TRUE(player.IsPlaying());
    player.CloseGraph();

    // A disc whose files changed is read again on the next visit; Reload
    // always reads it, and says its note again.
    const fs::path table = disc / "VIDEO_TS" / "VIDEO_TS.IFO";
    fs::last_write_time(table, fs::last_write_time(table) + std::chrono::seconds(5));
    const unsigned stopped = mediaeng::CDvdDisc::ReadCount();
    program.ShowTab(kCategoryOutput);
    program.ShowTab(kCategorySource);
    EXPECT_EQ(mediaeng::CDvdDisc::ReadCount(), stopped + 1);
    program.app.GetDocument()->BroadcastClearMessages();
    ASSERT_TRUE(kmtest::PumpUntil([&] { return log->GetValue().empty(); }));
    ASSERT_TRUE(view->OnExecuteCommand(KM::Cmd::ReloadDvdTitles));
    EXPECT_EQ(mediaeng::CDvdDisc::ReadCount(), stopped + 2);
    ASSERT_TRUE(kmtest::PumpUntil([&] { return log->GetValue().Contains(said); })) << log->GetValue();
    EXPECT_EQ(Occurrences(log->GetValue(), said), 1u) << log->GetValue();
}

std::string FileText(const fs::path& file)
{
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(Words, TheLookIsKeptUnderANamedSectionAndAnOldFilesLookIsStillRead)
{
    const fs::path dir = FreshFolder("WordsLook");
    const fs::path settings = dir / "settings.ini";
    {
        Program program;
        ASSERT_TRUE(program.started);
        ASSERT_TRUE(program.frame->DispatchCommand(212));
        ASSERT_TRUE(CSettingsStore::Instance().Flush());
    }
    std::string text = FileText(settings);
    EXPECT_EQ(text.find("[]"), std::string::npos) << text;
    EXPECT_NE(text.find("[Workspace]"), std::string::npos) << text;
    EXPECT_EQ(CSettingsStore::Instance().GetInt(L"Workspace", L"ApplicationLook", 0), 212);

    // A file written before: the look is read from its old place and moved.
    {
        std::ofstream old(settings);
        old << "[]\nApplicationLook=213\n[Settings]\nAutoCheck=0\n";
    }
    CSettingsStore::Instance().SetPath(settings);
    Program program;
    ASSERT_TRUE(program.started);
    EXPECT_EQ(program.frame->GetApplicationLook(), 213);
    ASSERT_TRUE(CSettingsStore::Instance().Flush());
    text = FileText(settings);
    EXPECT_EQ(text.find("[]"), std::string::npos) << text;
    EXPECT_EQ(CSettingsStore::Instance().GetInt(L"Workspace", L"ApplicationLook", 0), 213);
}

}  // namespace
