/*
 * Raises a filesystem error, a runtime error and a thrown int in turn; inside the catch,
 * DescribeCurrentException must contain the expected text, and ReportLoopException must return
 * true for each.
 */
#include "shell/LoopExceptions.h"
#include <gtest/gtest.h>
#include <filesystem>
#include <functional>

// Whatever reaches the event loop is told by its text and the loop goes on.
TEST(LoopExceptions, EveryKindIsToldAndTheLoopGoesOn)
{
    struct Case {
        std::function<void()> raise;
        const char* text;
    };
    const Case cases[] = {
        {[] {
             throw std::filesystem::filesystem_error("Cannot convert character sequence",
                                                     std::make_error_code(std::errc::illegal_byte_sequence));
         },
         "Cannot convert character sequence"},
        {[] { throw std::runtime_error("no space"); }, "no space"},
        {[] { throw 42; }, "unknown exception"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            c.raise();
        } catch (...) {
            // Called inside the catch, where a current exception exists; a thrown value that is
            // not a standard exception is described as "unknown exception".
            EXPECT_NE(DescribeCurrentException().find(c.text), std::string::npos);
            EXPECT_TRUE(ReportLoopException("test"));
        }
    }
}
