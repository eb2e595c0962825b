// The disc table checks that run in processes of their own, driven through a
// stand-in for the checking program (tests/standins/DvdCheckStandIn.cpp).
#include "fixtures/TestEnvironment.h"
#include "../job/RecordingHandler.h"
#include "engine/EngineIds.h"
#include "engine/MediaSourceGraph.h"
#include "fixtures/DvdFixture.h"
#include "mediaeng/dvd/CheckProcess.h"
#include "mediaeng/dvd/DvdDisc.h"
#include "platform/ClassRegistry.h"
#include "platform/TextConv.h"
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <csignal>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// A disc made once per name, copied afresh for each use so that the stand-in's
// notes start empty.
fs::path FreshDisc(const std::string& name, int titleSets)
{
    static std::map<std::string, fs::path> made;
    fs::path& master = made[name];
    if (master.empty()) master = fixtures::WriteDvdWithTitleSets(kmtest::TestDir() / (name + "-master"), titleSets);
    if (master.empty()) return {};
    const fs::path copy = kmtest::TestDir() / name;
    fs::remove_all(copy);
    fs::copy(master, copy, fs::copy_options::recursive);
    fs::create_directories(copy / "standin");
    return copy;
}

void WriteNote(const fs::path& disc, const std::string& name, const std::string& text)
{
    std::ofstream(disc / "standin" / name) << text;
}

std::string ReadNote(const fs::path& disc, const std::string& name)
{
    std::ifstream in(disc / "standin" / name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    std::sort(lines.begin(), lines.end());
    return lines;
}

// The stand-in checks the discs, within the given time for each, until the
// scope ends.
struct StandInCheck {
    explicit StandInCheck(std::chrono::milliseconds time)
    {
        mediaeng::SetDvdCheckProgram(KM_DVD_CHECK_STANDIN);
        mediaeng::SetDvdCheckTime(time);
    }
    ~StandInCheck()
    {
        mediaeng::SetDvdCheckProgram(KM_DVD_CHECK);
        mediaeng::SetDvdCheckTime(20s);
    }
};

// The message handler of the engine for the scope.
struct HandlerScope {
    explicit HandlerScope(IMsgHandler* handler) : previous(__SetMessageHandler(handler)) {}
    ~HandlerScope() { __SetMessageHandler(previous); }
    IMsgHandler* previous;
};

// The checks' clock while in scope: the steady clock's time until the stand-in
// checks of the given sets of a disc have answered and ended, a day later from
// then on. The deadline thus passes just after those checks, however slow the
// machine; the real time given stays the bound for a program that never ends
// them.
class DeadlineAfterSets {
public:
    DeadlineAfterSets(const fs::path& disc, std::vector<std::string> sets)
    {
        s_disc = disc;
        s_sets = std::move(sets);
        m_previous = mediaeng::dvdcheck::SetCheckNow(&Now);
    }
    ~DeadlineAfterSets() { mediaeng::dvdcheck::SetCheckNow(m_previous); }
    DeadlineAfterSets(const DeadlineAfterSets&) = delete;
    DeadlineAfterSets& operator=(const DeadlineAfterSets&) = delete;

private:
    static mediaeng::dvdcheck::CheckClock::time_point Now()
    {
        const auto now = mediaeng::dvdcheck::CheckClock::now();
        const std::vector<std::string> ended = Lines(ReadNote(s_disc, "ended"));
        std::vector<pid_t> pids;
        for (const std::string& set : s_sets) {
            const std::string head = "set " + set + " ";
            const auto line = std::find_if(ended.begin(), ended.end(),
                                           [&](const std::string& l) { return l.rfind(head, 0) == 0; });
            if (line == ended.end()) return now;
            pids.push_back(pid_t(std::atoi(line->c_str() + head.size())));
        }
        // The note is the check's last act: wait for its process to be gone
        // (not reaping it: that is the checks' own to do).
        for (pid_t pid : pids) {
            siginfo_t info{};
            while (waitid(P_PID, id_t(pid), &info, WEXITED | WNOWAIT) != 0 && errno == EINTR) {
            }
        }
        return now + 24h;
    }
    static inline fs::path s_disc;
    static inline std::vector<std::string> s_sets;
    mediaeng::dvdcheck::CheckNow m_previous = nullptr;
};

}  // namespace

