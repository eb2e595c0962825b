#pragma once
// What a test run does with a skipped test. A machine that lacks what a test
// needs (a tool, a disk, a locale) would otherwise run less and stay green:
// under CI=true a skip fails its test unless tests/allowed-skips.txt allows
// its reason for its name. And a run whose tests passed but some skipped can
// say so in its exit code, so ctest shows it as skipped rather than passed.
namespace kmtest {

// After InitGoogleTest: under CI=true, a skip the list does not allow fails
// its test, in words that name the list.
void RefuseUnlistedSkipsInCi();

// The exit code for a run that returned rc: $KM_TEST_SKIP_CODE when it is set
// and the run passed with a skipped test, else rc.
int ExitCodeTellingSkips(int rc);

}  // namespace kmtest
