#include "SkipPolicy.h"
#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace kmtest {
namespace {

// One line of the list: which tests (GoogleTest's pattern, with * and ?) may
// skip with a message that contains which text, and why that is allowed.
struct AllowedSkip {
    std::string tests;
    std::string reason;
    std::string why;
};

struct SkipList {
    std::vector<AllowedSkip> entries;
    std::string error;  // a line the list cannot take: then nothing is allowed
};

std::string Trimmed(const std::string& s)
{
    const size_t first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

// GoogleTest's own filter patterns: * any run of characters, ? one.
bool MatchesPattern(const char* pattern, const char* name)
{
    for (; *pattern; ++pattern, ++name) {
        if (*pattern == '*') {
            for (const char* rest = name;; ++rest) {
                if (MatchesPattern(pattern + 1, rest)) return true;
                if (!*rest) return false;
            }
        }
        if (!*name || (*pattern != '?' && *pattern != *name)) return false;
    }
    return !*name;
}

bool IsCi()
{
    const char* ci = std::getenv("CI");
    return ci && std::string(ci) == "true";
}

std::filesystem::path ListFile()
{
    return std::filesystem::path(KM_SOURCE_DIR) / "tests" / "allowed-skips.txt";
}

// A result's skips.
std::vector<::testing::TestPartResult> Skips(const ::testing::TestResult& result)
{
    std::vector<::testing::TestPartResult> skips;
    for (int i = 0; i < result.total_part_count(); ++i) {
        if (result.GetTestPartResult(i).skipped()) skips.push_back(result.GetTestPartResult(i));
    }
    return skips;
}

// Reads the list: "# comment" and blank lines aside, each line is
// "tests | text of the skip's message | why". A line without the three
// fields is an error.
SkipList ParseSkipList(const std::string& text)
{
    SkipList list;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        line = Trimmed(line);
        if (line.empty() || line[0] == '#') continue;
        const size_t first = line.find('|');
        const size_t second = first == std::string::npos ? first : line.find('|', first + 1);
        AllowedSkip entry;
        if (second != std::string::npos) {
            entry.tests = Trimmed(line.substr(0, first));
            entry.reason = Trimmed(line.substr(first + 1, second - first - 1));
            entry.why = Trimmed(line.substr(second + 1));
        }
        if (entry.tests.empty() || entry.reason.empty() || entry.why.empty()) {
            list.entries.clear();
            list.error = "line " + std::to_string(number) + " is not \"tests | text of the skip | why\"";
            return list;
        }
        list.entries.push_back(std::move(entry));
    }
    return list;
}

SkipList ReadSkipList(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        SkipList list;
        list.error = "cannot read " + file.string();
        return list;
    }
    std::ostringstream text;
    text << in.rdbuf();
    SkipList list = ParseSkipList(text.str());
    if (!list.error.empty()) list.error = file.string() + ": " + list.error;
    return list;
}

bool IsSkipAllowed(const SkipList& list, const std::string& test, const std::string& message)
{
    for (const AllowedSkip& entry : list.entries) {
        if (MatchesPattern(entry.tests.c_str(), test.c_str()) && message.find(entry.reason) != std::string::npos)
            return true;
    }
    return false;
}

// Turns a skip the list does not allow into a failure of the same test. A
// failure cannot be raised while a result is reported, so this waits for the
// test's end, which it sees before the printers do (listeners hear of a
// test's end in the reverse order of their adding).
class CSkipGuard : public ::testing::EmptyTestEventListener {
public:
    explicit CSkipGuard(SkipList list) : m_list(std::move(list)) {}

    void OnTestEnd(const ::testing::TestInfo& info) override
    {
        if (!info.result()->Skipped()) return;
        const std::string name = std::string(info.test_suite_name()) + "." + info.name();
        const std::vector<::testing::TestPartResult> skips = Skips(*info.result());
        std::string said;
        for (const ::testing::TestPartResult& skip : skips) {
            if (IsSkipAllowed(m_list, name, skip.message())) return;
            said += said.empty() ? skip.message() : std::string("; ") + skip.message();
        }
        // The failure is told where the test skipped.
        const ::testing::TestPartResult& first = skips.front();
        const char* file = first.file_name() ? first.file_name() : "unknown file";
        if (!m_list.error.empty()) {
            ADD_FAILURE_AT(file, first.line_number()) << "A CI run allows no skip: " << m_list.error;
            return;
        }
        ADD_FAILURE_AT(file, first.line_number())
            << "A CI run (CI=true) gives every test what it needs: this one skipped (\"" << said << "\"), and "
            << ListFile().string() << " has no line for it. Install what it needs (scripts/setup), or list it there with why.";
    }

private:
    SkipList m_list;
};

}  // namespace

void RefuseUnlistedSkipsInCi()
{
    if (!IsCi()) return;
    ::testing::UnitTest::GetInstance()->listeners().Append(new CSkipGuard(ReadSkipList(ListFile())));
}

int ExitCodeTellingSkips(int rc)
{
    const char* code = std::getenv("KM_TEST_SKIP_CODE");
    if (rc != 0 || !code || !*code) return rc;
    return ::testing::UnitTest::GetInstance()->skipped_test_count() > 0 ? std::atoi(code) : rc;
}

}  // namespace kmtest
