// Which project the program opens at start-up, the recent-file list it reads
// that from, and the shell's texts against the arguments they are given.
#include "ShellTestSupport.h"
#include "platform/Settings.h"
#include "platform/TextConv.h"
#include "document/KestrelMediaDoc.h"
#include "shell/RecentFileList.h"
#include "document/ShellStrings.h"
#include "shell/StartupDecision.h"
#include <gtest/gtest.h>
#include <fstream>
#include <iterator>
#include <vector>

using namespace shelltest;
namespace fs = std::filesystem;
using Kind = StartupDecision::Kind;

namespace {

// Converts a path to wide text through its UTF-8 form.
std::wstring WideOf(const fs::path& p)
{
    return Utf8ToWide(p.string());
}

TEST(Startup, DecisionTable)
{
    // A real project is saved as good.km, and its bytes are the base for the damaged copies below.
    fs::path dir = TestFolder("StartupDecision");
    ResourceScope resources;
    CKestrelMediaDoc doc(nullptr, nullptr, nullptr);
    doc.OnNewDocument();
    fs::path good = dir / "good.km";
    ASSERT_TRUE(doc.OnSaveDocument(WideOf(good)));
    std::ifstream in(good, std::ios::binary);
    std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    auto write = [&](const char* name, std::vector<char> b) {
        std::ofstream(dir / name, std::ios::binary).write(b.data(), static_cast<std::streamsize>(b.size()));
        return WideOf(dir / name);
    };
    // The first 68 bytes are rejected, while exact.km with 69 bytes opens, so 69 bytes is the
    // shortest file accepted.
    std::wstring shortFile = write("short.km", std::vector<char>(bytes.begin(), bytes.begin() + 68));
    std::vector<char> lower = bytes;
    // Lower-casing the first four bytes still opens, so those bytes are compared without regard to
    // case.
    for (int i = 0; i < 4; ++i) lower[i] = static_cast<char>(std::tolower(lower[i]));
    std::wstring lowerMagic = write("lower.km", lower);
    // Same length as the good file, but every byte is 'x'.
    std::wstring wrong = write("wrong.km", std::vector<char>(bytes.size(), 'x'));
    std::wstring exact = write("exact.km", std::vector<char>(bytes.begin(), bytes.begin() + 69));

    struct Case {
        const char* what;
        StartupInputs in;
        Kind kind;
        std::wstring path;
    } cases[] = {
        {"recent project reopened", {true, WideOf(good), L""}, Kind::OpenRecent, WideOf(good)},
        {"option off", {false, WideOf(good), L""}, Kind::NewDocument, L""},
        {"no recent file", {true, L"", L""}, Kind::NewDocument, L""},
        {"recent file missing", {true, WideOf(dir / "gone.km"), L""}, Kind::NewDocument, L""},
        {"recent file short", {true, shortFile, L""}, Kind::NewDocument, L""},
        {"recent file header only", {true, exact, L""}, Kind::OpenRecent, exact},
        {"recent file wrong", {true, wrong, L""}, Kind::NewDocument, L""},
        {"recent file with lower-case magic", {true, lowerMagic, L""}, Kind::OpenRecent, lowerMagic},
        {"command line wins", {true, WideOf(good), wrong}, Kind::OpenCommandLine, wrong},
        {"command line with option off", {false, L"", WideOf(good)}, Kind::OpenCommandLine, WideOf(good)},
    };
    // A command-line path always wins and is not checked (wrong.km opens). Otherwise the recent
    // file opens only when the option is on and the file exists with an accepted header; every
    // other case starts a new document.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartupDecision d = DecideStartupDocument(c.in);
        EXPECT_EQ(d.kind, c.kind);
        EXPECT_EQ(d.path, c.path);
    }
}

