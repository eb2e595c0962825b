// The update thread and what the user is told, with a local server and a
// stand-in for the user-interface thread.
#include "UpdateTestSupport.h"
#include "shell/update/UpdateNotice.h"
#include "shell/update/UpdateVersion.h"
#include "platform/TextConv.h"
#include <chrono>
#include <fstream>

using kmtest::CLocalHttpServer;
using kmtest::CQueuePoster;
using kmtest::CRecordingMessages;
using kmtest::Shown;

namespace {

// Builds a version one major number above the program's own and keeps the other two, so an own
// version of 1.4.2 gives "2.4.2". Dereferencing the parse relies on the own version text always
// parsing, which UpdateVersionTest checks.
std::string NewerText()
{
    VersionNumbers v = *ParseVersionText(GetOwnVersionText());
    v[0] += 1;
    return std::to_string(v[0]) + "." + std::to_string(v[1]) + "." + std::to_string(v[2]);
}
// Widens byte by byte, so it is only right for ASCII text such as the dotted versions NewerText
// returns.
std::wstring Wide(const std::string& s)
{
    return std::wstring(s.begin(), s.end());
}
// The "(none)" default lets a test tell that no answer was ever stored, as distinct from an empty
// one.
std::wstring LastResponse()
{
    return CSettingsStore::Instance().GetString(L"Settings", L"LastResponse", L"(none)");
}
}  // namespace

// Each row gives the check's result, the answer just fetched and the answer stored last time. A
// notice and a stored answer come only when the two answers differ: "0.9.0" against "1.0.0" is
// reported even though it is up to date, while a repeated "2.0.1" is not, and a failure never is.
TEST(UpdateNoticeTest, AutomaticCheckSpeaksOnlyOfAnswersNewToTheUser)
{
    struct Case {
        int result;
        const wchar_t* answer;
        const wchar_t* last;
        // Zero marks the rows where the automatic check stays silent.
        uint32_t id;
        bool store;
    };
    const Case cases[] = {
        {UPDATE_UP_TO_DATE, L"1.0.0", L"1.0.0", 0, false},
        {UPDATE_NEWER, L"2.0.1", L"1.0.0", 417, true},
        {UPDATE_NEWER, L"2.0.1", L"2.0.1", 0, false},
        {UPDATE_UP_TO_DATE, L"0.9.0", L"1.0.0", 416, true},
        {UPDATE_CHECK_FAILED, L"", L"1.0.0", 0, false},
    };
    for (const Case& c : cases) {
        const UpdateNotice n = DecideAutoNotice(c.result, c.answer, c.last);
        // The row's result and answer are printed so a failing row can be found.
        EXPECT_EQ(n.stringId, c.id) << c.result << " " << WideToUtf8(c.answer);
        EXPECT_EQ(n.storeAnswer, c.store);
        EXPECT_FALSE(n.error);
    }
}

// A manual check gives a notice for each of the three results. Only the failure is flagged as an
// error, and of the two results checked for storing, only the newer one stores its answer.
TEST(UpdateNoticeTest, ManualCheckAlwaysSays)
{
    EXPECT_EQ(DecideManualNotice(UPDATE_CHECK_FAILED).stringId, 415u);
    EXPECT_TRUE(DecideManualNotice(UPDATE_CHECK_FAILED).error);
    EXPECT_FALSE(DecideManualNotice(UPDATE_CHECK_FAILED).storeAnswer);
    EXPECT_EQ(DecideManualNotice(UPDATE_UP_TO_DATE).stringId, 416u);
    EXPECT_EQ(DecideManualNotice(UPDATE_NEWER).stringId, 417u);
    EXPECT_TRUE(DecideManualNotice(UPDATE_NEWER).storeAnswer);
}

// Tasks the checker posts for the user-interface thread wait in the poster until the test runs
// them with RunUntil or Drain. That makes every call to messages happen on the test's own thread.
class UpdateCheckerTest : public kmtest::UpdateTestBase {
protected:
    // One start of the program: the automatic check, run to its end.
    void RunAutoCheck()
    {
        // A new checker on each call stands for a new start of the program. The wait is on
        // autoDone rather than on a shown message, so a silent run still ends it. Taking the count
        // first lets repeated calls share one messages object.
        CUpdateChecker checker(Service(server.BaseUrl()), poster, messages);
        const int before = messages.autoDone;
        ASSERT_TRUE(checker.StartAuto());
        ASSERT_TRUE(poster.RunUntil([&] { return messages.autoDone > before; }));
    }
    // The caller's checker is reused, so two calls exercise one checker twice rather than two
    // starts.
    void RunManualCheck(CUpdateChecker& checker)
    {
        const int before = messages.manualDone;
        checker.CheckNow();
        ASSERT_TRUE(poster.RunUntil([&] { return messages.manualDone > before; }));
    }

    CLocalHttpServer server;
    CQueuePoster poster;
    CRecordingMessages messages;
};

TEST_F(UpdateCheckerTest, SameVersionAtStartSaysNothing)
{
    // The own version as the answer: nothing is shown and nothing is stored.
    server.SetReply(kVersionPath, {200, WideToUtf8(GetOwnVersionText()), false});
    RunAutoCheck();
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(LastResponse(), L"(none)");
}

TEST_F(UpdateCheckerTest, NewerVersionIsAnnouncedOnceAcrossStarts)
{
    // The trailing line break must be tolerated for the answer to count as a version.
    server.SetReply(kVersionPath, {200, NewerText() + "\r\n", false});
    server.SetReply(kNewsPath, {200, "<html>news</html>", false});
    RunAutoCheck();
    RunAutoCheck();
    // The second start sees the answer it stored the first time and stays silent. Both starts
    // still fetch the version and the news, as the request counts show.
    EXPECT_EQ(messages.shown, (std::vector<Shown>{{417, false}}));
    EXPECT_EQ(LastResponse(), Wide(NewerText()));
    EXPECT_EQ(server.RequestCount(kVersionPath), 2);
    EXPECT_EQ(server.RequestCount(kNewsPath), 2);
    EXPECT_TRUE(std::filesystem::exists(NewsPath()));
}

