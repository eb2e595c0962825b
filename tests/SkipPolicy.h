#pragma once
// What a test run does with a skipped test. A machine that lacks what a test
// needs (a tool, a disk, a locale) would otherwise run less and stay green:
// under CI=true a skip fails its test unless tests/allowed-skips.txt allows
// its reason for its name. And a run whose tests passed but some skipped can
// say so in its exit code, so ctest shows it as skipped rather than passed.
#include <filesystem>
#include <string>
#include <vector>

namespace kmtest {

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

// Reads the list: "# comment" and blank lines aside, each line is
// "tests | text of the skip's message | why". A line without the three
// fields is an error.
SkipList ParseSkipList(const std::string& text);
SkipList ReadSkipList(const std::filesystem::path& file);

// Whether the list allows the test named "Suite.Name" to skip with message.
bool IsSkipAllowed(const SkipList& list, const std::string& test, const std::string& message);

// After InitGoogleTest: under CI=true, a skip the list does not allow fails
// its test, in words that name the list.
void RefuseUnlistedSkipsInCi();

// The exit code for a run that returned rc: $KM_TEST_SKIP_CODE when it is set
// and the run passed with a skipped test, else rc.
int ExitCodeTellingSkips(int rc);

}  // namespace kmtest
