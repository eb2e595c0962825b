// Source lists: removal keeps entries until both the list and the preview
// player's frame grabber have let go (run under AddressSanitizer, which
// catches a second delete, a use after delete or a leak), the list edits, and
// adding files from the shell's chooser with the remembered folder.
#include "FakeEngine.h"
#include "model/source/Files.h"
#include "platform/Settings.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <thread>

using fakes::CFakeSource;

namespace {

// Returns the entries' file names in list order, so whole lists can be compared at once.
std::vector<std::wstring> Names(CFiles& list)
{
    std::vector<std::wstring> out;
    for (uint32_t i = 0; i < list.GetCount(); ++i) out.push_back(list.GetAt(i)->m_fileName);
    return out;
}

// The entry holds one reference to its source, so the source's count tells
// whether the entry still exists without touching it.
struct Watched {
    // MakeSource's own reference is the 1 each test ends with; an entry holding the source adds
    // one, giving 2.
    ComPtr<CFakeSource> source = fakes::MakeSource();
    ULONG Count() const { return source->RefCount(); }
};

// These are the four ways an entry leaves a list; each runs with and without a grabber reference.
enum class Removal { ByIndex, All, ByPath, Purge };
struct RemovalCase {
    const char* name;
    Removal how;
    bool grabberHolds;
};
// Lets gtest print a case by its name in failure messages.
void PrintTo(const RemovalCase& c, std::ostream* os) { *os << c.name; }

class RemovalTable : public ::testing::TestWithParam<RemovalCase> {};

TEST_P(RemovalTable, EntryIsDeletedOnceAfterListAndGrabberLetGo)
{
    const RemovalCase& c = GetParam();
    Watched watched;
    CKMFile* entry = nullptr;
    {
        CFiles list;
        list.AddFile(L"/m/0.mp4");
        entry = list.AddFile(L"/m/1.mp4");
        list.AddFile(L"/m/2.mp4");
        entry->SetSource(static_cast<IEngineNode*>(watched.source.Get()));
        // The count is 2: the Watched pointer plus the entry's reference, since the other two
        // entries have no source.
        ASSERT_EQ(watched.Count(), 2u);
        // Simulates the frame grabber holding the entry, which must then outlive the list.
        if (c.grabberHolds) entry->GrabAddRef();

        switch (c.how) {
        case Removal::ByIndex: list.RemoveFiles(1); break;
        case Removal::All: list.RemoveFiles(-1); break;
        case Removal::ByPath: list.RemoveByPath(L"/m/1.mp4"); break;
        case Removal::Purge:
            list.ClearMarks();
            // Entries 0 and 2 are marked to keep, so only entry 1 is purged.
            list.GetAt(0)->m_keepMark = 1;
            list.GetAt(2)->m_keepMark = 1;
            list.PurgeUnmarked();
            break;
        }
        if (c.how == Removal::All)
            EXPECT_EQ(list.GetCount(), 0u);
        else
            EXPECT_EQ(Names(list), (std::vector<std::wstring>{L"/m/0.mp4", L"/m/2.mp4"}));
        // Purge without a grabber is skipped: only there may the entry already be deleted, so it
        // must not be touched.
        if (c.how != Removal::Purge || c.grabberHolds) {
            // Still there: the list (or the grabber) keeps it, marked removed.
            EXPECT_EQ(watched.Count(), 2u);
            EXPECT_TRUE(entry->IsRemoved());
        }
    }
    // After the list is destroyed, a grabbed entry survives with its source reference, no longer
    // alive but still marked removed. The last GrabRelease then deletes it.
    if (c.grabberHolds) {
        EXPECT_EQ(watched.Count(), 2u);
        EXPECT_FALSE(entry->IsAlive());
        EXPECT_TRUE(entry->IsRemoved());
        EXPECT_EQ(entry->GetGrabRef(), 1);
        entry->GrabRelease();
    }
    // The count is back to 1: the entry is gone and has released its source, whichever path
    // deleted it.
    EXPECT_EQ(watched.Count(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Table, RemovalTable,
                         ::testing::Values(RemovalCase{"ByIndex", Removal::ByIndex, false},
                                           RemovalCase{"ByIndexWhileGrabbed", Removal::ByIndex, true},
                                           RemovalCase{"All", Removal::All, false},
                                           RemovalCase{"AllWhileGrabbed", Removal::All, true},
                                           RemovalCase{"ByPath", Removal::ByPath, false},
                                           RemovalCase{"ByPathWhileGrabbed", Removal::ByPath, true},
                                           RemovalCase{"Purge", Removal::Purge, false},
                                           RemovalCase{"PurgeWhileGrabbed", Removal::Purge, true}),
                         [](const ::testing::TestParamInfo<RemovalCase>& info) { return std::string(info.param.name); });

TEST(FilesGrabber, GrabberThreadLetsGoAfterTheListIsGone)
{
    Watched watched;
    auto list = std::make_unique<CFiles>();
    CKMFile* entry = list->AddFile(L"/m/a.mp4");
    entry->SetSource(static_cast<IEngineNode*>(watched.source.Get()));
    entry->GrabAddRef();  // a grab request is queued on the user interface thread

    CEvent listGone;
    bool sawRemoved = false;
    // The worker runs only after the list is destroyed, so the grab completes late.
    std::thread grabber([&] {
        listGone.Wait();
        sawRemoved = entry->IsRemoved();  // the worker drops the request
        entry->GrabRelease();             // and empties its request list
    });
    list->RemoveFiles(0);
    // The list goes first; the entry must survive on the grab reference alone.
    list.reset();
    listGone.Set();
    grabber.join();
    EXPECT_TRUE(sawRemoved);
    // The count dropping to 1 shows that GrabRelease on the worker thread deleted the entry.
    EXPECT_EQ(watched.Count(), 1u);
}

TEST(FilesGrabber, AnEntryInTwoListsOutlivesTheFirst)
{
    Watched watched;
    CKMFile* entry = nullptr;
    {
        CFiles second;
        {
            CFiles first;
            entry = first.AddFile(L"/m/a.mp4");
            entry->SetSource(static_cast<IEngineNode*>(watched.source.Get()));
            // AddChild shares the entry rather than copying it, so the entry gains a second
            // holder.
            second.AddChild(entry);
            second.AddChild(entry);  // the same pointer only once
            EXPECT_EQ(second.GetCount(), 1u);
        }
        // The first list is gone, but the entry, kept by the second list, still holds its source.
        EXPECT_EQ(watched.Count(), 2u);
        EXPECT_EQ(second.GetAt(0), entry);
    }
    // The entry is deleted only when both lists are gone.
    EXPECT_EQ(watched.Count(), 1u);
}

// However an entry left the list, it can be added again, and only once.
TEST(FilesEdits, AnEntryTakenOutByAnyRouteIsAddedAgainOnce)
{
    // Each route takes entry b out of a two-entry list.
    const struct {
        const char* route;
        std::function<void(CFiles&)> takeOut;
    } routes[] = {
        {"by index", [](CFiles& list) { list.RemoveFiles(1); }},
        {"all", [](CFiles& list) { list.RemoveFiles(-1); }},
        {"by path", [](CFiles& list) { list.RemoveByPath(L"/m/b.mp4"); }},
        {"unmarked", [](CFiles& list) {
             list.ClearMarks();
             list.GetAt(0)->m_keepMark = 1;
             list.PurgeUnmarked();
         }},
        {"without a path", [](CFiles& list) {
             // Clearing the name makes the entry incomplete, which is what DropIncompleteItems
             // removes.
             list.GetAt(1)->m_fileName.clear();
             list.DropIncompleteItems();
         }},
    };
    for (const auto& r : routes) {
        SCOPED_TRACE(r.route);
        // owner keeps the entry alive through every route, so re-adding it stays valid even after
        // RemoveFiles(-1).
        CFiles owner;
        CKMFile* entry = owner.AddFile(L"/m/b.mp4");
        CFiles list;
        list.AddFile(L"/m/a.mp4");
        list.AddChild(entry);
        r.takeOut(list);
        // left depends on the route: "all" leaves 0, and every other route leaves entry a, so 1.
        const uint32_t left = list.GetCount();
        // Added twice but counted once: re-adding must work after removal and still refuse a
        // duplicate pointer.
        list.AddChild(entry);
        list.AddChild(entry);
        EXPECT_EQ(left + 1, list.GetCount());
        EXPECT_EQ(entry, list.GetAt(list.GetCount() - 1));
    }
}

TEST(FilesEdits, RemoveByPathTakesOnlyTheFirstAndDuplicatesAreAllowed)
{
    CFiles list;
    list.AddFile(L"/m/a.mp4");
    // Duplicate paths are accepted, giving a, b, a.
    list.AddFiles({L"/m/b.mp4", L"/m/a.mp4"});
    EXPECT_EQ(list.GetCount(), 3u);
    // Only the first /m/a.mp4 goes, so the later duplicate stays.
    list.RemoveByPath(L"/m/a.mp4");
    EXPECT_EQ(Names(list), (std::vector<std::wstring>{L"/m/b.mp4", L"/m/a.mp4"}));
    list.RemoveByPath(L"/m/A.mp4");  // exact, case-sensitive
    EXPECT_EQ(list.GetCount(), 2u);
    list.RemoveFiles(7);  // past the end: nothing
    EXPECT_EQ(list.GetCount(), 2u);
    // GetAt past the end returns null rather than failing.
    EXPECT_EQ(list.GetAt(2), nullptr);
}

TEST(FilesEdits, FindsByNameAndChapterAndReleasesOtherGraphs)
{
    Watched a, b;
    CFiles list;
    CKMFile* first = list.AddFile(L"/m/film.mkv");
    // The copy shares the path, so only the chapter id tells the two apart for FindByName.
    CKMFile* second = list.AddCopyOf(first);
    second->m_chapterId = 1;
    first->SetSource(static_cast<IEngineNode*>(a.source.Get()));
    second->SetSource(static_cast<IEngineNode*>(b.source.Get()));
    EXPECT_EQ(list.FindByName(L"/m/film.mkv", 1), second);
    EXPECT_EQ(list.FindByName(L"/m/film.mkv", 2), nullptr);
    // Every other entry's source gets ReleaseGraph once; the kept entry's source is not touched.
    list.ReleaseOtherSources(second);
    EXPECT_EQ(a.source->releaseGraphCalls.load(), 1);
    EXPECT_EQ(b.source->releaseGraphCalls.load(), 0);
}

// A disc split into titles keeps its place in the batch: each title's entry
// follows the disc's entries, not the end of the list.
TEST(FilesEdits, ATitlesCopyFollowsItsFilesEntries)
{
    CFiles list;
    list.AddFile(L"/m/a.mp4");
    CKMFile* disc = list.AddFile(L"/m/disc.iso");
    list.AddFile(L"/m/b.mp4");
    // Each copy is placed after the last entry with the disc's path, not at the end, so the second
    // copy follows the first.
    CKMFile* second = list.AddCopyOf(disc);
    CKMFile* third = list.AddCopyOf(disc);
    EXPECT_EQ(Names(list), (std::vector<std::wstring>{L"/m/a.mp4", L"/m/disc.iso", L"/m/disc.iso", L"/m/disc.iso",
                                                      L"/m/b.mp4"}));
    EXPECT_EQ(list.GetAt(2), second);
    EXPECT_EQ(list.GetAt(3), third);
}

class FilesDialog : public ::testing::Test {
protected:
    // Clears the remembered folder so the first chooser call gets no initial folder.
    void SetUp() override { CSettingsStore::Instance().SetString(L"Settings", L"InitDir", L""); }
    fakes::CFakeBrowser browser;
};

TEST_F(FilesDialog, FirstChosenFileSetsTheInitialFolder)
{
    CFiles list;
    browser.answer = {L"/home/u/clips/a.mp4", L"/home/u/other/b.mkv"};
    // Files are added in the chooser's order, and the first file's folder is stored as InitDir.
    EXPECT_EQ(list.AddFilesFromDialog(), S_OK);
    EXPECT_EQ(browser.seenFolder, L"<null>");
    EXPECT_TRUE(browser.seenMustExist);
    EXPECT_EQ(browser.seenFilter, CFiles::DialogFilter());
    EXPECT_EQ(Names(list), browser.answer);
    EXPECT_EQ(CSettingsStore::Instance().GetString(L"Settings", L"InitDir", L"?"), L"/home/u/clips");

    browser.answer = {};
    EXPECT_EQ(list.AddFilesFromDialog(), S_FALSE);  // cancelled
    // The folder stored by the previous call is now passed to the chooser.
    EXPECT_EQ(browser.seenFolder, L"/home/u/clips");
    EXPECT_EQ(list.GetCount(), 2u);
    // A cancelled choice leaves the stored folder unchanged.
    EXPECT_EQ(CSettingsStore::Instance().GetString(L"Settings", L"InitDir", L"?"), L"/home/u/clips");
}

TEST(FilesDialogFilter, PairsEndWithTwoBars)
{
    const std::wstring& filter = CFiles::DialogFilter();
    // rfind at position 0 is a starts-with test.
    EXPECT_EQ(filter.rfind(L"All supported formats|*.avi;*.wav;", 0), 0u);
    // 20 is the length of the final entry plus the closing bar.
    EXPECT_EQ(filter.substr(filter.size() - 20), L"All files(*.*)|*.*||");
    // There are 31 name and pattern pairs with two bars each, plus the closing bar: 63 bars.
    EXPECT_EQ(std::count(filter.begin(), filter.end(), L'|'), 31 * 2 + 1);
}

// The chooser's entries as (name, patterns); "All supported formats" first.
std::vector<std::pair<std::wstring, std::vector<std::wstring>>> FilterEntries()
{
    // Splits on '|'; the closing "||" yields an empty part, which ends the pairing below.
    std::vector<std::wstring> parts;
    std::wstring part;
    for (wchar_t c : CFiles::DialogFilter()) {
        if (c != L'|') {
            part += c;
            continue;
        }
        parts.push_back(part);
        part.clear();
    }
    std::vector<std::pair<std::wstring, std::vector<std::wstring>>> entries;
    // Pairs part i (a name) with part i+1 (its patterns) and stops at the empty name.
    for (size_t i = 0; i + 1 < parts.size() && !parts[i].empty(); i += 2) {
        std::vector<std::wstring> patterns;
        std::wstring p;
        // The appended ';' flushes the last pattern; empty pieces from doubled or trailing
        // semicolons are skipped.
        for (wchar_t c : parts[i + 1] + L";") {
            if (c != L';') {
                p += c;
            } else if (!p.empty()) {
                patterns.push_back(p);
                p.clear();
            }
        }
        entries.emplace_back(parts[i], patterns);
    }
    return entries;
}

// A file the program converts can be chosen with the default filter, and
// under an entry of its own kind: every format the engine reads through
// FFmpeg that people keep in such files.
TEST(FilesDialogFilter, AllSupportedFormatsHoldsEveryExtensionTheEngineReads)
{
    const auto entries = FilterEntries();
    ASSERT_GT(entries.size(), 2u);
    ASSERT_EQ(entries.front().first, L"All supported formats");
    const std::vector<std::wstring>& all = entries.front().second;
    auto inAll = [&](const std::wstring& p) { return std::find(all.begin(), all.end(), p) != all.end(); };
    auto inAnEntry = [&](const std::wstring& p) {
        // The range skips "All supported formats" and the final all-files entry, so each extension
        // must also appear under an entry of its own kind.
        return std::any_of(entries.begin() + 1, entries.end() - 1, [&](const auto& e) {
            return std::find(e.second.begin(), e.second.end(), p) != e.second.end();
        });
    };
    const wchar_t* const read[] = {
        // video and its containers
        L"avi", L"mp4", L"m4v", L"mov", L"qt", L"3gp", L"3g2", L"mkv", L"webm", L"flv", L"asf", L"wmv", L"rm",
        L"mpeg", L"mpg", L"m1v", L"m2v", L"ts", L"m2t", L"m2ts", L"mts", L"mod", L"tod", L"vob", L"ifo", L"iso",
        L"h264", L"ogv",
        // audio
        L"wav", L"mp3", L"mp2", L"ogg", L"oga", L"opus", L"flac", L"m4a", L"aac", L"ac3", L"wma", L"mka", L"weba",
        // pictures
        L"jpg", L"jpeg", L"png", L"bmp", L"gif", L"tif", L"tiff", L"webp", L"tga", L"pcx", L"psd", L"pgm", L"ppm",
        L"j2k", L"jp2",
    };
    // Each extension is matched as an exact, case-sensitive "*.ext" pattern.
    for (const wchar_t* ext : read) {
        const std::wstring pattern = std::wstring(L"*.") + ext;
        EXPECT_TRUE(inAll(pattern)) << ext;
        EXPECT_TRUE(inAnEntry(pattern)) << ext;
    }
    // Each entry's patterns are in the default filter too.
    for (auto e = entries.begin() + 1; e != entries.end() - 1; ++e)
        for (const std::wstring& p : e->second) EXPECT_TRUE(inAll(p)) << std::string(e->first.begin(), e->first.end());
}

}  // namespace
