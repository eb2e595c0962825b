// The document: the current source entry, which operations mark the project
// modified, and ".km" files that are damaged, cut off or cannot be written.
#include "ShellTestSupport.h"
#include "fixtures/MediaFixtures.h"
#include "model/source/SourceShell.h"
#include "platform/TextConv.h"
#include "document/KestrelMediaDoc.h"
#include "document/ShellStrings.h"
#include <gtest/gtest.h>
#include <fstream>
#include <iterator>
#include <optional>
#include <csignal>
#include <sys/fsuid.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace shelltest;
namespace fs = std::filesystem;

namespace {

// Records each call the document makes on its player as a short word, in call order, so a step can
// compare the whole sequence; tests clear it before the call they check.
struct FakePlayer : IDocPlayer {
    void CloseGraph() override { calls.push_back("close"); }
    void Detach() override { calls.push_back("detach"); }
    std::vector<std::string> calls;
};

// Each dialog is answered from a preset field, so a test sets answer, stopRun or savePath before
// the call that asks; errors and warnings are kept for counting and text checks. The default
// answer is Cancel.
struct FakeUi : IDocumentUi {
    void ShowError(const std::wstring& text) override { errors.push_back(text); }
    void ShowWarning(const std::wstring& text) override { warnings.push_back(text); }
    Answer AskSaveChanges(const std::wstring&) override { return answer; }
    bool AskStopRun(const std::wstring&) override { return stopRun; }
    std::wstring AskSavePath(const std::wstring&) override { return savePath; }
    std::vector<std::wstring> errors, warnings;
    Answer answer = Answer::Cancel;
    bool stopRun = false;
    std::wstring savePath;
};

// A missing or unreadable file yields an empty vector, because the stream fails at once.
std::vector<uint8_t> ReadAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Truncates and writes exactly these bytes; used to plant damaged or cut-off project files.
void WriteAll(const fs::path& p, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Converts through the path's narrow form to the wide text the document's methods take.
std::wstring W(const fs::path& p)
{
    return Utf8ToWide(p.string());
}

// Each test gets a fresh document wired to the fake player and dialogs, a listener, and a folder
// named after the test.
class Doc : public ::testing::Test {
protected:
    // The document receives the addresses of player and ui; both are declared before doc, so they
    // are built before it and destroyed after it.
    Doc() : doc(nullptr, &player, &ui)
    {
        dir = TestFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The project is created before the listener is added, and the player log is cleared, so
        // no test sees events from this setup.
        doc.OnNewDocument();
        doc.AddListener(&listener);
        player.calls.clear();
    }

    // Declared first, so it is destroyed last, after the document.
    ResourceScope resources;
    FakePlayer player;
    FakeUi ui;
    CKestrelMediaDoc doc;
    RecordingListener listener;
    fs::path dir;
};

TEST_F(Doc, SetCurrentFileClosesAndBroadcastsOnlyOnAChange)
{
    // The text file carries a media extension but holds no media, so making it current fails.
    fs::path clip = fixtures::WriteClip(dir / "a.mp4");
    fs::path text = fixtures::WriteTextFile(dir / "notes.mp4");
    CKMFile* a = doc.GetProject()->InputFiles().AddFile(W(clip));
    CKMFile* broken = doc.GetProject()->InputFiles().AddFile(W(text));
    a->m_resumePosition = 12345;

    // Steps run in order, each from the state the previous one left. For example, "the same entry"
    // repeats a, so the player gets no call and the listener hears nothing; "back to none" closes
    // the failed entry and then detaches.
    struct Step {
        const char* what;
        CKMFile* item;
        bool ok;
        std::vector<std::string> playerCalls;
        std::vector<std::wstring> heard;
    } steps[] = {
        {"none while none", nullptr, true, {"detach"}, {L"clear"}},
        {"a new entry", a, true, {"close"}, {L"current"}},
        {"the same entry", a, true, {}, {}},
        {"an entry that cannot open", broken, false, {"close"}, {}},
        {"back to none", nullptr, true, {"close", "detach"}, {L"clear"}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // Only this step's player calls are compared.
        player.calls.clear();
        HRESULT hr = doc.SetCurrentFile(s.item);
        EXPECT_EQ(SUCCEEDED(hr), s.ok);
        EXPECT_EQ(player.calls, s.playerCalls);
        std::vector<std::wstring> heard;
        for (const std::wstring& e : listener.Take())
            if (e.rfind(L"msg|", 0) != 0) heard.push_back(e);  // the probe's own error lines aside
        EXPECT_EQ(heard, s.heard);
        EXPECT_EQ(doc.GetCurrentFile(), s.item);  // a failed entry stays current
    }
    // The resume position stored on a before the steps has become its current position.
    EXPECT_EQ(a->m_currentPosition, 12345);
    // The entry is still owned by the project's input list after being made current and dropped.
    EXPECT_EQ(a->m_owner, &doc.GetProject()->InputFiles());
}

TEST_F(Doc, SourceOperationsMarkModifiedAsTheyShould)
{
    shelltest::ScriptedFileBrowser browser;
    CKMFile* item = doc.GetProject()->InputFiles().AddFile(L"/m/a.mp4");

    // Each operation runs from an unmodified state; marks says whether it must set the modified
    // flag. Navigating (ChangeFolder), refreshing and loading DVD titles leave it clear.
    struct Op {
        const char* name;
        std::function<void()> run;
        bool marks;
    } ops[] = {
        {"AddFilesFromDialog cancelled", [&] { browser.chosen.clear(); EXPECT_EQ(doc.AddFilesFromDialog(), 0); }, false},
        {"AddFilesFromDialog", [&] { browser.chosen = {L"/m/b.mp4"}; EXPECT_EQ(doc.AddFilesFromDialog(), 1); }, true},
        {"RemoveFile", [&] { doc.RemoveFile(1); }, true},
        {"SetFolder", [&] { doc.SetFolder(W(dir)); }, true},
        {"ChangeFolder", [&] { doc.ChangeFolder(L"[..]"); }, false},
        {"ToggleRecursive", [&] { doc.ToggleRecursive(); }, true},
        {"SetFileMask", [&] { doc.SetFileMask(L"*.mp4"); }, true},
        {"SelectFile", [&] { doc.SelectFile(item); }, true},
        {"UnselectFile", [&] { doc.UnselectFile(item); }, true},
        {"SelectSubFolder", [&] { doc.SelectSubFolder(L"x"); }, true},
        {"UnselectSubFolder", [&] { doc.UnselectSubFolder(L"x"); }, true},
        {"RefreshFolder", [&] { doc.RefreshFolder(); }, false},
        {"SetDVDPath", [&] { doc.SetDVDPath(W(dir / "dvd")); }, true},
        {"LoadDVDTitles", [&] { doc.LoadDVDTitles(W(dir / "dvd")); }, false},
        {"RefreshDVDTitles", [&] { doc.RefreshDVDTitles(); }, false},
        {"SelectTitle", [&] { doc.SelectTitle(item); }, true},
        {"UnselectTitle", [&] { doc.UnselectTitle(item); }, true},
        {"RemoveAllFiles", [&] { doc.RemoveAllFiles(); }, true},
    };
    for (const Op& op : ops) {
        SCOPED_TRACE(op.name);
        // Resetting the flag first stops one operation's mark from carrying into the next check.
        doc.SetModifiedFlag(false);
        op.run();
        EXPECT_EQ(doc.IsModified(), op.marks);
    }
    // The last operation empties the list, including the file added by the dialog step.
    EXPECT_EQ(doc.GetProject()->InputFiles().GetCount(), 0u);
}

TEST_F(Doc, SavedProjectOpensAgain)
{
    doc.GetProject()->InputFiles().AddFile(L"/m/a.mp4");
    doc.GetProject()->m_sourceType = CParametersTransfer::kSourceFolder;
    doc.SetModifiedFlag();
    fs::path file = dir / "p.km";
    ASSERT_TRUE(doc.OnSaveDocument(W(file)));
    EXPECT_FALSE(doc.IsModified());
    // The title is the file name without its folder.
    EXPECT_EQ(doc.GetTitle(), L"p.km");

    ASSERT_TRUE(doc.OnNewDocument());
    // A new document has no path until it is saved or opened.
    EXPECT_TRUE(doc.GetPathName().empty());
    ASSERT_TRUE(doc.OnOpenDocument(W(file)));
    EXPECT_EQ(doc.GetPathName(), W(file));
    EXPECT_EQ(doc.GetProject()->m_sourceType, CParametersTransfer::kSourceFolder);
    EXPECT_EQ(doc.GetProject()->InputFiles().GetCount(), 1u);
    EXPECT_TRUE(ui.errors.empty());
    EXPECT_TRUE(ui.warnings.empty());
}

TEST_F(Doc, FileThatIsNoProjectLeavesTheOpenProjectAsItWas)
{
    fs::path good = dir / "old.km";
    doc.GetProject()->InputFiles().AddFile(L"/m/a.mp4");
    ASSERT_TRUE(doc.OnSaveDocument(W(good)));
    std::vector<uint8_t> bytes = ReadAll(good);

    // Only the first byte changes, so everything but the file's leading marker is valid.
    std::vector<uint8_t> wrongMagic = bytes;
    wrongMagic[0] = 'X';
    WriteAll(dir / "magic.km", wrongMagic);
    // Keeps only the first 40 bytes.
    WriteAll(dir / "short.km", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 40));
    WriteAll(dir / "empty.km", {});

    for (const char* name : {"magic.km", "short.km", "empty.km", "missing.km"}) {
        SCOPED_TRACE(name);
        // Reopening the good file first makes each case start from the same loaded, unmodified
        // project.
        ASSERT_TRUE(doc.OnOpenDocument(W(good)));
        ui.errors.clear();
        // Discards the events of that reopen.
        listener.Take();
        EXPECT_FALSE(doc.OnOpenDocument(W(dir / name)));
        ASSERT_EQ(ui.errors.size(), 1u);
        // The single error names the file that failed.
        EXPECT_NE(ui.errors[0].find(W(dir / name)), std::wstring::npos);
        // The open project stays as it was, under its own name.
        EXPECT_EQ(doc.GetPathName(), W(good));
        EXPECT_EQ(doc.GetProject()->InputFiles().GetCount(), 1u);
        EXPECT_FALSE(doc.IsModified());
        EXPECT_EQ(doc.GetCurrentFile(), nullptr);
    }
    EXPECT_EQ(ReadAll(good), bytes);  // a failed open writes nothing
}

TEST_F(Doc, ANewProjectStartsOnAFormatThatConvertsAndALoadedOneKeepsWhatItStored)
{
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_NE(doc.GetProject()->GetVideoOutput()->file_format, 0);
    EXPECT_NE(doc.GetProject()->GetAudioOutput()->file_format, 0);
    EXPECT_NE(doc.GetProject()->GetImageOutput()->file_format, 0);
    // A project stored without a format (an older file) keeps none.
    doc.GetProject()->GetVideoOutput()->file_format = 0;
    const fs::path file = dir / "no-format.km";
    ASSERT_TRUE(doc.OnSaveDocument(W(file)));
    ASSERT_TRUE(doc.OnNewDocument());
    ASSERT_TRUE(doc.OnOpenDocument(W(file)));
    // The zero format is stored and loaded as is, not replaced by a default.
    EXPECT_EQ(doc.GetProject()->GetVideoOutput()->file_format, 0);
}

TEST_F(Doc, EverySaveIsToldToTheSavedListener)
{
    std::vector<std::wstring> saved;
    // Collects the path of each save in order.
    doc.SetSavedListener([&](const std::wstring& path) { saved.push_back(path); });
    const fs::path file = dir / "told.km";
    ASSERT_TRUE(doc.OnSaveDocument(W(file)));
    // The "save changes?" prompt saves through the same road.
    doc.SetModifiedFlag();
    ui.answer = IDocumentUi::Answer::Yes;
    // The document already has a path, and savePath is empty, so Yes saves to that path without
    // asking for one.
    ASSERT_TRUE(doc.SaveModified());
    EXPECT_FALSE(doc.OnSaveDocument(W(dir / "no-such-folder" / "x.km")));  // a failed save is not told
    // Two entries, both the same path: one from the direct save and one from the prompt.
    EXPECT_EQ(saved, (std::vector<std::wstring>{W(file), W(file)}));
}

TEST_F(Doc, CutOffFileLoadsWhatIsIntactAndSaysSo)
{
    // Three entries make the file list long enough that a cut can fall inside it.
    for (int i = 0; i < 3; ++i) doc.GetProject()->InputFiles().AddFile(L"/m/clip" + std::to_wstring(i) + L".mp4");
    doc.GetProject()->m_sourceType = CParametersTransfer::kSourceDVD;
    fs::path file = dir / "cut.km";
    ASSERT_TRUE(doc.OnSaveDocument(W(file)));
    std::vector<uint8_t> bytes = ReadAll(file);
    // Cut inside the file list, which follows the project's own settings.
    bytes.resize(bytes.size() - bytes.size() / 3);
    WriteAll(file, bytes);

    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_TRUE(doc.OnOpenDocument(W(file)));
    EXPECT_TRUE(ui.errors.empty());
    // A cut-off file opens with exactly one warning naming it and no error. The settings before
    // the cut survive, and fewer than three entries load.
    ASSERT_EQ(ui.warnings.size(), 1u);
    EXPECT_NE(ui.warnings[0].find(W(file)), std::wstring::npos);
    EXPECT_EQ(doc.GetProject()->m_sourceType, CParametersTransfer::kSourceDVD);
    EXPECT_LT(doc.GetProject()->InputFiles().GetCount(), 3u);
}

TEST_F(Doc, FailedSaveKeepsTheOldFileAndTheModifiedFlag)
{
    fs::path file = dir / "keep.km";
    ASSERT_TRUE(doc.OnSaveDocument(W(file)));
    std::vector<uint8_t> before = ReadAll(file);
    doc.GetProject()->InputFiles().AddFile(L"/m/new.mp4");
    doc.SetModifiedFlag();

    // A full disk (a file size limit stands in): the new project is longer
    // than the old one, so its writing fails part way.
    rlimit saved{};
    // Keeps the current limit so it can be restored.
    getrlimit(RLIMIT_FSIZE, &saved);
    // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the
    // process.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Caps file size at the old file's size, which the longer new project exceeds.
    small.rlim_cur = before.size();
    setrlimit(RLIMIT_FSIZE, &small);
    const bool savedOk = doc.OnSaveDocument(W(file));
    // The limit and handler are restored before any check, so a failing check cannot leave them in
    // place.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(savedOk);
    ASSERT_EQ(ui.errors.size(), 1u);
    // The old file's bytes are unchanged after the failed write.
    EXPECT_EQ(ReadAll(file), before);
    EXPECT_TRUE(doc.IsModified());
    // A failed save keeps the document's path.
    EXPECT_EQ(doc.GetPathName(), W(file));
}

// While it lives, this thread reaches files as a user without privileges:
// folder permissions bind root too (the file-system user id is per thread, and
// root's override of permissions goes with it).
class AsUnprivilegedUser {
public:
    // setfsuid with -1 changes nothing but returns the current file-system id, which is stored
    // before switching.
    AsUnprivilegedUser() : m_was(::setfsuid(static_cast<uid_t>(-1))) { ::setfsuid(kNobody); }
    ~AsUnprivilegedUser() { ::setfsuid(m_was); }
    AsUnprivilegedUser(const AsUnprivilegedUser&) = delete;
    AsUnprivilegedUser& operator=(const AsUnprivilegedUser&) = delete;
    // Uses the same query to read the current id and compares it with the id set.
    bool Active() const { return ::setfsuid(static_cast<uid_t>(-1)) == static_cast<int>(kNobody); }

private:
    static constexpr uid_t kNobody = 65534;
    uid_t m_was;
};

TEST_F(Doc, SaveIntoReadOnlyFolderKeepsTheOldFile)
{
    fs::path ro = dir / "ro";
    fs::create_directory(ro);
    fs::path file = ro / "p.km";
    ASSERT_TRUE(doc.OnSaveDocument(W(file)));
    std::vector<uint8_t> before = ReadAll(file);
    doc.GetProject()->InputFiles().AddFile(L"/m/new.mp4");
    // Anyone may enter the folder and read the file; nobody may write there.
    fs::permissions(ro, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                            fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    // The file itself stays writable by its owner, so only the folder's permissions can stop the
    // save.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                              fs::perms::others_read);
    {
        // Only root needs the switch, since root otherwise bypasses the folder's permissions; the
        // scope ends before permissions are restored.
        std::optional<AsUnprivilegedUser> other;
        if (::geteuid() == 0) {
            other.emplace();
            ASSERT_TRUE(other->Active());
        }
        EXPECT_FALSE(doc.OnSaveDocument(W(file)));
    }
    // Write access comes back so the folder can be cleaned up later.
    fs::permissions(ro, fs::perms::owner_all);
    EXPECT_EQ(ReadAll(file), before);
    // The failed save shows exactly one error.
    EXPECT_EQ(ui.errors.size(), 1u);
}

TEST_F(Doc, SaveModifiedAsksAndSavesOrKeeps)
{
    // The document is unmodified after setup, so it reports success without asking.
    EXPECT_TRUE(doc.SaveModified());  // nothing changed: no question
    doc.SetModifiedFlag();
    ui.answer = IDocumentUi::Answer::Cancel;
    EXPECT_FALSE(doc.SaveModified());
    ui.answer = IDocumentUi::Answer::No;
    EXPECT_TRUE(doc.SaveModified());
    ui.answer = IDocumentUi::Answer::Yes;
    // An empty save path means the save dialog was cancelled.
    ui.savePath.clear();  // save dialog cancelled
    EXPECT_FALSE(doc.SaveModified());
    ui.savePath = W(dir / "asked.km");
    EXPECT_TRUE(doc.SaveModified());
    EXPECT_TRUE(fs::exists(dir / "asked.km"));
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(Doc, ProjectReplacedListenersHearBeforeTheOldProjectGoes)
{
    struct Listener : IProjectReplacedListener {
        void OnProjectReplacing(CProject* oldProject, CProject* newProject) override
        {
            told.push_back({oldProject, newProject});
            // The current entry is already cleared when listeners hear of the replacement.
            EXPECT_EQ(doc->GetCurrentFile(), nullptr);
            EXPECT_EQ(doc->GetProject(), oldProject);  // still alive and in place
        }
        CKestrelMediaDoc* doc = nullptr;
        std::vector<std::pair<CProject*, CProject*>> told;
    } listener;
    listener.doc = &doc;
    // The registration is kept until the test ends, so the listener stays registered for both
    // calls.
    auto registration = doc.GetProjectReplacedNotice().Register(&listener);
    CProject* first = doc.GetProject();
    doc.OnNewDocument();
    ASSERT_EQ(listener.told.size(), 1u);
    EXPECT_EQ(listener.told[0].first, first);
    EXPECT_EQ(listener.told[0].second, doc.GetProject());
    // A failed open leaves the project in place, so the count stays at one.
    EXPECT_FALSE(doc.OnOpenDocument(W(dir / "missing.km")));  // the open project stays: nobody is told
    EXPECT_EQ(listener.told.size(), 1u);
}

}  // namespace
