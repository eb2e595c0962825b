/*
 * Keeps the grabber's pending still requests and the one in the running pass under one mutex.
 * Callers add and cancel requests and signal. The worker waits in WaitWork, takes requests with
 * Pick, grabs outside the lock and reports back with Finish. Cancelling a request already in the
 * pass only sets its flag, which the grabbing code reads through its own shared pointer.
 */
#include "player/GrabQueue.h"
#include <algorithm>

// The grab reference lives exactly as long as the request, so entry must not be null; whoever
// drops the last shared pointer releases it.
CGrabRequest::CGrabRequest(CKMFile* e, ComPtr<IUnknown> src, int64_t pos, int64_t stopTime)
    : entry(e), source(std::move(src)), position(pos), stop(stopTime)
{
    entry->GrabAddRef();
}

CGrabRequest::~CGrabRequest() { entry->GrabRelease(); }

bool CGrabQueue::Add(GrabRequestPtr request)
{
    std::lock_guard<std::mutex> lk(m_mutex);
    auto same = [&](const GrabRequestPtr& q) { return q->entry == request->entry && !q->cancelled.load(); };
    // Cancelled requests do not count, so an entry whose request was cancelled mid-pass can be
    // asked for again at once.
    if ((m_inPass && same(m_inPass)) || std::any_of(m_requests.begin(), m_requests.end(), same)) return false;
    m_requests.push_back(std::move(request));
    return true;
}

GrabRequestPtr CGrabQueue::Pick()
{
    std::lock_guard<std::mutex> lk(m_mutex);
    while (!m_requests.empty()) {
        GrabRequestPtr q = std::move(m_requests.front());
        m_requests.pop_front();
        if (q->cancelled.load() || q->entry->IsRemoved()) continue;  // dropped
        m_inPass = q;
        return q;
    }
    return nullptr;
}

void CGrabQueue::Finish(const GrabRequestPtr& request)
{
    std::lock_guard<std::mutex> lk(m_mutex);
    // Only the request now in the pass is cleared; finishing one that a later Pick has replaced
    // leaves the newer one alone.
    if (m_inPass == request) m_inPass = nullptr;
}

template <class Match>
void CGrabQueue::CancelIf(Match match)
{
    std::lock_guard<std::mutex> lk(m_mutex);
    // Flagged before erasing, so any other holder of a dropped request sees it cancelled.
    for (auto& q : m_requests)
        if (match(q)) q->cancelled = true;
    m_requests.erase(std::remove_if(m_requests.begin(), m_requests.end(), match), m_requests.end());
    if (m_inPass && match(m_inPass)) m_inPass->cancelled = true;
}

void CGrabQueue::Remove(CKMFile* entry)
{
    CancelIf([entry](const GrabRequestPtr& q) { return !entry || q->entry == entry; });
}

void CGrabQueue::KeepOnly(CKMFile* entry)
{
    CancelIf([entry](const GrabRequestPtr& q) { return q->entry != entry; });
}

void CGrabQueue::CancelInPass()
{
    std::lock_guard<std::mutex> lk(m_mutex);
    if (m_inPass) m_inPass->cancelled = true;
}

size_t CGrabQueue::PendingCount() const
{
    std::lock_guard<std::mutex> lk(m_mutex);
    return m_requests.size();
}

bool CGrabQueue::HasRequestFor(CKMFile* entry) const
{
    std::lock_guard<std::mutex> lk(m_mutex);
    auto same = [&](const GrabRequestPtr& q) { return q->entry == entry && !q->cancelled.load(); };
    return (m_inPass && same(m_inPass)) || std::any_of(m_requests.begin(), m_requests.end(), same);
}

void CGrabQueue::Signal()
{
    {
        std::lock_guard<std::mutex> lk(m_mutex);
        m_signal = true;
    }
    m_cv.notify_all();
}

void CGrabQueue::Wake()
{
    { std::lock_guard<std::mutex> lk(m_mutex); }
    m_cv.notify_all();
}

bool CGrabQueue::WaitWork(const std::atomic<bool>& stop)
{
    std::unique_lock<std::mutex> lk(m_mutex);
    m_cv.wait(lk, [&] { return m_signal || stop.load(); });
    // The signal is one flag, so several Signals before a wait give a single wake; a woken worker
    // must Pick until null to see them all.
    m_signal = false;
    return !stop.load();
}