// Title sets are checked side by side under the disc's one deadline: the
// stand-in's checks of sets 1 and 3 end only once all four set checks have
// started, and those of 2 and 4 hang. Checked one after another, set 1
// would wait for ever; with a time for each check, the hanging sets would
// cost that time twice. The deadline passes once sets 1 and 3 have answered:
// the hanging sets are left out, the others read.
TEST(DvdTableCheck, TitleSetsAreCheckedSideBySideUnderOneDeadline)
{
    const fs::path disc = FreshDisc("dvd-check-four-sets", 4);
    if (disc.empty()) GTEST_SKIP() << "no DVD fixture (dvdauthor missing?)";
    WriteNote(disc, "sets", "1 2 3 4");
    WriteNote(disc, "meet", "4");
    WriteNote(disc, "hang-2", "");
    WriteNote(disc, "hang-4", "");
    StandInCheck check(120s);
    DeadlineAfterSets deadline(disc, {"1", "3"});
    std::string reason;
    auto opened = mediaeng::CDvdDisc::Open(disc.string(), &reason);
    ASSERT_TRUE(opened) << reason;
    EXPECT_EQ(opened->LeftOutSets(), (std::vector<int>{2, 4}));
    std::vector<int> sets;
    for (const mediaeng::DvdTitleInfo& t : opened->Titles()) sets.push_back(t.titleSet);
    EXPECT_EQ(sets, (std::vector<int>{1, 1, 3, 3}));
    EXPECT_EQ(Lines(ReadNote(disc, "started")),
              (std::vector<std::string>{"list", "set 1", "set 2", "set 3", "set 4"}));
}

// The checker is started with standard input, output and error only: files
// this process holds open, even without close-on-exec (as libdvdread and
// std::ifstream open theirs), stay out of it.
TEST(DvdTableCheck, TheCheckerGetsNoDescriptorOfThisProcess)
{
    const fs::path disc = FreshDisc("dvd-check-descriptors", 1);
    if (disc.empty()) GTEST_SKIP() << "no DVD fixture (dvdauthor missing?)";
    WriteNote(disc, "sets", "1");
    const int leaky = open((disc / "VIDEO_TS" / "VIDEO_TS.IFO").c_str(), O_RDONLY);  // no O_CLOEXEC
    ASSERT_GE(leaky, 0);
    std::ifstream stream(disc / "VIDEO_TS" / "VTS_01_0.IFO");
    ASSERT_TRUE(stream.is_open());
    std::string reason;
    {
        StandInCheck check(20s);
        EXPECT_TRUE(mediaeng::CDvdDisc::Open(disc.string(), &reason)) << reason;
    }
    close(leaky);
    for (const char* check : {"fds-list", "fds-1"}) {
        SCOPED_TRACE(check);
        const std::vector<std::string> fds = Lines(ReadNote(disc, check));
        ASSERT_FALSE(fds.empty());
        for (const std::string& fd : fds) EXPECT_TRUE(fd == "0" || fd == "1" || fd == "2") << fd;
        EXPECT_NE(std::find(fds.begin(), fds.end(), "1"), fds.end());  // its output to this process
    }
}

