// A user's way through the program's own windows: files dropped and pasted on
// the file list, a shipped profile chosen on the output page, the destination
// typed into the settings grid, the conversion started from the ribbon with a
// damaged file in the batch, the project saved and found again at the next
// start.
#include "fixtures/MediaFixtures.h"
#include "journeys/JourneySupport.h"
#include "wx/WxTestSupport.h"
#include "controls/convert/OutputRichEditCtrl.h"
#include "controls/grid/PropertiesEditCtrl.h"
#include "controls/ids/CommandIds.h"
#include "model/profile/ProfilesMng.h"
#include "model/source/SourceShell.h"
#include "model/project/Project.h"
#include "model/schema/SchemaProperty.h"
#include "platform/Settings.h"
#include "platform/TextConv.h"
#include "shell/KestrelMediaApp.h"
#include "document/KestrelMediaDoc.h"
#include "shell/frame/KMRibbonBar.h"
#include "shell/frame/MainFrame.h"
#include "shell/frame/PageKinds.h"
#include "shell/views/ConvertView.h"
#include "shell/views/OutputView.h"
#include "shell/views/SourceTypeDVDView.h"
#include "shell/views/SourceTypeFileView.h"
#include "shell/views/SourceTypeFolderViewFiles.h"
#include "controls/convert/ConvertProgressCtrl.h"
#include "fixtures/DvdFixture.h"
#include "model/job/RunManager.h"
#include <wx/combobox.h>
#include <fstream>
#include <gtest/gtest.h>
#include <wx/dnd.h>
#include "controls/profile/ProfileListControl.h"
#include <wx/listctrl.h>

namespace {

int CountOccurrences(const wxString& text, const wxString& part)
{
    int count = 0;
    // The count starts at zero, so a text without part gives 0; part is expected to be non-empty.
    for (size_t at = text.find(part); at != wxString::npos; at = text.find(part, at + part.length()))
        ++count;
    return count;
}

namespace fs = std::filesystem;

using namespace journey;

TEST(UserJourney, DropPasteChooseAProfileConvertWithADamagedFileSaveAndReopen)
{
    // Every source for this run sits under dir/in, and the outputs go to dir/out, so the checks
    // below can read exactly what the run wrote.
    const fs::path dir = FreshFolder("UserJourney");
    const fixtures::ClipDesc desc{.width = 320, .height = 240, .seconds = 1.0};
    const fs::path first = fixtures::WriteClip(dir / "in" / "first.mp4", desc);
    const fs::path second = fixtures::WriteClip(dir / "in" / "second.mkv", desc);
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    const fs::path third = fixtures::WriteClip(dir / "in" / "third.mov", desc);
    ASSERT_FALSE(third.empty());
    const fs::path damaged = dir / "in" / "damaged.mp4";
    // A few bytes of text under a video name, so the run has a file that names itself .mp4 but
    // cannot be read as media.
    std::ofstream(damaged) << "this is no video at all";
    const fs::path out = dir / "out";
    const fs::path projectFile = dir / "journey.km";

    {
        Program program;
        ASSERT_TRUE(program.started);
        ASSERT_NE(program.frame, nullptr);
        // 1. Sources: two files dropped (one damaged), one pasted.
        auto* files = program.Page<CSourceTypeFileView>(kPageFiles);
        ASSERT_NE(files, nullptr);
        DropFiles(*files, {first, damaged});
        // Paste goes through the real clipboard when it takes the path and reads it back; where
        // the clipboard holds nothing, the same file is dropped instead, so the list reaches three
        // rows either way.
        if (CSourceTypeFileView::PutFilesOnClipboard({Utf8ToWide(second.string())}) &&
            !CSourceTypeFileView::ClipboardFiles().empty())
            ASSERT_TRUE(program.frame->DispatchCommand(KM::Cmd::EditPaste));
        else
            DropFiles(*files, {second});
        ASSERT_EQ(files->GetList()->GetItemCount(), 3);
        // ... and one chosen with "Files" (the chooser answered as the user would).
        struct Chooser : IFileBrowser {
            // The filter and title arguments are ignored and the paths are replaced outright, so
            // AddFiles receives exactly the one path set below, as if the user had picked it.
            void BrowseFile(std::vector<std::wstring>& paths, const wchar_t*, const wchar_t*, bool) override
            {
                paths = chosen;
            }
            std::vector<std::wstring> chosen;
        } chooser;
        chooser.chosen = {Utf8ToWide(third.string())};
        // SetFileBrowser hands back the browser it replaces; it is put back right after the
        // command, so the program's own chooser returns before this local one leaves scope.
        IFileBrowser* appChooser = SourceShell::SetFileBrowser(&chooser);
        ASSERT_TRUE(program.frame->DispatchCommand(KM::Cmd::AddFiles));
        SourceShell::SetFileBrowser(appChooser);
        ASSERT_EQ(files->GetList()->GetItemCount(), 4);
        EXPECT_TRUE(kmtest::SaveWindowPng(*program.frame, "journey-sources"));

        // 2. Output: video, the shipped "Phone 480p" profile, our folder.
        program.ShowTab(kCategoryOutput);
        auto* output = program.Page<COutputView>(kPageOutput);
        ASSERT_NE(output, nullptr);
        ASSERT_TRUE(program.frame->DispatchCommand(KM::Cmd::ShowVideoOutput));
        // Stays -1 when no shipped profile name contains "Phone 480p"; with several matches the
        // last index wins.
        int phone = -1;
        const auto& entries = output->GetProfiles().Entries();
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i]->m_name.find(L"Phone 480p") != std::wstring::npos)
                phone = static_cast<int>(i);
        ASSERT_GE(phone, 0);
        // The profile is chosen in two steps, as a user does: the list row is selected, then
        // ChooseProfile reads that selection into the project.
        output->GetProfileList()->SetSelection(phone);
        ASSERT_TRUE(program.frame->DispatchCommand(KM::Cmd::ChooseProfile));
        // 13 is the value the grid's "MP4" choice writes, as the output-grid test shows, so the
        // shipped profile is expected to set MP4.
        EXPECT_EQ(program.Project().GetVideoOutput()->file_format, 13);
        // The destination goes in through the grid's own editor rather than the field, so the
        // grid's path into the project is what gets tested; the next line confirms that it
        // arrived.
        ASSERT_TRUE(TypeIntoGrid(*output->GetGrid(), &program.Project().GetVideoOutput()->destination, wxString::FromUTF8(out.string())));
        EXPECT_EQ(program.Project().GetVideoOutput()->destination, Utf8ToWide(out.string()));
        EXPECT_TRUE(kmtest::SaveWindowPng(*program.frame, "journey-output"));

