// The folder source on a temporary tree: what a scan lists for each mask,
// recursion and position, that scans are cached until something changes, the
// "[..]" navigation, and exclusions of files and sub-folders.
#include "engine/MsgMng.h"
#include "platform/PathText.h"
#include "model/source/InputFolder.h"
#include "platform/TextConv.h"
#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Records each text message and its flags in two parallel vectors, so texts[i] belongs with
// flags[i]. Notify messages are accepted and dropped.
class CCapturedMessages : public CComObjectBase<IMsgHandler> {
public:
    HRESULT OnTextMessage(const wchar_t* text, DWORD flags) override
    {
        // A null text is stored as an empty string so that texts and flags always stay the same
        // length.
        texts.emplace_back(text ? text : L"");
        this->flags.push_back(flags);
        return S_OK;
    }
    HRESULT OnNotifyMessage(DWORD, DWORD, DWORD) override { return S_OK; }
    std::vector<std::wstring> texts;
    std::vector<DWORD> flags;
};

class FolderTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = fs::path(std::getenv("KM_TEST_DIR")) / ("tree-" + std::to_string(counter++));
        fs::create_directories(root / "sub1" / "deep");
        fs::create_directories(root / "sub2");
        for (const char* f : {"a.mp4", "b.AVI", "c.txt", "sub1/d.mp4", "sub1/deep/e.mp4"}) Touch(f);
        // The link exists only so the scan table can show that it is never listed as a sub-folder.
        fs::create_directory_symlink(root / "sub1", root / "link");
        // The folder is set only after the tree exists, because setting a missing folder reports
        // an error (see MissingFolderIsReportedStoredAndScansEmpty).
        folder.SetFolder(WideFromPath(root));
    }
    void TearDown() override { fs::remove_all(root); }

    // Writes one byte, so every file is non-empty; the parent folder must already exist.
    void Touch(const std::string& rel) { std::ofstream(root / rel) << "x"; }
    std::wstring P(const std::string& rel) const { return WideFromPath((root / rel)); }
    // Keeps the listed order, so the comparisons check order as well as content.
    std::vector<std::wstring> Listed()
    {
        std::vector<std::wstring> out;
        for (uint32_t i = 0; i < folder.m_listed.GetCount(); ++i) out.push_back(folder.m_listed.GetAt(i)->m_fileName);
        return out;
    }
    std::vector<std::wstring> SubFolders()
    {
        std::vector<std::wstring> out;
        // Each sub-folder becomes "name=path"; the path ends in a separator, matching how the
        // expected side is built.
        for (auto& r : folder.m_subFolders) out.push_back(r->name + L"=" + r->path);
        return out;
    }

    // Shared by every FolderTree test in the process, so no two trees share a name.
    static inline int counter = 0;
    fs::path root;
    CInputFolder folder;
};

