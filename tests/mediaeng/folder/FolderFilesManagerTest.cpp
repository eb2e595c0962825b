/*
 * Tests CFolderFilesManager, which walks a folder: Init takes the folder, a mask list, and flags
 * for recursion and for listing folders instead of files, and GetNext copies the next path into
 * the caller's buffer until it returns false. MakeTree builds a fresh tree with mixed-case names,
 * a subfolder two levels deep, a folder link and a file link. Walk drains a walker; for files it
 * turns each full path into one relative to the root, and for folders it keeps the returned text
 * as it is.
 */
#include "engine/FolderFilesManager.h"
#include "platform/PathText.h"
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

fs::path MakeTree()
{
    // KM_TEST_DIR chooses where the scratch tree goes, with /tmp used when it is unset.
    const char* base = std::getenv("KM_TEST_DIR");
    fs::path root = fs::path(base ? base : "/tmp") / "walk";
    // Clearing the old tree matters because creating a link that already exists throws a
    // filesystem error.
    fs::remove_all(root);
    fs::create_directories(root / "sub" / "deep");
    fs::create_directories(root / "Beta");
    fs::create_directories(root / "outside");
    for (const char* f : {"b.MP4", "a.mp4", "C.avi", "notes.txt", "noext", "sub/x.mp4", "sub/deep/y.MP4", "outside/z.mp4"})
        std::ofstream(root / f) << "x";
    // "link" points at the real "outside" folder, so a walk that followed it would list z.mp4
    // twice.
    fs::create_directory_symlink(root / "outside", root / "link");
    fs::create_symlink(root / "a.mp4", root / "alias.mp4");  // a link to a file is a file
    return root;
}

std::vector<std::wstring> Walk(const fs::path& dir, const wchar_t* mask, bool recursive, bool folders)
{
    CFolderFilesManager walker;
    walker.Init(WideFromPath(dir).c_str(), mask, nullptr, recursive, folders);
    std::vector<std::wstring> out;
    // Room for 512 wide characters, enough for any path this tree produces.
    wchar_t buffer[512];
    while (walker.GetNext(buffer, 512)) out.push_back(folders ? buffer : WideFromPath(PathFromWide(buffer).lexically_relative(dir)));
    return out;
}

using Names = std::vector<std::wstring>;

}  // namespace

TEST(FolderFilesManager, FilesByMaskSortedIgnoringCase)
{
    fs::path root = MakeTree();
    // Masks match regardless of case (b.MP4 matches *.mp4), and results sort ignoring case: a,
    // alias, b, C.
    EXPECT_EQ(Walk(root, L"*.mp4", false, false), (Names{L"a.mp4", L"alias.mp4", L"b.MP4"}));
    // Masks are separated by ';', and the empty mask after the trailing ';' matches nothing.
    EXPECT_EQ(Walk(root, L"*.avi;*.MP4;", false, false), (Names{L"a.mp4", L"alias.mp4", L"b.MP4", L"C.avi"}));
    // "*.*" also matches "noext", a name without a dot.
    EXPECT_EQ(Walk(root, L"*.*", false, false), (Names{L"a.mp4", L"alias.mp4", L"b.MP4", L"C.avi", L"noext", L"notes.txt"}));
    EXPECT_EQ(Walk(root, L"?.avi", false, false), (Names{L"C.avi"}));
    EXPECT_EQ(Walk(root, L"*.mkv", false, false), Names{});
}

TEST(FolderFilesManager, FoldersAreNamesAndLinksAreNotFollowed)
{
    fs::path root = MakeTree();
    // In folder mode only real subfolders are listed, so "link" is missing from the list.
    EXPECT_EQ(Walk(root, L"*.mp4", false, true), (Names{L"Beta", L"outside", L"sub"}));
    // Recursion goes into real folders only: nothing from behind "link".
    EXPECT_EQ(Walk(root, L"*.mp4", true, false),
              (Names{L"a.mp4", L"alias.mp4", L"b.MP4", L"outside/z.mp4", L"sub/deep/y.MP4", L"sub/x.mp4"}));
}

TEST(FolderFilesManager, MissingFolderAndSmallBuffer)
{
    CFolderFilesManager walker;
    // A missing folder fails Init, and GetNext after a failed Init returns nothing.
    EXPECT_FALSE(walker.Init(L"/no/such/folder", L"*.*"));
    wchar_t buffer[4];
    EXPECT_FALSE(walker.GetNext(buffer, 4));
    fs::path root = MakeTree();
    ASSERT_TRUE(walker.Init(WideFromPath(root).c_str(), L"*.avi"));
    // C.avi is the only match; since its path is too long for this buffer it is skipped, which
    // ends the walk.
    EXPECT_FALSE(walker.GetNext(buffer, 4));  // the one path does not fit: skipped, not cut
    // Calling Init again restarts the walk from the beginning.
    EXPECT_TRUE(walker.Init(WideFromPath(root).c_str(), L"*.avi"));
    wchar_t big[512];
    ASSERT_TRUE(walker.GetNext(big, 512));
    // GetCurrentFile gives the full path of the entry GetNext returned last.
    EXPECT_EQ(walker.GetCurrentFile(), WideFromPath((root / "C.avi")));
}

// Names in any language are listed as their text; a name whose bytes are not
// UTF-8 (a Latin-1 disk) is listed too, its stray bytes escaped, and gives
// back the same file.
TEST(FolderFilesManager, NamesInAnyLanguageAndBytesThatAreNotUtf8)
{
    const char* base = std::getenv("KM_TEST_DIR");
    const fs::path root = fs::path(base ? base : "/tmp") / PathFromWide(L"\u00e9t\u00e9 \u6d4b\u8bd5");
    fs::remove_all(root);
    fs::create_directories(root / PathFromWide(L"sous-dossier \u00e9"));
    // The raw byte 0xE9 on its own is not valid UTF-8.
    fs::create_directories(root / "latin1 \xE9t\xE9");
    for (const fs::path& f : {PathFromWide(L"caf\u00e9.mkv"), PathFromWide(L"\u00c9t\u00e9 \u00e0 la plage #1.mp4"),
                              PathFromWide(L"sous-dossier \u00e9/\u590f.mp4"), fs::path("caf\xE9 latin1.mkv"),
                              fs::path("latin1 \xE9t\xE9/inside.mkv")})
        std::ofstream(root / f) << "x";
    // A stray byte comes back as U+DC00 plus the byte, so 0xE9 becomes U+DCE9. The names still
    // sort ignoring case, which places É after "s".
    EXPECT_EQ(Walk(root, L"*.*", true, false),
              (Names{L"caf\u00e9.mkv", L"caf\xDCE9 latin1.mkv", L"latin1 \xDCE9t\xDCE9/inside.mkv",
                     L"sous-dossier \u00e9/\u590f.mp4", L"\u00c9t\u00e9 \u00e0 la plage #1.mp4"}));
    EXPECT_EQ(Walk(root, L"*.*", false, true), (Names{L"latin1 \xDCE9t\xDCE9", L"sous-dossier \u00e9"}));
    // Every path given back names a file that is there.
    CFolderFilesManager walker;
    // Full paths this time, to check that converting them back names real files.
    ASSERT_TRUE(walker.Init(WideFromPath(root).c_str(), L"*.*", nullptr, true, false));
    wchar_t buffer[512];
    while (walker.GetNext(buffer, 512)) {
        std::error_code ec;
        // The error_code overload reports a missing file as false instead of throwing.
        EXPECT_TRUE(fs::is_regular_file(PathFromWide(buffer), ec)) << PathFromWide(buffer);
    }
}
