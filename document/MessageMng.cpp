/*
 * Copies each engine message into a call tagged with the current generation and queues it under
 * the shared lock, then posts at most one drain to the user-interface thread at a time. The drain
 * hands the queue to the handler in small batches and reposts itself while messages remain. A
 * message is delivered only if its generation is still the current one when its turn comes, so
 * NewGeneration silently discards everything queued earlier. DeliverPending empties the same queue
 * at once, outside the poster.
 */
#include "document/MessageMng.h"
#include "platform/UiPoster.h"
#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

CMessageMng::CMessageMng(IUiPoster* poster) : m_poster(poster), m_shared(std::make_shared<Shared>()) {}

CMessageMng::~CMessageMng() = default;

void CMessageMng::SetHandler(ITextMessageMngHandler* handler)
{
    m_shared->handler.store(handler);
}

ITextMessageMngHandler* CMessageMng::GetHandler() const
{
    return m_shared->handler.load();
}

void CMessageMng::NewGeneration()
{
    ++m_shared->generation;
}

void CMessageMng::DeliverPending()
{
    for (;;) {
        // The queue is swapped out under the lock so handlers run without holding it; the loop
        // repeats because handlers or the engine may queue more meanwhile.
        std::deque<Queued> pending;
        {
            std::lock_guard lock(m_shared->lock);
            pending.swap(m_shared->queue);
        }
        if (pending.empty()) return;
        for (Queued& q : pending) {
            // A handler may start a new generation (end the run): check each in turn.
            if (q.generation != m_shared->generation.load()) continue;
            if (ITextMessageMngHandler* h = m_shared->handler.load()) q.deliver(*h);
        }
    }
}

void CMessageMng::Dispatch(Delivery deliver)
{
    // Without a poster the call is made directly on the engine's thread, so no generation check
    // applies.
    if (!m_poster) {
        if (ITextMessageMngHandler* h = m_shared->handler.load()) deliver(*h);
        return;
    }
    {
        std::lock_guard lock(m_shared->lock);
        m_shared->queue.push_back({m_shared->generation.load(), std::move(deliver)});
        // A drain is already on its way; it reads the queue and this flag under the same lock, so
        // it will pick up this message.
        if (m_shared->posted) return;
        m_shared->posted = true;
    }
    // Taken weakly so a drain that runs after the manager is destroyed finds nothing and returns.
    std::weak_ptr<Shared> weak = m_shared;
    IUiPoster* poster = m_poster;
    m_poster->Post([weak, poster] { Drain(weak, poster); });
}

void CMessageMng::Drain(const std::weak_ptr<Shared>& weak, IUiPoster* poster)
{
    const auto start = std::chrono::steady_clock::now();
    bool more = false;
    do {
        std::shared_ptr<Shared> shared = weak.lock();
        if (!shared) return;
        std::vector<Queued> turn;
        {
            std::lock_guard lock(shared->lock);
            // For example, with 40 messages queued, turns take 16, 16, then 8, as long as the 15
            // ms slice lasts.
            const size_t n = std::min(shared->queue.size(), kMessagesPerTurn);
            for (size_t i = 0; i < n; ++i) {
                turn.push_back(std::move(shared->queue.front()));
                shared->queue.pop_front();
            }
            more = !shared->queue.empty();
            // Cleared when the queue is empty, so the next Dispatch posts a fresh drain; left true
            // when a repost below will follow.
            shared->posted = more;
        }
        for (Queued& q : turn) {
            // A handler may start a new generation (stop a job): check each in turn.
            if (q.generation != shared->generation.load()) continue;
            if (ITextMessageMngHandler* h = shared->handler.load()) q.deliver(*h);
        }
    } while (more && std::chrono::steady_clock::now() - start < kTimeSlice);
    if (more) poster->PostNextTurn([weak, poster] { Drain(weak, poster); });
}

HRESULT CMessageMng::OnTextMessage(const wchar_t* text, DWORD flags)
{
    // The engine's text is copied because the queued call runs later; a null text becomes an empty
    // string.
    std::wstring copy = text ? text : L"";
    Dispatch([copy, flags](ITextMessageMngHandler& h) { h.OnTextMessage(copy.c_str(), flags); });
    return S_OK;
}

HRESULT CMessageMng::OnNotifyMessage(DWORD id, DWORD value, DWORD extra)
{
    Dispatch([id, value, extra](ITextMessageMngHandler& h) { h.OnNotifyMessage(id, value, extra); });
    return S_OK;
}

HRESULT CMessageMng::OnNotifyText(DWORD id, const wchar_t* text, DWORD flags)
{
    std::wstring copy = text ? text : L"";
    Dispatch([id, copy, flags](ITextMessageMngHandler& h) { h.OnNotifyText(id, copy.c_str(), flags); });
    return S_OK;
}
