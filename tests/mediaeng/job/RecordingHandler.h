#pragma once
// A message handler for tests that records every line and event it receives.
#include "engine/MsgMng.h"
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace jobtest {

class CRecordingHandler final : public IMsgHandler {
public:
    struct Line {
        std::wstring text;
        DWORD flags;
    };
    struct Event {
        DWORD id, value, extra;
    };

    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    HRESULT OnTextMessage(const wchar_t* text, DWORD flags) override
    {
        {
            std::lock_guard<std::mutex> lk(m_mutex);
            m_lines.push_back({text ? text : L"", flags});
        }
        m_heard.notify_all();
        if (m_onLine) m_onLine({text ? text : L"", flags});
        return S_OK;
    }
    HRESULT OnNotifyMessage(DWORD id, DWORD value, DWORD extra) override
    {
        {
            std::lock_guard<std::mutex> lk(m_mutex);
            m_events.push_back({id, value, extra});
        }
        m_heard.notify_all();
        if (m_onEvent) m_onEvent({id, value, extra});
        return S_OK;
    }
    // Called on the sender's thread after each event is recorded; set before
    // the run starts.
    void OnEvent(std::function<void(const Event&)> call) { m_onEvent = std::move(call); }
    // The same for each line.
    void OnLine(std::function<void(const Line&)> call) { m_onLine = std::move(call); }
    // Waits until what was heard makes `heard` hold (false after minutes
    // without it: a run that never says it).
    bool WaitFor(const std::function<bool(const std::vector<Line>&, const std::vector<Event>&)>& heard) const
    {
        std::unique_lock<std::mutex> lk(m_mutex);
        return m_heard.wait_for(lk, std::chrono::minutes(5), [&] { return heard(m_lines, m_events); });
    }
    std::vector<Line> Lines() const
    {
        std::lock_guard<std::mutex> lk(m_mutex);
        return m_lines;
    }
    std::vector<Event> Events() const
    {
        std::lock_guard<std::mutex> lk(m_mutex);
        return m_events;
    }
    int Count(DWORD flag) const
    {
        int n = 0;
        for (const Line& l : Lines()) n += (l.flags & flag) ? 1 : 0;
        return n;
    }

private:
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_heard;
    std::function<void(const Event&)> m_onEvent;
    std::function<void(const Line&)> m_onLine;
    std::vector<Line> m_lines;
    std::vector<Event> m_events;
};

}  // namespace jobtest
