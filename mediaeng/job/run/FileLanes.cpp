#include "mediaeng/job/run/FileLanes.h"
#include <atomic>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <vector>
#include <algorithm>
#include <cerrno>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace mediaeng::job {

namespace {

// A file's conversion runs a few steps below the threads that answer the
// user: on busy cores the window's thread is served first and stays quick to
// answer, while a conversion alone on the machine loses nothing. The codec
// threads a file starts take this thread's priority with them.
void YieldToTheWindow()
{
    constexpr int kStepsBelow = 5;
    const auto self = static_cast<id_t>(::syscall(SYS_gettid));
    errno = 0;
    const int now = ::getpriority(PRIO_PROCESS, self);
    if (errno == 0) ::setpriority(PRIO_PROCESS, self, std::min(now + kStepsBelow, 19));
}

}  // namespace

void CFileLanes::Run(size_t count, const std::function<Work(size_t file)>& prepare)
{
    struct Lane {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> finished;
    };
    std::atomic<unsigned> busy{0};
    std::vector<Lane> running;
    size_t started = 0;
    const auto joinFinished = [&] {
        for (auto it = running.begin(); it != running.end();) {
            if (!*it->finished) {
                ++it;
                continue;
            }
            it->thread.join();  // past its last line
            it = running.erase(it);
        }
    };
    for (size_t i = 0; i < count; ++i) {
        // A pause holds the next file back, and the pump keeps sending meanwhile.
        m_report.Pump([&] { return m_control.IsStopped() || (busy < m_lanes && !m_control.IsPaused()); });
        joinFinished();
        if (m_control.IsStopped()) break;
        Work work = prepare(i);
        started = i + 1;
        // The file's start is heard before it takes a step: a stop made on
        // hearing it finds the file at its first check.
        m_report.Pump([] { return true; });
        ++busy;
        auto finished = std::make_shared<std::atomic<bool>>(false);
        running.reserve(running.size() + 1);  // no throw between making a thread and holding it
        auto run = [this, &busy, i, finished, work = std::move(work)]() mutable {
            const bool stopped = work();
            work = nullptr;  // what the file held goes with it
            if (m_hooks.beforeFileEnd) m_hooks.beforeFileEnd(i);
            m_report.End(i, stopped);
            // The lane is free once the report knows the file ended, so the
            // next file starts after this one's lines that are due have gone:
            // a stop made on hearing them comes before it.
            *finished = true;
            --busy;
            m_report.Wake();
        };
        try {
            std::thread t([run, i]() mutable {
                const std::string name = "km-convert-" + std::to_string(i % 100);
                pthread_setname_np(pthread_self(), name.c_str());
                YieldToTheWindow();
                run();
            });
            running.push_back(Lane{std::move(t), finished});
        } catch (const std::system_error&) {
            run();  // no thread to be had: this file on the caller itself
        }
    }
    m_report.PumpUntilEnded(started);
    if (m_hooks.afterLastLine) m_hooks.afterLastLine();
    for (Lane& lane : running) lane.thread.join();
}

}  // namespace mediaeng::job