        // 3. Convert from the ribbon; the damaged file is named, the rest converts.
        kmtest::ModalHook hook;
        // Only the finishing message box is expected here; the damaged file must show in the log,
        // not in a dialog of its own.
        hook.AnswerMessageBox(wxID_OK);  // "finished"
        ASSERT_TRUE(program.frame->DispatchCommand(KM::Cmd::StartConversionFromRibbon));
        auto* conversion = program.Page<CConvertView>(kPageConversion);
        ASSERT_NE(conversion, nullptr);
        // Waits up to three minutes for the batch; on a timeout the log so far is printed, which
        // shows how far the run got.
        ASSERT_TRUE(kmtest::PumpUntil([&] { return conversion->IsFinished(); }, std::chrono::seconds(180)))
            << conversion->GetLog()->GetValue();
        // A short extra pump lets events queued at the end of the run reach the log before it is
        // read.
        kmtest::PumpFor(std::chrono::milliseconds(100));
        const wxString log = conversion->GetLog()->GetValue();
        EXPECT_TRUE(log.Contains("damaged.mp4")) << log;
        // Said once: the line of its failure.
        EXPECT_EQ(CountOccurrences(log, "damaged.mp4"), 1) << log;
        EXPECT_TRUE(kmtest::SaveWindowPng(*program.frame, "journey-conversion"));
        // Each output keeps its source's stem and takes the profile's .mp4 extension: second.mkv
        // becomes second.mp4 and third.mov becomes third.mp4.
        for (const char* name : {"first.mp4", "second.mp4", "third.mp4"}) {
            // The false argument is passed to ReadMedia here and in the other size checks; its
            // effect is not shown, so it is kept as it stands.
            const fixtures::MediaInfo info = fixtures::ReadMedia(out / name, false);
            ASSERT_TRUE(info.ok) << name << ": " << info.error << "\n" << log;
            // 640 by 480 follows from the "Phone 480p" profile, although each source is only 320
            // by 240.
            EXPECT_EQ(info.width, 640) << name;
            EXPECT_EQ(info.height, 480) << name;
            EXPECT_TRUE(info.hasAudio) << name;
        }
        // The failed source leaves no file behind under its own name.
        EXPECT_FALSE(fs::exists(out / "damaged.mp4"));

        // 4. Saved under a name; the program ends.
        ASSERT_TRUE(program.app.GetDocument()->OnSaveDocument(Utf8ToWide(projectFile.string())));
        program.app.GetRecentFiles().Add(Utf8ToWide(projectFile.string()));
    }
    {
        // The next start opens the last project with its sources and output.
        Program program;
        ASSERT_TRUE(program.started);
        EXPECT_EQ(program.app.GetDocument()->GetPathName(), Utf8ToWide(projectFile.string()));
        EXPECT_EQ(program.Project().InputFiles().GetCount(), 4u);
        EXPECT_EQ(program.Project().GetVideoOutput()->file_format, 13);
        EXPECT_EQ(program.Project().GetVideoOutput()->destination, Utf8ToWide(out.string()));
        auto* files = program.Page<CSourceTypeFileView>(kPageFiles);
        ASSERT_NE(files, nullptr);
        // The rows fill in as events are pumped, so the check waits for four of them rather than
        // reading the count at once.
        ASSERT_TRUE(kmtest::PumpUntil([&] { return files->GetList()->GetItemCount() == 4; }));
    }
}

}  // namespace

namespace {

TEST(UserJourney, AFolderWithAMaskAndAnExcludedSubfolder)
{
    const fs::path dir = FreshFolder("FolderJourney");
    fixtures::ClipDesc desc;
    desc.seconds = 1.0;
    // Four clips: skip.mkv fails the "*.mp4" mask, and c.mp4 sits in the subfolder that is
    // unchecked below; only a.mp4 and b.mp4 should convert.
    ASSERT_FALSE(fixtures::WriteClip(dir / "root" / "a.mp4", desc).empty());
    ASSERT_FALSE(fixtures::WriteClip(dir / "root" / "skip.mkv", desc).empty());
    ASSERT_FALSE(fixtures::WriteClip(dir / "root" / "keep" / "b.mp4", desc).empty());
    ASSERT_FALSE(fixtures::WriteClip(dir / "root" / "drop" / "c.mp4", desc).empty());
    const fs::path out = dir / "out";

    Program program;
    ASSERT_TRUE(program.started);
    {
        // The hook has no answer set, so the folder chooser that the Folder command opens is
        // closed without a pick, and the path is then typed into the combo.
        kmtest::ModalHook chooser;  // the folder chooser of the "Folder" button: cancelled, the path is typed
        ASSERT_TRUE(program.frame->DispatchCommand(KM::Cmd::SourceFolder));
    }
    auto* folder = program.Page<CSourceTypeFolderViewFiles>(kPageFolder);
    ASSERT_NE(folder, nullptr);
    folder->GetPathCombo()->SetValue(wxString::FromUTF8((dir / "root").string()));
    // Typing alone changes nothing; TakeTypedFolder reads the combo and lists the folder, much as
    // Enter would.
    ASSERT_TRUE(folder->OnExecuteCommand(KM::Cmd::TakeTypedFolder));
    folder->GetMaskCombo()->SetValue("*.mp4");
    // The mask also goes in by typing and is applied by its own command, which leaves only the
    // .mp4 files.
    ASSERT_TRUE(folder->OnExecuteCommand(KM::Cmd::ApplyFileMask));
    wxListCtrl* list = folder->GetList();
    long drop = -1;
    // Subfolders show as rows named after themselves; the row called "drop" is searched for
    // because its position in the list is not fixed.
    for (long r = 0; r < list->GetItemCount(); ++r)
        if (list->GetItemText(r) == "drop")
            drop = r;
    ASSERT_GE(drop, 0);
    list->CheckItem(drop, false);  // the subfolder is left out
    EXPECT_TRUE(kmtest::SaveWindowPng(*program.frame, "journey-folder"));

    ChooseVideoProfile(program, L"Phone 480p", out);
    kmtest::ModalHook hook;
    const wxString log = ConvertAndWait(program, hook);
    std::vector<std::string> written;
    // The walk is recursive and compares only file names, so a.mp4 and b.mp4 count whether the run
    // writes them flat in out or in subfolders.
    for (const auto& e : fs::recursive_directory_iterator(out))
        if (e.is_regular_file())
            written.push_back(e.path().filename().string());
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, (std::vector<std::string>{"a.mp4", "b.mp4"})) << log;
}