// The project named on the command line, by its own bytes: a name from an
// old disk opens, the options around it are no file.
TEST(Startup, CommandLineFileIsTheFirstArgumentThatIsNoOption)
{
    struct Case {
        std::vector<const char*> args;
        std::wstring file;
    };
    const Case cases[] = {
        {{"kestrelmedia"}, L""},
        {{"kestrelmedia", "--sync"}, L""},
        {{"kestrelmedia", "/tmp/caf\xC3\xA9.km"}, L"/tmp/caf\u00e9.km"},
        {{"kestrelmedia", "-v", "/tmp/f\xE9te.km", "other.km"}, L"/tmp/f\xDCE9te.km"},
        {{"kestrelmedia", "--display", ":1", "--name=km", "p.km"}, L"p.km"},
        {{"kestrelmedia", "--class", "Km"}, L""},
    };
    for (const Case& c : cases) {
        // The file is the first argument that is no option. "--display" and "--class" consume the
        // next argument, "--name=km" carries its own value, and "-v" consumes nothing. The invalid
        // UTF-8 byte 0xE9 comes back as U+DCE9, so a name from an old disk still opens.
        const std::wstring file = CommandLineFile(int(c.args.size()), c.args.data());
        EXPECT_EQ(file, c.file) << WideToUtf8(c.file);
    }
}

TEST(Startup, RecentFilesKeepFiveNewestFirstInTheSettingsStore)
{
    CSettingsStore& store = CSettingsStore::Instance();
    {
        // The inner scope ends this list before `again` is built, so `again` can only see what was
        // written to the store.
        CRecentFileList list(store);
        // After seven adds only the five newest remain: 7, 6, 5, 4, 3. Adding 5 again moves it to
        // the front without a duplicate, giving 5, 7, 6, 4, 3.
        for (int i = 1; i <= 7; ++i) list.Add(L"/p/" + std::to_wstring(i) + L".km");
        list.Add(L"/p/5.km");  // again: moves to the front, once
    }
    CRecentFileList again(store);
    EXPECT_EQ(again.Entries(),
              (std::vector<std::wstring>{L"/p/5.km", L"/p/7.km", L"/p/6.km", L"/p/4.km", L"/p/3.km"}));
    // File1 holds the newest entry.
    EXPECT_EQ(store.GetString(CRecentFileList::kSection, L"File1", L""), L"/p/5.km");
    // Removal is written to the store, so a fresh list reads four entries.
    again.Remove(L"/p/7.km");
    EXPECT_EQ(CRecentFileList(store).Entries().size(), 4u);
}

// Every placeholder of a shell text takes one declared argument, so no text
// reads an argument it is not given.
TEST(ShellStrings, TextsTakeTheirDeclaredArguments)
{
    ResourceScope resources;
    DeclareShellStringArgs();
    for (UINT id : {IDS_FILE_DONE, IDS_ENGINE_NOTE, IDS_RUN_START, IDS_RUN_STOP, IDS_RUN_ELAPSED, IDS_RUN_PAUSE,
                    IDS_RUN_RESUME, IDS_RUN_END, IDS_ENGINE_TEXT, IDS_RUN_START_FAILED, IDS_PROJECT_NOT_OPENED,
                    IDS_PROJECT_CUT_OFF, IDS_PROJECT_NOT_SAVED, IDS_PROJECT_CMDLINE, IDS_SAVE_CHANGES, IDS_UNTITLED}) {
        SCOPED_TRACE(id);
        std::wstring text = LoadResString(id);
        ASSERT_FALSE(text.empty());
        size_t placeholders = 0;
        // Counts each '%' not followed by another '%'; "%%" is an escape and is skipped with ++i.
        // For example, "50%% of %1" counts 1. A lone '%' in the last position is not counted.
        for (size_t i = 0; i + 1 < text.size(); ++i) {
            if (text[i] != L'%') continue;
            if (text[i + 1] == L'%') {
                ++i;
                continue;
            }
            ++placeholders;
        }
        EXPECT_EQ(placeholders, CMsgMng::GetMessageArgs(id).size());
    }
    // ShellText passes on only the declared arguments, so the extra third argument makes no
    // difference compared with formatting with two.
    EXPECT_EQ(ShellText(IDS_RUN_START, {TextArg(L"D"), TextArg(L"T"), TextArg(L"extra")}),
              FormatMessageSafe(LoadResString(IDS_RUN_START), {TextArg(L"D"), TextArg(L"T")}));
    std::wstring docString = LoadResString(IDS_DOC_TEMPLATE);
    // The document template string must contain the filter name followed by the ".km" extension,
    // with newlines between the fields.
    EXPECT_NE(docString.find(L"KestrelMedia Config (*.km)\n.km\n"), std::wstring::npos);
}

}  // namespace
