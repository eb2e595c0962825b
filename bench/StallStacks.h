#pragma once
// Where the window thread stands while it does not answer: a watchdog thread
// sees the heartbeat stop and, every 100 ms of a stall, has the window thread
// note its own stack (a signal whose handler calls backtrace()). The stacks
// go to a file as module+offset lines, for addr2line.
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <execinfo.h>
#include <pthread.h>
#include <thread>
#include <unistd.h>

namespace bench {

class CStallStacks {
public:
    // Made on the window thread, the one it samples; out null: samples nothing.
    CStallStacks(std::FILE* out, double thresholdMs) : m_out(out), m_thresholdMs(thresholdMs)
    {
        if (!m_out)
            return;
        void* prime[4];
        backtrace(prime, 4);  // loads the unwinder before a signal needs it
        struct sigaction action = {};
        action.sa_handler = &CStallStacks::OnSignal;
        action.sa_flags = SA_RESTART;
        sigaction(SIGUSR2, &action, nullptr);
        m_target = pthread_self();
        Beat();
        m_watchdog = std::thread([this] { Watch(); });
    }

    ~CStallStacks()
    {
        m_stop = true;
        if (m_watchdog.joinable())
            m_watchdog.join();
        if (m_out)
            signal(SIGUSR2, SIG_IGN);
    }

    CStallStacks(const CStallStacks&) = delete;
    CStallStacks& operator=(const CStallStacks&) = delete;

    // On the window thread, at each heartbeat.
    void Beat() { m_lastBeat.store(Now()); }

private:
    static int64_t Now()
    {
        return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }

    static inline void* s_frames[48];
    static inline std::atomic<int> s_depth{0};

    static void OnSignal(int)
    {
        s_depth.store(backtrace(s_frames, 48));
    }

    void Watch()
    {
        int64_t sampledBeat = -1;
        int64_t nextAt = 0;
        while (!m_stop.load()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            const int64_t beat = m_lastBeat.load();
            const int64_t stalledUs = Now() - beat;
            if (stalledUs < m_thresholdMs * 1000)
                continue;
            if (beat != sampledBeat) {
                sampledBeat = beat;
                nextAt = 0;
            }
            if (stalledUs < nextAt)
                continue;
            nextAt = stalledUs + 100000;
            Sample(stalledUs / 1000.0);
        }
    }

    void Sample(double stalledMs)
    {
        s_depth.store(0);
        pthread_kill(m_target, SIGUSR2);
        for (int i = 0; i < 100 && s_depth.load() == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const int depth = s_depth.load();
        std::fprintf(m_out, "== stalled %.0f ms\n", stalledMs);
        std::fflush(m_out);
        if (depth > 0)
            backtrace_symbols_fd(s_frames, depth, fileno(m_out));
    }

    std::FILE* m_out;
    double m_thresholdMs;
    pthread_t m_target{};
    std::atomic<int64_t> m_lastBeat{0};
    std::atomic<bool> m_stop{false};
    std::thread m_watchdog;
};

}  // namespace bench