TEST(UserJourney, TwoDvdTitlesJoinedIntoOneFile)
{
    const fs::path dir = FreshFolder("DvdJourney");
    std::string error;
    const fs::path disc = fixtures::WriteDvd(dir / "disc", &error);
    // The DVD fixture can fail on machines without its tools; the test is skipped with the
    // fixture's reason rather than failing.
    if (disc.empty())
        GTEST_SKIP() << error;
    const fs::path out = dir / "out";
    Program program;
    ASSERT_TRUE(program.started);
    {
        kmtest::ModalHook chooser;
        ASSERT_TRUE(program.frame->DispatchCommand(KM::Cmd::SourceDvd));
    }
    auto* dvd = program.Page<CSourceTypeDVDView>(kPageDvd);
    ASSERT_NE(dvd, nullptr);
    dvd->GetDriveCombo()->SetValue(wxString::FromUTF8(disc.string()));
    // The typed folder is read as a disc; its two titles must show as two rows.
    ASSERT_TRUE(dvd->OnExecuteCommand(KM::Cmd::TakeTypedDrive));
    ASSERT_EQ(dvd->GetList()->GetItemCount(), 2);
    // The join command is sent only when join is off, so a project that already starts joined is
    // left as it is, and either way m_join must end as 1.
    if (!program.Project().InputDVD().m_join) {
        ASSERT_TRUE(dvd->OnExecuteCommand(KM::Cmd::JoinDvdTitles));
    }
    EXPECT_EQ(program.Project().InputDVD().m_join, 1);

    ChooseVideoProfile(program, L"Phone 480p", out);
    kmtest::ModalHook hook;
    const wxString log = ConvertAndWait(program, hook);
    std::vector<fs::path> written;
    for (const auto& e : fs::directory_iterator(out))
        written.push_back(e.path());
    // Joining must produce a single file for both titles.
    ASSERT_EQ(written.size(), 1u) << log;
    const fixtures::MediaInfo info = fixtures::ReadMedia(written.front(), false);
    ASSERT_TRUE(info.ok) << info.error;
    EXPECT_NEAR(info.duration, 3.0, 0.5);  // the 1-s and the 2-s title
}

TEST(UserJourney, AStoppedConversionLeavesNoHalfWrittenFile)
{
    const fs::path dir = FreshFolder("StopJourney");
    fixtures::ClipDesc desc;
    desc.width = 640;
    desc.height = 480;
    // Twenty seconds of noisy 640 by 480, converted to the Full HD profile, keeps the run busy
    // long enough to be stopped partway.
    desc.seconds = 20.0;
    desc.noise = 60;
    const fs::path clip = fixtures::WriteClip(dir / "in" / "long.mp4", desc);
    ASSERT_FALSE(clip.empty());
    const fs::path out = dir / "out";
    Program program;
    ASSERT_TRUE(program.started);
    auto* files = program.Page<CSourceTypeFileView>(kPageFiles);
    DropFiles(*files, {clip});
    ChooseVideoProfile(program, L"Tablet Full HD 1080p", out);

    ASSERT_TRUE(program.frame->DispatchCommand(KM::Cmd::StartConversionFromRibbon));
    auto* conversion = program.Page<CConvertView>(kPageConversion);
    ASSERT_NE(conversion, nullptr);
    // Half-way is any time after the first pictures and before the end.
    ASSERT_TRUE(kmtest::PumpUntil([&] { return conversion->GetProgress()->m_nPos > 0; }, std::chrono::seconds(120)));
    // If the run had already finished, stopping would test nothing, so the test ends here.
    ASSERT_FALSE(conversion->IsFinished());
    ASSERT_TRUE(program.frame->DispatchCommand(KM::Cmd::ConversionStop));
    // Both must hold: the run manager back to idle and the log saying "stopped"; the log is
    // printed if a minute passes without that.
    ASSERT_TRUE(kmtest::PumpUntil([&] {
        return program.app.GetDocument()->GetRunState() == CRunManager::kIdle &&
               conversion->GetLog()->GetValue().Contains("stopped");
    }, std::chrono::seconds(60))) << conversion->GetLog()->GetValue();
    // Neither the output nor any other file may stay in out; the folder itself may be missing, so
    // it is only walked when it exists.
    EXPECT_FALSE(fs::exists(out / "long.mp4"));
    if (fs::exists(out))
        for (const auto& e : fs::directory_iterator(out))
            ADD_FAILURE() << "left behind: " << e.path();
}

}  // namespace

