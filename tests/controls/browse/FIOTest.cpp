#include "controls/browse/BrowseFile.h"
#include "platform/PathText.h"
#include "controls/browse/FIO.h"
#include "controls/browse/ChooserFolders.h"
#include "platform/TextConv.h"
#include "controls/browse/FileFilters.h"
#include "model/source/Files.h"
#include "wx/ChooserFilter.h"
#include "wx/WxTestSupport.h"

#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>

TEST(FIO, CancelledChoosersLeaveThePathAsItWas)
{
    kmtest::ModalHook hook;  // every chooser is answered Cancel
    std::wstring path = L"/no/such/file.mp4";
    EXPECT_EQ(CFIO::OpenMediaFile(FilterForButton(SPB_MEDIA_FILE), path), 0);
    EXPECT_EQ(path, L"/no/such/file.mp4");
    std::wstring folder = L"/tmp";
    EXPECT_EQ(CFIO::BrowseForFolder(folder), 0);
    EXPECT_EQ(folder, L"/tmp");
    EXPECT_EQ(CBrowseFile::BrowseFile(L"/tmp", true, FilterForButton(SPB_IMAGE_FILE), true, nullptr), L"");
    std::vector<std::wstring> chosen{L"stale"};
    EXPECT_FALSE(CBrowseFile::BrowseFile(chosen, L"/tmp", FilterForButton(SPB_AUDIO_FILE), true, nullptr));
    EXPECT_TRUE(chosen.empty());
    EXPECT_EQ(hook.Count(), 4);  // each call ran its dialog
}

namespace {

// A file of the test's own folder.
std::filesystem::path TouchFile(const std::string& name)
{
    const auto path = kmtest::TestDir() / name;
    std::ofstream(path) << "x";
    return path;
}

}  // namespace

// The choosers accepted with a choice made in them: the chosen path comes
// back; the single-file chooser opens at the caller's file when it exists.
TEST(FIO, AcceptedChoosersGiveTheChosenPaths)
{
    const auto first = TouchFile("first.mp4"), second = TouchFile("second.mp4");
    kmtest::ModalHook hook;
    wxString shownFile, shownFolder;
    hook.AnswerDialog("filedialog", wxID_OK, [&](wxDialog& d) {
        auto& dialog = dynamic_cast<wxFileDialog&>(d);
        shownFile = dialog.GetFilename();
        shownFolder = dialog.GetDirectory();
        EXPECT_TRUE(kmtest::AcceptChooser(dialog, wxString(WideFromPath(second))));
    });
    std::wstring path = WideFromPath(first);
    EXPECT_EQ(CFIO::OpenMediaFile(FilterForButton(SPB_MEDIA_FILE), path), 1);
    EXPECT_EQ(path, WideFromPath(second));
    EXPECT_EQ(shownFile, "first.mp4");
    EXPECT_EQ(shownFolder, wxString(WideFromPath(kmtest::TestDir())));

    hook.AnswerDialog("dirdialog", wxID_OK, [&](wxDialog& d) {
        EXPECT_TRUE(kmtest::AcceptChooser(d, wxString(WideFromPath(kmtest::TestDir()))));
    });
    std::wstring folder = L"/tmp";
    EXPECT_EQ(CFIO::BrowseForFolder(folder), 1);
    EXPECT_EQ(folder, WideFromPath(kmtest::TestDir()));

    hook.AnswerDialog("filedialog", wxID_OK, [&](wxDialog& d) {
        EXPECT_TRUE(kmtest::AcceptChooser(d, wxString(WideFromPath(first))));
    });
    EXPECT_EQ(CBrowseFile::BrowseFile(WideFromPath(kmtest::TestDir()).c_str(), false, FilterForButton(SPB_MEDIA_FILE), true,
                                      nullptr),
              WideFromPath(first));
    hook.AnswerDialog("filedialog", wxID_OK, [&](wxDialog& d) {
        EXPECT_TRUE(kmtest::AcceptChooser(d, wxString(WideFromPath(second))));
    });
    std::vector<std::wstring> chosen{L"stale"};
    EXPECT_TRUE(CBrowseFile::BrowseFile(chosen, WideFromPath(kmtest::TestDir()).c_str(), FilterForButton(SPB_MEDIA_FILE),
                                        true, nullptr));
    EXPECT_EQ(chosen, std::vector<std::wstring>{WideFromPath(second)});

    // A caller's file that does not exist: the chooser opens with no name.
    hook.AnswerDialog("filedialog", wxID_CANCEL, [&](wxDialog& d) {
        shownFile = dynamic_cast<wxFileDialog&>(d).GetFilename();
    });
    path = WideFromPath((kmtest::TestDir() / "gone.mp4"));
    EXPECT_EQ(CFIO::OpenMediaFile(FilterForButton(SPB_MEDIA_FILE), path), 0);
    EXPECT_EQ(shownFile, "");
    EXPECT_EQ(hook.Unexpected(), 0);
    EXPECT_EQ(hook.Pending(), 0);
}

// The folder chooser never opens on GTK's "Recent" list (where a typed path
// does nothing): with no folder of the caller's it opens in a real folder,
// after a choice in the folder that holds the chosen one.
TEST(FIO, TheFolderChooserOpensInARealFolder)
{
    const std::filesystem::path chosen = kmtest::TestDir() / "chosen folder";
    std::filesystem::create_directories(chosen);
    const std::wstring gone = WideFromPath(kmtest::TestDir() / "gone");
    const auto isFolder = [](const std::wstring& path) {
        std::error_code ec;
        return !path.empty() && std::filesystem::is_directory(PathFromWide(path), ec);
    };
    for (const std::wstring& given : {std::wstring(), gone})
        EXPECT_TRUE(isFolder(ChooserStartFolder(EChooserKind::SourceFolder, given))) << WideToUtf8(given);
    EXPECT_EQ(ChooserStartFolder(EChooserKind::SourceFolder, WideFromPath(chosen)), WideFromPath(chosen));

    kmtest::ModalHook hook;
    hook.AnswerDialog("dirdialog", wxID_OK, [&](wxDialog& d) {
        EXPECT_TRUE(kmtest::AcceptChooser(d, wxString(WideFromPath(chosen))));
    });
    std::wstring folder;
    ASSERT_EQ(CFIO::BrowseForFolder(folder), 1);
    EXPECT_EQ(folder, WideFromPath(chosen));
    for (const std::wstring& given : {std::wstring(), gone})
        EXPECT_EQ(ChooserStartFolder(EChooserKind::SourceFolder, given), WideFromPath(kmtest::TestDir()));
    // The other choosers keep their own folders.
    EXPECT_NE(ChooserStartFolder(EChooserKind::Project, L""), WideFromPath(kmtest::TestDir()));
}

// The Files chooser's "All supported formats", as GTK applies it: the names
// cameras and phones write in capitals are in it, as are lower-case ones.
TEST(FIO, TheChoosersFormatsTakeNamesInAnyCase)
{
    std::vector<std::string> shown;
    kmtest::ModalHook hook;
    hook.AnswerDialog("filedialog", wxID_CANCEL,
                      [&](wxDialog& dialog) { shown = kmtest::ShownByFirstFilter(dialog, kmtest::kCameraNames); });
    std::vector<std::wstring> chosen;
    EXPECT_FALSE(CBrowseFile::BrowseFile(chosen, L"/tmp", CFiles::DialogFilter().c_str(), true, nullptr));
    EXPECT_EQ(hook.Count(), 1);
    EXPECT_EQ(shown, kmtest::kMediaNamesShown);
}