TEST_F(FolderTree, ScanTable)
{
    struct Case {
        const wchar_t* mask;
        int recursive;
        const wchar_t* into;  // ChangeFolder name from the root, or null
        std::vector<std::string> files;
        std::vector<std::string> subFolders;
    };
    // Recursion lists a folder's sub-folders, not their files: the first row sees sub1 and sub2
    // but neither d.mp4 nor e.mp4. The mask ignores case ("*.avi" takes b.AVI), and ";" separates
    // masks.
    const Case cases[] = {
        {L"*.*", 1, nullptr, {"a.mp4", "b.AVI", "c.txt"}, {"sub1", "sub2"}},
        {L"*.*", 0, nullptr, {"a.mp4", "b.AVI", "c.txt"}, {}},
        {L"*.avi;*.mp4", 0, nullptr, {"a.mp4", "b.AVI"}, {}},
        {L"*.mp4", 1, L"sub1", {"sub1/d.mp4"}, {"sub1/deep"}},
        {L"*.mkv", 1, L"sub2", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mask " << WideToUtf8(c.mask) << " into " << (c.into ? "sub" : "root"));
        // Goes back to the root before each row. An empty name resets the sub-path whatever it
        // was, so the rows do not depend on each other.
        folder.ChangeFolder(nullptr, L"");
        if (c.into) folder.ChangeFolder(nullptr, c.into);
        folder.SetFileMask(c.mask);
        folder.m_recursive = c.recursive;
        folder.ScanFolder();
        std::vector<std::wstring> files, subs;
        for (auto& f : c.files) files.push_back(P(f));
        // For "sub1/deep" this builds "deep=<root>/sub1/deep/".
        for (auto& s : c.subFolders) subs.push_back(WideFromPath(fs::path(s).filename()) + L"=" + P(s) + L"/");
        EXPECT_EQ(Listed(), files);
        EXPECT_EQ(SubFolders(), subs);  // the link to sub1 is never followed
    }
}

// A folder holding a name whose bytes are not UTF-8 (an old Latin-1 disk)
// lists it like any other, by a text that gives back the same bytes.
TEST_F(FolderTree, ANameThatIsNotUtf8IsListedLikeAnyOther)
{
    Touch("caf\xE9 latin1.mkv");
    std::ofstream(root / PathFromWide(L"caf\u00e9.mkv")) << "x";
    folder.SetFileMask(L"*.*");
    folder.m_recursive = 0;
    folder.ScanFolder();
    const std::vector<std::wstring> listed = Listed();
    EXPECT_EQ(listed, (std::vector<std::wstring>{P("a.mp4"), P("b.AVI"), P("c.txt"), WideFromPath(root) + L"/caf\u00e9.mkv",
                                                  WideFromPath(root) + L"/caf\xDCE9 latin1.mkv"}));
    EXPECT_EQ(PathFromWide(listed.back()), root / "caf\xE9 latin1.mkv");
}

TEST_F(FolderTree, RescansOnlyAfterAChange)
{
    // With the fixture's settings, the scan lists the three root files.
    folder.ScanFolder();
    EXPECT_EQ(Listed().size(), 3u);
    Touch("new.mp4");
    folder.ScanFolder();
    // new.mp4 is on disk, but this scan is served from the cache.
    EXPECT_EQ(Listed().size(), 3u);  // cached

    // Changing the mask counts as a change. The rescan sees new.mp4 and drops b.AVI and c.txt.
    folder.SetFileMask(L"*.mp4");
    folder.ScanFolder();
    EXPECT_EQ(Listed(), (std::vector<std::wstring>{P("a.mp4"), P("new.mp4")}));

    Touch("z.mp4");
    // Setting m_dirty forces the rescan that picks up z.mp4, which makes three .mp4 files.
    folder.m_dirty = 1;  // the refresh command
    folder.ScanFolder();
    EXPECT_EQ(Listed().size(), 3u);

    // Entering another folder also counts as a change.
    folder.ChangeFolder(nullptr, L"sub1");
    folder.ScanFolder();
    EXPECT_EQ(Listed(), (std::vector<std::wstring>{P("sub1/d.mp4")}));
}

TEST_F(FolderTree, MissingFolderIsReportedStoredAndScansEmpty)
{
    ComPtr<CCapturedMessages> messages = MakeComObject<CCapturedMessages>();
    // The previous handler is restored before any ASSERT can return early, so a failing check
    // never leaves the capture installed.
    IMsgHandler* previous = __SetMessageHandler(messages.Get());
    folder.SelectFile(P("a.mp4"));
    const std::wstring missing = P("no-such-folder");
    folder.SetFolder(missing);
    __SetMessageHandler(previous);

    // The missing path is stored as given, not rejected.
    EXPECT_EQ(folder.m_folder, missing);
    EXPECT_EQ(folder.m_excluded.GetCount(), 0u);
    ASSERT_EQ(messages->flags.size(), 1u);
    EXPECT_TRUE(messages->flags[0] & MSGF_ERROR);
    // Scanning a missing folder just yields empty lists.
    folder.ScanFolder();
    EXPECT_TRUE(Listed().empty());
    EXPECT_TRUE(SubFolders().empty());
}

TEST(FolderNavigation, ChangeFolderTable)
{
    struct Case {
        const wchar_t* start;
        const wchar_t* name;
        const wchar_t* after;
        const wchar_t* reported;
    };
    // "[..]" drops the last part of m_subPath and reports that part through the pointer; at the
    // root the sub-path stays empty and the report is an empty text. Any other name is appended
    // after "/" and leaves the report alone. An empty name goes back to the root.
    const Case cases[] = {
        {L"a/b", L"[..]", L"a", L"b"},
        {L"a", L"[..]", L"", L"a"},
        {L"", L"[..]", L"", L""},
        {L"", L"x", L"x", L"-"},
        {L"a", L"x", L"a/x", L"-"},
        {L"a/b", L"", L"", L"-"},
    };
    for (const Case& c : cases) {
        CInputFolder folder;
        folder.m_subPath = c.start;
        // The "-" marker shows whether ChangeFolder wrote to the report at all.
        std::wstring reported = L"-";
        folder.ChangeFolder(&reported, c.name);
        EXPECT_EQ(folder.m_subPath, c.after) << "from " << WideToUtf8(c.start);
        EXPECT_EQ(reported, c.reported);
    }
}

TEST(FolderExclusion, SubFolderPathsAndIdempotentExclusion)
{
    CInputFolder folder;
    folder.m_folder = L"/v";
    folder.m_subPath = L"a";
    // Calling it twice still leaves one entry. The sub-folder resolves to "/v/a/x/" with a
    // trailing separator, so the same path without it gets 1 from IsNotSelected.
    folder.SelectSubFolder(L"x");
    folder.SelectSubFolder(L"x");
    EXPECT_EQ(folder.m_excluded.GetCount(), 1u);
    EXPECT_EQ(folder.IsNotSelected(L"/v/a/x/"), 0);
    EXPECT_EQ(folder.IsNotSelected(L"/v/a/x"), 1);
    folder.UnselectSubFolder(L"x");
    EXPECT_EQ(folder.IsNotSelected(L"/v/a/x/"), 1);

    folder.SelectFile(L"/v/a/f.mp4");
    folder.SelectFile(L"/v/a/f.mp4");
    folder.UnselectFile(L"/v/a/f.mp4");  // one inclusion undoes any number of exclusions
    EXPECT_EQ(folder.IsNotSelected(L"/v/a/f.mp4"), 1);

    folder.m_folder = L"/v/";  // a root given with its separator is not doubled
    folder.m_subPath.clear();
    // "/v/" plus "x" gives "/v/x/", not "/v//x/".
    EXPECT_EQ(folder.SubFolderPath(L"x"), L"/v/x/");
}

TEST(FolderParams, RegisteredOnTheProjectNodeInOrder)
{
    CConfigMng node;
    CInputFolder folder;
    folder.RegisterParams(&node);
    // The four parameters appear in this order and under these exact names. The lines that follow
    // fix the values a fresh folder holds after RegisterParams: mask "*.*", with recursion and
    // hierarchy on.
    ASSERT_EQ(node.Params().size(), 4u);
    EXPECT_EQ(node.Params()[0].name, L"folder");
    EXPECT_EQ(node.Params()[1].name, L"recursive");
    EXPECT_EQ(node.Params()[2].name, L"keep_heirarchy");
    EXPECT_EQ(node.Params()[3].name, L"file_mask");
    EXPECT_EQ(folder.m_fileMask, L"*.*");
    EXPECT_EQ(folder.m_recursive, 1);
    EXPECT_EQ(folder.m_keepHierarchy, 1);
}

}  // namespace