#include "controls/ids/WindowMessages.h"
#include "model/source/KMFile.h"
#include "controls/grid/PropertiesEditCtrl.h"
#include "controls/preview/PreviewPlayerCtrl.h"
#include "controls/grid/PropertiesFrameCtrl.h"
#include "shell/panes/FiltersPane.h"
#include "shell/views/EditingView.h"
#include <wx/choice.h>

namespace {

TEST(UserJourney, ATrimAndAColourFilterOnTheEditingPageReachTheOutput)
{
    const fs::path dir = FreshFolder("EditJourney");
    const fs::path clip = fixtures::WriteClip(dir / "in" / "colour.mp4", {.width = 320, .height = 240});
    ASSERT_FALSE(clip.empty());
    const fs::path out = dir / "out";
    Program program;
    ASSERT_TRUE(program.started);
    // The clip is dropped on the Files page, and the profile sets MP4 output into out.
    DropFiles(*program.Page<CSourceTypeFileView>(kPageFiles), {clip});
    ChooseVideoProfile(program, L"Phone 480p", out);

    // Editing: the file from the ribbon's choice, a trim from 0.5 s, grey pictures.
    program.ShowTab(kCategoryEditing);
    auto* editing = program.Page<CEditingView>(kPageEditing);
    ASSERT_NE(editing, nullptr);
    // Row 0 of the ribbon's file combo is the dropped clip; the CurrentFileCombo command then
    // makes it the document's current file.
    program.frame->GetFileCombo()->SetSelection(0);
    ASSERT_TRUE(program.frame->DispatchCommand(KM::Cmd::CurrentFileCombo));
    // Called directly so the editing view loads the file that has just been made current.
    editing->OnInitialUpdate();
    CKMFile* entry = program.app.GetDocument()->GetCurrentFile();
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(program.frame->DispatchCommand(KM::Cmd::ShowTimelinePane));
    // The comment's 0.5 s gives the unit: 5,000,000 ticks are half a second, so one tick is 100
    // ns; SetRangeStart then takes the range start from this position.
    entry->m_currentPosition = 5'000'000;
    ASSERT_TRUE(program.frame->DispatchCommand(KM::Cmd::SetRangeStart));
    ASSERT_TRUE(program.frame->DispatchCommand(KM::Cmd::ShowFiltersPane));
    // The field is written as the grid's check box would, and WM_KM_GRID_CHANGED tells the editing
    // view, just as an edit in the grid does.
    program.Project().GetCurrentOutput()->m_filters.grayscale = 1;  // the grid's check box
    KM::SendWindowMessage(editing, KM::WM_KM_GRID_CHANGED);
    auto* filters = editing->PaneOf<CFiltersPane>(kFiltersKey);
    // The grid reads its values back from the project so that it shows the changed check box.
    filters->Settings()->Grid().RefreshValues();
    // The preview is redrawn on each round of the pump until it has a picture, with up to 30 s for
    // the first decode.
    EXPECT_TRUE(kmtest::PumpUntil([&] {
        filters->Preview()->Refresh(false);
        return filters->Preview()->ShownPicture().IsOk();
    }, std::chrono::seconds(30)));
    EXPECT_TRUE(kmtest::SaveWindowPng(*program.frame, "journey-editing"));

    kmtest::ModalHook hook;
    const wxString log = ConvertAndWait(program, hook);
    const fixtures::MediaInfo info = fixtures::ReadMedia(out / "colour.mp4");
    ASSERT_TRUE(info.ok) << info.error << "\n" << log;
    // About 1.5 s of output after a trim from 0.5 s.
    EXPECT_NEAR(info.duration, 1.5, 0.2);
    ASSERT_FALSE(info.firstFrameRgb.empty());
    int maxSpread = 0;
    // Every 97th pixel is sampled; the index steps in bytes, 3 × 97 at a time, and i + 2 keeps
    // each read inside the buffer.
    for (size_t i = 0; i + 2 < info.firstFrameRgb.size(); i += 3 * 97) {
        const int r = info.firstFrameRgb[i], g = info.firstFrameRgb[i + 1], b = info.firstFrameRgb[i + 2];
        // For a grey pixel R, G and B stay close; the largest pairwise gap over all samples is
        // kept, so one coloured sample is enough to fail the check.
        maxSpread = std::max({maxSpread, std::abs(r - g), std::abs(g - b), std::abs(r - b)});
    }
    EXPECT_LT(maxSpread, 12);  // grey: no colour left beyond coding noise
}

}  // namespace

#include "controls/editors/CropEditCtrl.h"
#include "model/edit/WatermarksObj.h"
#include "shell/panes/CropPane.h"
#include "shell/panes/EraserPane.h"
#include "shell/panes/WatermarkPane.h"
#include <wx/imagpng.h>

