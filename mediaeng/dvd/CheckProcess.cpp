#include "mediaeng/dvd/CheckProcess.h"
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <system_error>
#include <thread>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace mediaeng::dvdcheck {

namespace {

// More than the checker ever writes (a byte a title set): a child that writes
// on is cut off rather than let to fill memory.
constexpr size_t kMaxOutput = 4096;
// A killed child is looked for this many times, a millisecond apart, before
// it is left to be reaped later.
constexpr int kReapPolls = 20;

std::atomic<ChildKill> g_kill{&::kill};
std::atomic<CheckNow> g_now{&CheckClock::now};

struct Fd {
    int fd = -1;
    Fd() = default;
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() { Close(); }
    void Close()
    {
        if (fd >= 0) close(fd);
        fd = -1;
    }
};

struct SpawnActions {
    posix_spawn_file_actions_t actions;
    bool made = posix_spawn_file_actions_init(&actions) == 0;
    SpawnActions() = default;
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;
    ~SpawnActions()
    {
        if (made) posix_spawn_file_actions_destroy(&actions);
    }
};

// The child keeps standard input, output and error only. This process opens
// its own files close-on-exec, but libdvdread, std::ifstream and other
// libraries do not: without this the checker would hold another lane's disc
// or a temporary output open for as long as it runs.
bool CloseTheRestInChild(posix_spawn_file_actions_t* actions)
{
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
    return posix_spawn_file_actions_addclosefrom_np(actions, STDERR_FILENO + 1) == 0;
#else
    // Those open now; one another thread opens meanwhile may still pass.
    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir("/proc/self/fd"), &closedir);
    if (!dir) return false;
    const int own = dirfd(dir.get());
    while (const dirent* e = readdir(dir.get())) {
        const int fd = std::atoi(e->d_name);
        if (fd > STDERR_FILENO && fd != own && posix_spawn_file_actions_addclose(actions, fd) != 0) return false;
    }
    return true;
#endif
}

// A check's process: killed and reaped when it goes still running, whatever
// ends the checks (their deadline, an exception on the way).
struct Child {
    size_t index = 0;  // into the argument lists
    pid_t pid = -1;    // -1 once reaped
    Fd output;         // the read end of its standard output, non-blocking
    std::vector<uint8_t> bytes;

    Child() = default;
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() { Kill(); }

    // A killed child goes at once unless the kernel holds it (a drive
    // retrying a read): it is looked for briefly, then left to a thread of
    // its own to reap, so the caller keeps its one deadline.
    void Kill()
    {
        if (pid <= 0) return;
        const pid_t killed = pid;
        pid = -1;
        g_kill.load()(killed, SIGKILL);
        int status = 0;
        for (int i = 0; i < kReapPolls; ++i) {
            if (waitpid(killed, &status, WNOHANG) != 0) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        try {
            std::thread([killed] {
                int ended = 0;
                waitpid(killed, &ended, 0);
            }).detach();
        } catch (const std::system_error&) {
            // No thread to be had: the child stays a zombie until this process ends.
        }
    }

    // Takes what the child has written so far. Once kMaxOutput bytes are in,
    // it reads no more: a child that writes without end is not followed past
    // the deadline, it waits on its full pipe until it is stopped.
    void Drain()
    {
        uint8_t buffer[256];
        while (bytes.size() < kMaxOutput) {
            const ssize_t n = read(output.fd, buffer, sizeof buffer);
            if (n <= 0) return;
            const size_t room = kMaxOutput - bytes.size();
            bytes.insert(bytes.end(), buffer, buffer + std::min(room, size_t(n)));
        }
    }
};

// Null when the program could not be started.
std::unique_ptr<Child> Start(const std::string& program, std::vector<std::string> args, size_t index)
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return nullptr;
    auto child = std::make_unique<Child>();
    child->index = index;
    child->output.fd = fds[0];
    Fd writeEnd;
    writeEnd.fd = fds[1];
    if (fcntl(child->output.fd, F_SETFL, O_NONBLOCK) != 0) return nullptr;
    SpawnActions spawn;
    if (!spawn.made || posix_spawn_file_actions_adddup2(&spawn.actions, writeEnd.fd, STDOUT_FILENO) != 0 ||
        !CloseTheRestInChild(&spawn.actions))
        return nullptr;
    args.insert(args.begin(), program);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&child->pid, program.c_str(), &spawn.actions, nullptr, argv.data(), environ) != 0) return nullptr;
    return child;
}

}  // namespace

std::vector<CheckResult> RunChecks(const std::string& program, const std::vector<std::vector<std::string>>& argLists,
                                   CheckClock::time_point deadline, size_t maxRunning)
{
    std::vector<CheckResult> results(argLists.size());
    for (CheckResult& r : results) r.outcome = ChildCheck::Failed;  // until it ends well
    std::vector<std::unique_ptr<Child>> running;  // killed on the way out, however it is left
    size_t next = 0;
    for (;;) {
        const bool inTime = CheckTimeNow() < deadline;
        while (inTime && next < argLists.size() && running.size() < std::max<size_t>(maxRunning, 1)) {
            auto child = program.empty() ? nullptr : Start(program, argLists[next], next);
            if (child) running.push_back(std::move(child));
            else results[next].outcome = ChildCheck::NotRun;
            ++next;
        }
        for (size_t i = 0; i < running.size();) {
            Child& child = *running[i];
            child.Drain();
            int status = 0;
            const pid_t done = waitpid(child.pid, &status, WNOHANG);
            if (done == 0) {
                ++i;
                continue;
            }
            child.pid = -1;  // reaped (or another waiter's)
            CheckResult& result = results[child.index];
            if (done < 0) {
                result.outcome = ChildCheck::NotRun;  // reaped elsewhere: its end is unknown
            } else if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
                child.Drain();
                result.outcome = ChildCheck::Passed;
                result.bytes = std::move(child.bytes);
            }
            running.erase(running.begin() + std::ptrdiff_t(i));
        }
        // Those still running at the deadline are killed on the way out; the rest stay failed.
        if (!inTime || (running.empty() && next == argLists.size())) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return results;
}

CheckNow SetCheckNow(CheckNow replacement)
{
    return g_now.exchange(replacement ? replacement : &CheckClock::now);
}

CheckClock::time_point CheckTimeNow()
{
    return g_now.load()();
}

ChildKill SetChildKill(ChildKill replacement)
{
    return g_kill.exchange(replacement ? replacement : &::kill);
}

}  // namespace mediaeng::dvdcheck