TEST_F(UpdateCheckerTest, OlderVersionIsNeverAnnouncedAsAnotherVersion)
{
    // An older answer is told once as up to date, after which it is the stored answer. A manual
    // check then still reports it as up to date, never as newer.
    server.SetReply(kVersionPath, {200, "0.0.0", false});
    RunAutoCheck();
    RunAutoCheck();
    EXPECT_EQ(messages.shown, (std::vector<Shown>{{416, false}}));
    CUpdateChecker checker(Service(server.BaseUrl()), poster, messages);
    RunManualCheck(checker);
    EXPECT_EQ(messages.shown.back(), (Shown{416, false}));
}

TEST_F(UpdateCheckerTest, FailedAutomaticCheckIsSilentAndKeepsTheNews)
{
    // A news file written beforehand shows that failed downloads leave the old page in place.
    std::filesystem::create_directories(NewsPath().parent_path());
    std::ofstream(NewsPath()) << "old news";
    server.SetReply(kVersionPath, {404, NewerText(), false});
    server.SetReply(kNewsPath, {404, "<html>gone</html>", false});
    RunAutoCheck();
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(LastResponse(), L"(none)");
    std::ifstream f(NewsPath());
    std::string text;
    std::getline(f, text);
    EXPECT_EQ(text, "old news");
}

TEST_F(UpdateCheckerTest, ManualCheckTellsEveryTimeAndRunsOffTheCallersThread)
{
    server.SetReply(kVersionPath, {200, NewerText(), false});
    CUpdateChecker checker(Service(server.BaseUrl()), poster, messages);
    // Unlike the automatic check, a repeated manual check with the same answer is told again.
    RunManualCheck(checker);
    RunManualCheck(checker);
    EXPECT_EQ(messages.shown, (std::vector<Shown>{{417, false}, {417, false}}));
    EXPECT_EQ(LastResponse(), Wide(NewerText()));
    // The news page came first, as the manual check orders it.
    EXPECT_EQ(server.RequestCount(kNewsPath), 2);

    // A stalled server: CheckNow returns at once and nothing is told until it ends.
    server.SetReply(kNewsPath, {200, "", true});
    // CheckNow must return at once. WaitForRequests confirms that the third news request reached
    // the server. Drain then runs every queued task, and the count stays at two because the
    // stalled check has not ended.
    checker.CheckNow();
    ASSERT_TRUE(server.WaitForRequests(kNewsPath, 3));
    poster.Drain();
    EXPECT_EQ(messages.shown.size(), 2u);
}

TEST_F(UpdateCheckerTest, ManualCheckWithoutAServerSaysItFailed)
{
    // No server listens on ClosedPort, so the connection fails, and a manual check reports that
    // with the error flag set.
    const std::string url = "http://127.0.0.1:" + std::to_string(CLocalHttpServer::ClosedPort()) + "/";
    CUpdateChecker checker(Service(url), poster, messages);
    RunManualCheck(checker);
    EXPECT_EQ(messages.shown, (std::vector<Shown>{{415, true}}));
    EXPECT_EQ(LastResponse(), L"(none)");
}

TEST_F(UpdateCheckerTest, AutoCheckOffStartsNothing)
{
    // With the setting at 0, StartAuto returns false and no request is ever made.
    CSettingsStore::Instance().SetInt(L"Settings", L"AutoCheck", 0);
    CUpdateChecker checker(Service(server.BaseUrl()), poster, messages);
    EXPECT_FALSE(checker.StartAuto());
    checker.Shutdown();
    EXPECT_EQ(server.RequestCount(kVersionPath), 0);
}

TEST_F(UpdateCheckerTest, ExitWhileTheServerHangsEndsPromptly)
{
    // The version reply hangs and both limits are two minutes, so only Shutdown can end the wait
    // within the five seconds allowed. The queued manual check must then never run: no notice, no
    // done count and no news request.
    server.SetReply(kVersionPath, {200, "9.9.9", true});
    HttpGetLimits slow;
    slow.connectTimeoutMs = 120000;
    slow.totalTimeoutMs = 120000;
    CUpdateChecker checker(CUpdateService(server.BaseUrl(), NewsPath(), slow), poster, messages);
    ASSERT_TRUE(checker.StartAuto());
    checker.CheckNow();  // queued behind the hanging one
    ASSERT_TRUE(server.WaitForRequests(kVersionPath, 1));
    const auto start = std::chrono::steady_clock::now();
    checker.Shutdown();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    poster.Drain();
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(messages.autoDone + messages.manualDone, 0);
    EXPECT_EQ(server.RequestCount(kNewsPath), 0);
}

TEST_F(UpdateCheckerTest, OutcomeArrivingAfterShutdownIsDropped)
{
    server.SetReply(kVersionPath, {200, NewerText(), false});
    {
        CUpdateChecker checker(Service(server.BaseUrl()), poster, messages);
        checker.StartAuto();
        // Waiting for the news request means the version step has ended before Shutdown.
        // Destroying the checker at the end of the scope shows that tasks still in the poster must
        // do nothing once it is gone.
        ASSERT_TRUE(server.WaitForRequests(kNewsPath, 1));
        checker.Shutdown();
    }
    poster.Drain();  // the checker is gone: its queued tasks do nothing
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(LastResponse(), L"(none)");
}