namespace {

// Share of the picture's pixels in the watermark's green.
double GreenShare(const std::vector<uint8_t>& rgb)
{
    size_t green = 0;
    // A pixel counts when green is above 150 and red and blue are below 100; the logo's (30, 220,
    // 30) passes.
    for (size_t i = 0; i + 2 < rgb.size(); i += 3)
        green += rgb[i + 1] > 150 && rgb[i] < 100 && rgb[i + 2] < 100;
    // The count is divided by the number of pixels, size / 3; an empty buffer gives 0 rather than
    // a division by zero.
    return rgb.empty() ? 0 : static_cast<double>(green) / static_cast<double>(rgb.size() / 3);
}

// The clip dropped on the Files list, set to convert to MP4 at its own size
// into out, and chosen on the Editing tab; that tab's view, or null.
CEditingView* EditAsMp4(Program& program, const fs::path& clip, const fs::path& out)
{
    // The project fields are set by name through SetValue rather than through a chosen profile, so
    // the output stays at the source's size and crop or turn changes show up in the file's
    // dimensions.
    DropFiles(*program.Page<CSourceTypeFileView>(kPageFiles), {clip});
    CVideoFileObj* video = program.Project().GetVideoOutput();
    video->SetValue(L"is_create", CVariant(int32_t{1}));
    video->SetValue(L"file_format", CVariant(int32_t{13}));  // MP4 at the source's size
    video->SetValue(L"destination", CVariant(Utf8ToWide(out.string())));
    program.ShowTab(kCategoryEditing);
    auto* editing = program.Page<CEditingView>(kPageEditing);
    program.frame->GetFileCombo()->SetSelection(0);
    // The selection is made first; null comes back if the Editing page is missing or the combo
    // command is not handled, and callers check for it.
    if (!editing || !program.frame->DispatchCommand(KM::Cmd::CurrentFileCombo))
        return nullptr;
    return editing;
}

void SendMouse(wxWindow& window, wxEventType type, wxPoint at)
{
    // The event carries its position and source window and goes through the window's own handlers
    // at once, so the control reacts as if the mouse had acted there.
    wxMouseEvent event(type);
    event.SetPosition(at);
    event.SetEventObject(&window);
    window.ProcessWindowEvent(event);
}

TEST(UserJourney, AFileEditedInEveryPaneConvertsWithItsEditsAndReopensWithThem)
{
    const fs::path dir = FreshFolder("PanesJourney");
    const fs::path clip = fixtures::WriteClip(dir / "in" / "edited.mp4", {.width = 320, .height = 240});
    ASSERT_FALSE(clip.empty());
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);  // the image library owns it
    wxImage logo(40, 40);
    // The whole 40 by 40 logo is the green that GreenShare counts, so it can still be found after
    // the grey filter.
    logo.SetRGB(wxRect(0, 0, 40, 40), 30, 220, 30);
    const fs::path logoFile = dir / "in" / "logo.png";
    ASSERT_TRUE(logo.SaveFile(wxString::FromUTF8(logoFile.string()), wxBITMAP_TYPE_PNG));
    const fs::path out = dir / "out";
    const fs::path projectFile = dir / "edited.km";
    // Kept outside the first block so that the reopened project can be compared with the crop that
    // the drag produced.
    int32_t cropLeft = 0;
    {
        Program program;
        ASSERT_TRUE(program.started);
        CEditingView* editing = EditAsMp4(program, clip, out);
        ASSERT_NE(editing, nullptr);
        CKMFile* entry = program.app.GetDocument()->GetCurrentFile();
        ASSERT_NE(entry, nullptr);

        // Timeline: the range starts at 0.5 s.
        ASSERT_TRUE(program.frame->DispatchCommand(KM::Cmd::ShowTimelinePane));
        entry->m_currentPosition = 5'000'000;
        ASSERT_TRUE(program.frame->DispatchCommand(KM::Cmd::SetRangeStart));

        // Crop: the frame's left edge dragged into the picture.
        ASSERT_TRUE(program.frame->DispatchCommand(KM::Cmd::ShowCropPane));
        CCropEditCtrl* crop = editing->PaneOf<CCropPane>(kCropKey)->Editor();
        // Each round repaints the editor until it shows a picture and its image rectangle is wider
        // than 50 px, so the drag below lands inside a laid-out picture.
        ASSERT_TRUE(kmtest::PumpUntil([&] {
            crop->Refresh(false);
            crop->Update();
            return crop->ShownPicture().IsOk() && crop->m_rcImage.width > 50;
        }, std::chrono::seconds(30)));
        // One pixel inside the image's left edge, at half its height, so the press grabs the left
        // side of the frame.
        const wxPoint edge(crop->m_rcImage.x + 1, crop->m_rcImage.y + crop->m_rcImage.height / 2);
        SendMouse(*crop, wxEVT_LEFT_DOWN, edge);
        SendMouse(*crop, wxEVT_MOTION, edge + wxPoint(30, 0));
        SendMouse(*crop, wxEVT_LEFT_UP, edge + wxPoint(30, 0));
        // The drag is in screen pixels; crop_left is read back from the project, and the later
        // checks use that value, not the 30 px.
        cropLeft = program.Project().GetCurrentCrop()->crop_left;
        ASSERT_GT(cropLeft, 10);

        // Eraser: a rectangle over the bottom band, as the grid writes it.
        ASSERT_TRUE(program.frame->DispatchCommand(KM::Cmd::ShowEraserPane));
        CEraserObj* eraser = program.Project().GetCurrentEraser();
        eraser->eraser_type = 1;
        eraser->eraser_left = 20;
        eraser->eraser_top = 190;
        eraser->eraser_right = 120;
        eraser->eraser_bottom = 230;
        KM::SendWindowMessage(editing, KM::WM_KM_GRID_CHANGED);

        // Watermarks: a text and a picture (the file chooser answered with the logo).
        ASSERT_TRUE(program.frame->DispatchCommand(KM::Cmd::ShowWatermarkPane));
        auto* watermarks = editing->PaneOf<CWatermarkPane>(kWatermarkKey);
        // The pane's chooser is replaced so that AddImageWatermark gets the logo path without
        // opening a dialog; the bool argument is ignored.
        watermarks->m_chooseFile = [&](bool) { return Utf8ToWide(logoFile.string()); };
        ASSERT_TRUE(program.frame->DispatchCommand(KM::Cmd::AddTextWatermark));
        ASSERT_TRUE(program.frame->DispatchCommand(KM::Cmd::AddImageWatermark));
        // One text and one image watermark; the image was added second, so it sits at index 1,
        // which the reopen check relies on.
        ASSERT_EQ(program.Project().GetCurrentOutput()->m_watermarks.GetCount(), 2u);

        // Filters: grey pictures; the watermarks stay in their colours.
        ASSERT_TRUE(program.frame->DispatchCommand(KM::Cmd::ShowFiltersPane));
        program.Project().GetCurrentOutput()->m_filters.grayscale = 1;
        KM::SendWindowMessage(editing, KM::WM_KM_GRID_CHANGED);
        EXPECT_TRUE(kmtest::SaveWindowPng(*program.frame, "journey-panes"));

        kmtest::ModalHook hook;
        const wxString log = ConvertAndWait(program, hook);
        const fixtures::MediaInfo info = fixtures::ReadMedia(out / "edited.mp4");
        ASSERT_TRUE(info.ok) << info.error << "\n" << log;
        // Cropping from the left narrows the output: for example, cropLeft 40 gives about 280 px,
        // within 2 px.
        EXPECT_NEAR(info.width, 320 - cropLeft, 2);
        EXPECT_LE(info.height, 240);  // the output keeps the source's display shape
        EXPECT_NEAR(info.duration, 1.5, 0.2);
        EXPECT_GT(GreenShare(info.firstFrameRgb), 0.005);  // the logo, untouched by the grey filter

        ASSERT_TRUE(program.app.GetDocument()->OnSaveDocument(Utf8ToWide(projectFile.string())));
        program.app.GetRecentFiles().Add(Utf8ToWide(projectFile.string()));
    }
    {
        // The next start finds every edit again.
        Program program;
        ASSERT_TRUE(program.started);
        ASSERT_EQ(program.app.GetDocument()->GetPathName(), Utf8ToWide(projectFile.string()));
        ASSERT_EQ(program.Project().InputFiles().GetCount(), 1u);
        CKMFile* entry = program.Project().InputFiles().GetAt(0);
        // Start time in the same 100-ns units: 0.5 s, allowing 10 ms either way.
        EXPECT_NEAR(static_cast<double>(entry->GetStartTime()), 5'000'000.0, 100'000.0);
        CFrameFileObj* output = program.Project().GetCurrentOutput();
        ASSERT_NE(output, nullptr);
        EXPECT_EQ(output->m_crop.crop_left, cropLeft);
        EXPECT_EQ(output->m_eraser.eraser_top, 190);
        EXPECT_EQ(output->m_filters.grayscale, 1);
        ASSERT_EQ(output->m_watermarks.GetCount(), 2u);
        EXPECT_EQ(output->m_watermarks.GetAt(1)->path, Utf8ToWide(logoFile.string()));
    }
}

// A crop drawn on the picture, then a turn chosen in the grid: the file keeps
// the part of the picture that was drawn, turned. The clip's bottom quarter
// is red on the left half and blue on the right, above it the counter's
// columns (black at the first picture): the left part of the clip turned a
// quarter clockwise has its red strip along its left edge.
TEST(UserJourney, ACropDrawnBeforeATurnKeepsWhatWasDrawn)
{
    const fs::path dir = FreshFolder("CropTurnJourney");
    const fs::path clip = fixtures::WriteClip(dir / "in" / "turned.mp4", {.width = 320, .height = 240, .seconds = 1.0});
    ASSERT_FALSE(clip.empty());
    const fs::path out = dir / "out";
    Program program;
    ASSERT_TRUE(program.started);
    CEditingView* editing = EditAsMp4(program, clip, out);
    ASSERT_NE(editing, nullptr);

    // The right edge dragged in to 40 % of the picture's width.
    ASSERT_TRUE(program.frame->DispatchCommand(KM::Cmd::ShowCropPane));
    CCropPane* pane = editing->PaneOf<CCropPane>(kCropKey);
    CCropEditCtrl* editor = pane->Editor();
    ASSERT_TRUE(kmtest::PumpUntil([&] {
        editor->Refresh(false);
        editor->Update();
        return editor->ShownPicture().IsOk() && editor->m_rcImage.width > 50;
    }, std::chrono::seconds(30)));
    // The image rectangle is copied once the picture is laid out, so every point below is computed
    // from the same geometry.
    const wxRect image = editor->m_rcImage;
    const wxPoint edge(image.GetRight(), image.y + image.height / 2);
    // The right edge is dragged to 2/5 of the shown width, so about 60 % of the picture is cut
    // from the right.
    const wxPoint to(image.x + image.width * 2 / 5, edge.y);
    SendMouse(*editor, wxEVT_LEFT_DOWN, edge);
    SendMouse(*editor, wxEVT_MOTION, to);
    SendMouse(*editor, wxEVT_LEFT_UP, to);
    const CCropObj* crop = program.Project().GetCurrentCrop();
    ASSERT_EQ(crop->crop_left, 0);
    // At 40 % kept of 320 px, crop_right is near 192, so above 150; drawnWidth is then about 128,
    // the kept width before the turn.
    ASSERT_GT(crop->crop_right, 150);
    const int drawnWidth = 320 - crop->crop_right;

    // Turn 90 chosen in the grid, as a click on its choice does.
    CPropertiesEditCtrl& grid = pane->Settings()->Grid();
    // RowOf finds the grid row bound to crop->rotate; setting 1 through ChangePropertyValue runs
    // the grid's change handling, as a click on the choice does.
    wxPGProperty* turn = RowOf(grid, &crop->rotate);
    ASSERT_NE(turn, nullptr);
    ASSERT_TRUE(grid.ChangePropertyValue(turn, wxVariant(1L)));
    ASSERT_EQ(crop->rotate, 1);
    // After the turn, the margins add up to the same total: if crop_right was 192, the four
    // margins still sum to 192.
    EXPECT_EQ(crop->crop_right + crop->crop_left + crop->crop_top + crop->crop_bottom, 320 - drawnWidth)
        << "the margins move, they do not grow";

    kmtest::ModalHook hook;
    const wxString log = ConvertAndWait(program, hook);
    const fixtures::MediaInfo info = fixtures::ReadMedia(out / "turned.mp4");
    ASSERT_TRUE(info.ok) << info.error << "\n" << log;
    // Turned a quarter, the 240 px height becomes the width and the drawn width becomes the
    // height.
    EXPECT_NEAR(info.width, 240, 2);
    EXPECT_NEAR(info.height, drawnWidth, 2);
    ASSERT_EQ(info.firstFrameRgb.size(), size_t(info.width) * info.height * 3);
    // Pixels are packed RGB, row after row: (y * width + x) * 3 is the pixel's red byte, and +1
    // and +2 are green and blue.
    auto pixel = [&](int x, int y) { return &info.firstFrameRgb[(size_t(y) * info.width + x) * 3]; };
    // At x 20, half-way down, the source's red bottom-left strip now lies along the left edge:
    // strong red, little blue.
    const uint8_t* strip = pixel(20, info.height / 2);  // the clip's bottom-left, now at the left
    EXPECT_GT(strip[0], 150);
    EXPECT_LT(strip[2], 100);
    for (const int y : {4, info.height / 2, info.height - 5}) {  // no blue anywhere: the right half is cut
        // The column at one eighth of the width is checked at top, middle and bottom; the blue
        // right half was cut away, so blue stays below 100 at every row.
        const uint8_t* p = pixel(info.width / 8, y);
        EXPECT_LT(p[2], 100) << "row " << y;
    }
    // Three quarters across lies the counter's columns, black at the first picture, so the sum of
    // R, G and B stays under 120.
    const uint8_t* counter = pixel(info.width * 3 / 4, info.height / 2);  // the counter's columns, black
    EXPECT_LT(counter[0] + counter[1] + counter[2], 120);
}

}  // namespace