// Without its checker the program reads no disc: each open is refused with
// the reason, and the log says once that the checker is missing.
TEST(DvdTableCheck, AMissingCheckerRefusesDiscsAndIsReportedOnce)
{
    const fs::path disc = FreshDisc("dvd-check-missing", 1);
    if (disc.empty()) GTEST_SKIP() << "no DVD fixture (dvdauthor missing?)";
    const std::string missing = (kmtest::TestDir() / "no-such-dir" / "km-dvd-check").string();
    jobtest::CRecordingHandler log;
    HandlerScope scope(&log);
    mediaeng::SetDvdCheckProgram(missing);
    std::string reason;
    EXPECT_FALSE(mediaeng::CDvdDisc::Open(disc.string(), &reason));
    EXPECT_NE(reason.find("could not be checked"), std::string::npos) << reason;

    ComPtr<IEngineNode> source;
    ASSERT_EQ(CoCreate(CLSID_MediaSource, source), S_OK);
    source->SetValue(L"FileName", CVariant(Utf8ToWide(disc.string())));
    source->SetValue(L"Type", CVariant(int32_t{1}));
    auto graph = source.As<IMediaSourceGraph>();
    ASSERT_EQ(graph->Open(nullptr), MS_OPEN_PENDING);
    EXPECT_LT(graph->ContinueOpen(nullptr), 0);
    BSTR text = nullptr;
    graph->GetLastError(&text);
    const std::wstring shown = BstrToWString(text);
    SysFreeString(text);
    EXPECT_NE(shown.find(L"No DVD could be read"), std::wstring::npos) << WideToUtf8(shown);
    EXPECT_NE(shown.find(L"could not be checked"), std::wstring::npos) << WideToUtf8(shown);
    mediaeng::SetDvdCheckProgram(KM_DVD_CHECK);

    std::vector<std::wstring> warnings;
    for (const auto& line : log.Lines())
        if (line.flags & MSGF_WARNING) warnings.push_back(line.text);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(Utf8ToWide(missing)), std::wstring::npos) << WideToUtf8(warnings[0]);
    EXPECT_NE(warnings[0].find(L"missing or cannot be started"), std::wstring::npos);
    // With the checker back, the disc opens.
    EXPECT_TRUE(mediaeng::CDvdDisc::Open(disc.string(), &reason)) << reason;
}

// A checker that writes without end (yes(1)) is not read past what a check
// may write: it waits on its full pipe and is stopped at the deadline.
TEST(DvdTableCheck, ACheckerThatWritesWithoutEndFailsAtTheDeadline)
{
    namespace dc = mediaeng::dvdcheck;
    const auto results = dc::RunChecks("/usr/bin/yes", {{"set"}}, dc::CheckClock::now() + 300ms, 1);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].outcome, dc::ChildCheck::Failed);
}

// A check that outlives its SIGKILL (held in the kernel by a drive's retries;
// here kill does nothing) does not hold the caller past the deadline: it is
// left running, and reaped once it ends, leaving no zombie behind.
TEST(DvdTableCheck, AKilledCheckThatLingersDoesNotHoldTheCaller)
{
    namespace dc = mediaeng::dvdcheck;
    const fs::path pidFile = kmtest::TestDir() / "lingering-check.pid";
    fs::remove(pidFile);
    const dc::ChildKill previous = dc::SetChildKill([](pid_t, int) { return 0; });
    const auto results = dc::RunChecks("/bin/sh", {{"-c", "echo $$ > '" + pidFile.string() + "'; exec sleep 120"}},
                                       dc::CheckClock::now() + 300ms, 1);
    dc::SetChildKill(previous);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].outcome, dc::ChildCheck::Failed);

    // The polls below wait for the child's own doing; their bound guards a hang only.
    const auto guard = std::chrono::steady_clock::now() + 5min;
    pid_t pid = 0;
    while (pid <= 0 && std::chrono::steady_clock::now() < guard) {
        std::ifstream(pidFile) >> pid;
        if (pid <= 0) std::this_thread::sleep_for(5ms);
    }
    ASSERT_GT(pid, 0);
    EXPECT_EQ(::kill(pid, 0), 0) << "the caller waited for the check to end";
    ::kill(pid, SIGKILL);
    const fs::path proc = "/proc/" + std::to_string(pid);
    bool gone = false;
    while (!gone && std::chrono::steady_clock::now() < guard) {
        gone = !fs::exists(proc);
        if (!gone) std::this_thread::sleep_for(5ms);
    }
    EXPECT_TRUE(gone) << "left a zombie";
}
