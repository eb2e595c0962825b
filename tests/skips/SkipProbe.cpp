// A test program whose tests skip, pass or fail as asked, run by
// CheckSkipPolicy.cmake to see what the test mains make of a skip. The skip's
// message is $KM_PROBE_REASON.
#include <gtest/gtest.h>
#include <cstdlib>

namespace {

const char* Reason()
{
    const char* reason = std::getenv("KM_PROBE_REASON");
    return reason ? reason : "no reason given";
}

TEST(SkipProbe, Skips)
{
    GTEST_SKIP() << Reason();
}

TEST(SkipProbe, SkipsUnderAnotherName)
{
    GTEST_SKIP() << Reason();
}

TEST(SkipProbe, Passes)
{
    SUCCEED();
}

TEST(SkipProbe, Fails)
{
    ADD_FAILURE() << "this probe fails when asked to";
}

}  // namespace