#include "engine/ImageDefSizes.h"
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/textctrl.h>

namespace {

// The row of a frame-size setting, or null.
wxPGProperty* SizeRow(CPropertiesEditCtrl& grid)
{
    // The first row whose schema flags include SPF_FRAME_SIZE; FindRow returns null when the grid
    // currently shows no such row.
    return FindRow(grid, [](const CSchemaProperty& p) { return (p.flags & SPF_FRAME_SIZE) != 0; });
}

TEST(UserJourney, TheOutputGridOpensTheSizeFileNameAndJoinImagesDialogs)
{
    FreshFolder("UserJourneyGridDialogs");
    Program program;
    ASSERT_TRUE(program.started);
    program.ShowTab(kCategoryOutput);
    auto* output = program.Page<COutputView>(kPageOutput);
    ASSERT_NE(output, nullptr);
    ASSERT_TRUE(program.frame->DispatchCommand(KM::Cmd::ShowVideoOutput));
    CPropertiesEditCtrl& grid = *output->GetGrid();
    kmtest::ModalHook hook;

    // The frame size shows while the output has a format and a video
    // stream: the user turns the video off and on in the grid, then picks
    // "MP4" in the format row, and the rows follow each choice.
    CVideoFileObj* video = program.Project().GetVideoOutput();
    ASSERT_NE(video->file_format, 0);  // a new project starts with a format
    ASSERT_NE(SizeRow(grid), nullptr);
    // The row is found by the field it is bound to, video->include_video, not by its label.
    wxPGProperty* withVideo = FindRow(grid, [&](const CSchemaProperty& p) { return p.value == &video->include_video; });
    ASSERT_NE(withVideo, nullptr);
    ASSERT_TRUE(grid.ChangePropertyValue(withVideo, false));
    // With no video stream, the frame-size row has to leave the grid.
    EXPECT_TRUE(kmtest::PumpUntil([&] { return SizeRow(grid) == nullptr; }));
    // Found again before the second change, since the grid has just changed its set of rows.
    withVideo = FindRow(grid, [&](const CSchemaProperty& p) { return p.value == &video->include_video; });
    ASSERT_NE(withVideo, nullptr);
    ASSERT_TRUE(grid.ChangePropertyValue(withVideo, true));
    ASSERT_TRUE(kmtest::PumpUntil([&] { return SizeRow(grid) != nullptr; }));
    wxPGProperty* format = FindRow(grid, [&](const CSchemaProperty& p) { return p.value == &video->file_format; });
    ASSERT_NE(format, nullptr);
    const int mp4 = format->GetChoices().Index("MP4");
    ASSERT_GE(mp4, 0);
    // The choice's stored value is sent, not its position in the list, as those two can differ;
    // MP4 must write 13.
    ASSERT_TRUE(grid.ChangePropertyValue(format, wxVariant(static_cast<long>(format->GetChoices().GetValue(mp4)))));
    EXPECT_EQ(video->file_format, 13);
    ASSERT_TRUE(kmtest::PumpUntil([&] { return SizeRow(grid) != nullptr; }));

    // The size row's custom entry asks for the size (483).
    wxPGProperty* size = SizeRow(grid);
    ASSERT_NE(size, nullptr);
    CImageDefSizes sizes(1);
    wxString custom;
    // The last entry that IsCustom reports is kept; the test needs at least one.
    for (size_t i = 0; i < sizes.GetCount(); ++i)
        if (sizes.IsCustom(i))
            custom = wxString(sizes.GetItem(i).text);
    ASSERT_FALSE(custom.empty());
    // The hook fills the size dialog when it opens; choosing the custom entry in the size row is
    // what opens it.
    hook.AnswerDialog(483, wxID_OK, [](wxDialog& d) {
        d.TransferDataToWindow();  // the row's present size decides the mode
        dynamic_cast<wxTextCtrl*>(d.FindWindow(1011))->ChangeValue("352");
        dynamic_cast<wxTextCtrl*>(d.FindWindow(1012))->ChangeValue("288");
        dynamic_cast<wxTextCtrl*>(d.FindWindow(1014))->ChangeValue("75");
        d.TransferDataFromWindow();
    });
    grid.ChangePropertyValue(size, wxVariant(custom));
    EXPECT_EQ(hook.Count(), 1);
    const wxString sized = size->GetValueAsString();
    // The row's present size decides the dialog's mode, so either the typed 352 by 288 or the 75 %
    // figure may come back; the project field must match whichever one the row shows.
    EXPECT_TRUE(sized == "352 x 288" || sized == "75%") << sized;
    EXPECT_EQ(wxString(video->image_size), sized);

    // The file-name row's button opens the pattern builder (485), whose
    // advanced button opens the pattern details (385).
    wxPGProperty* name = FindRow(grid, [](const CSchemaProperty& p) { return p.buttonKind == SPB_FILE_NAME_BUILDER; });
    ASSERT_NE(name, nullptr);
    hook.AnswerDialog(485, wxID_OK, [](wxDialog& d) {
        // Clicking the advanced button inside the pattern builder opens the pattern details, which
        // the 385 answer below cancels; the builder then takes the typed pattern.
        wxWindow* advanced = d.FindWindow(1022);
        ASSERT_NE(advanced, nullptr);
        wxCommandEvent click(wxEVT_BUTTON, advanced->GetId());
        click.SetEventObject(advanced);
        advanced->ProcessWindowEvent(click);
        dynamic_cast<wxTextCtrl*>(d.FindWindow(1015))->SetValue("%f_small");
        d.TransferDataFromWindow();
    });
    hook.AnswerDialog(385, wxID_CANCEL);
    ASSERT_TRUE(PressRowButton(grid, name));
    // Three dialogs so far: the size dialog, the pattern builder and the pattern details inside
    // it.
    EXPECT_EQ(hook.Count(), 3);
    EXPECT_EQ(name->GetValueAsString(), "%f_small");

    // The image output's join-images button (484).
    ASSERT_TRUE(program.frame->DispatchCommand(KM::Cmd::ShowImageOutput));
    kmtest::PumpFor(std::chrono::milliseconds(100));  // the loop lays the new rows out before a click can come
    wxPGProperty* join = FindRow(grid, [](const CSchemaProperty& p) { return p.buttonKind == SPB_JOIN_IMAGES; });
    ASSERT_NE(join, nullptr);
    // A fresh image output starts with joining off.
    ASSERT_EQ(join->GetValueAsString(), "Disable");
    hook.AnswerDialog(484, wxID_OK, [](wxDialog& d) {
        d.TransferDataToWindow();
        auto* box = dynamic_cast<wxCheckBox*>(d.FindWindow(1014));
        ASSERT_NE(box, nullptr);
        // SetValue on a check box sends no event, so a checkbox event is sent by hand so that the
        // dialog's handler sees the box ticked.
        box->SetValue(true);
        wxCommandEvent click(wxEVT_CHECKBOX, box->GetId());
        click.SetEventObject(box);
        click.SetInt(1);
        box->ProcessWindowEvent(click);
        dynamic_cast<wxTextCtrl*>(d.FindWindow(1012))->ChangeValue("3");
        d.TransferDataFromWindow();
    });
    ASSERT_TRUE(PressRowButton(grid, join));
    // The join dialog is the fourth answered dialog; the two project fields and the row's text all
    // reflect it.
    EXPECT_EQ(hook.Count(), 4);
    EXPECT_EQ(program.Project().GetImageOutput()->is_join_image, 1);
    EXPECT_EQ(program.Project().GetImageOutput()->images_rows, 3);
    EXPECT_EQ(join->GetValueAsString(), "Enable");
    // No dialog opened without an answer, and none of the set answers went unused.
    EXPECT_EQ(hook.Unexpected(), 0);
    EXPECT_EQ(hook.Pending(), 0);
}

}  // namespace

