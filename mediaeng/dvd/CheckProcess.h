#pragma once
// Runs the disc table checks in processes of their own (see CDvdDisc::Open):
// started, not forked, with no descriptor of this process but standard input
// and error, several side by side, all under one deadline.
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>
#include <sys/types.h>

namespace mediaeng::dvdcheck {

// What a check in a process of its own came to.
enum class ChildCheck {
    Passed,  // ended normally; its output is in bytes
    Failed,  // crashed, failed, or had not ended by the deadline
    NotRun,  // the program could not be started
};

struct CheckResult {
    ChildCheck outcome = ChildCheck::NotRun;
    std::vector<uint8_t> bytes;  // what the check wrote to its standard output
};

using CheckClock = std::chrono::steady_clock;

// The time the deadlines of the checks are set and judged by: the steady
// clock's unless a test has put its own (one that passes a deadline on an
// event rather than on the machine's speed); returns the one before.
using CheckNow = CheckClock::time_point (*)();
CheckNow SetCheckNow(CheckNow replacement);
CheckClock::time_point CheckTimeNow();

// Runs program once for each argument list, at most maxRunning at a time.
// A check still running at the deadline is killed and counts as failed; one
// not yet started by then is not started and fails too. The results are in
// the order of argLists. A killed check that does not go at once (held in
// the kernel by a drive's retries) is reaped later, off the caller's time;
// an exception on the way kills and reaps every check still running.
std::vector<CheckResult> RunChecks(const std::string& program, const std::vector<std::vector<std::string>>& argLists,
                                   CheckClock::time_point deadline, size_t maxRunning);

// Tests stand in for kill(2) to have a check outlive its SIGKILL; returns
// the one before.
using ChildKill = int (*)(pid_t pid, int signal);
ChildKill SetChildKill(ChildKill replacement);

}  // namespace mediaeng::dvdcheck