#include "fixtures/DvdImageFixture.h"

namespace {

// A disc image dropped on the file list splits into its titles when chosen,
// and a run converts each title into its own file.
TEST(UserJourney, ADroppedDiscImageConvertsEachOfItsTitles)
{
    const fs::path dir = FreshFolder("UserJourneyDiscImage");
    std::string error;
    const fs::path iso = fixtures::WriteDvdImage(dir / "in", &error);
    if (iso.empty())
        GTEST_SKIP() << error;
    const fs::path out = dir / "out";
    Program program;
    ASSERT_TRUE(program.started);
    auto* files = program.Page<CSourceTypeFileView>(kPageFiles);
    ASSERT_NE(files, nullptr);
    // The disc image shows as one row until it is chosen.
    DropFiles(*files, {iso});
    wxListCtrl* list = files->GetList();
    ASSERT_EQ(list->GetItemCount(), 1);
    // Selecting and focusing the row, as a click does, makes the image split into its titles,
    // which arrive as rows while events are pumped.
    list->SetItemState(0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    ASSERT_TRUE(kmtest::PumpUntil([&] { return list->GetItemCount() == 2; }));
    ChooseVideoProfile(program, L"Web small", out);
    kmtest::ModalHook hook;
    const wxString log = ConvertAndWait(program, hook);
    std::vector<double> durations;
    for (const auto& e : fs::directory_iterator(out)) {
        const fixtures::MediaInfo info = fixtures::ReadMedia(e.path(), false);
        // Each title has to become a readable file of its own.
        ASSERT_TRUE(info.ok) << e.path() << ": " << info.error << "\n" << log;
        durations.push_back(info.duration);
    }
    // The order of the directory walk is not fixed, so the durations are sorted before being
    // compared with the 1-s and 2-s titles.
    std::sort(durations.begin(), durations.end());
    ASSERT_EQ(durations.size(), 2u) << log;
    EXPECT_NEAR(durations[0], 1.0, 0.2) << log;
    EXPECT_NEAR(durations[1], 2.0, 0.2) << log;
}

}  // namespace
