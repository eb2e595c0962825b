/*
 * Reads each queued entry's path on a single worker thread, opens it with the engine and posts the
 * result back, so that Apply updates the entry on the window's thread. Read queues requests under
 * the shared mutex and starts the worker the first time it is needed. The worker tags each posted
 * result with the generation it took the request under, so a Cancel, which bumps the generation,
 * turns late results into no-ops. The destructor clears the queue and sets quit; a worker still
 * inside open is handed to a list that lives until the program ends, instead of being joined.
 */
#include "shell/views/SourceFactsReader.h"
#include "engine/EngineIds.h"
#include "engine/EngineNode.h"
#include "engine/MediaSourceGraph.h"
#include "engine/MediaSourceKeys.h"
#include "model/source/PropertyAccess.h"
#include "model/source/SourceStrings.h"
#include "platform/ClassRegistry.h"
#include <pthread.h>

CSourceFactsReader::Facts CSourceFactsReader::OpenWithEngine(const std::wstring& path, int32_t sourceType)
{
    CoInitialize();
    Facts facts;
    ComPtr<IEngineNode> node;
    HRESULT hr = CoCreate(CLSID_MediaSource, node);
    ComPtr<IMediaSourceGraph> graph = node ? node.As<IMediaSourceGraph>() : nullptr;
    // hr may succeed while the node lacks the graph interface; E_FAIL is reported then, so the
    // message never carries a success code.
    if (FAILED(hr) || !graph) {
        facts.error = SourceText::OpenFailed(path, FAILED(hr) ? hr : E_FAIL);
        return facts;
    }
    SetSourceProperty(node.Get(), sourcekey::FileName, CVariant(path));
    SetSourceProperty(node.Get(), sourcekey::Type, CVariant(sourceType));
    hr = graph->Open(nullptr);
    // A disc is read title by title: already on a worker, it goes on here.
    if (hr == MS_OPEN_PENDING) hr = graph->ContinueOpen(nullptr);
    // The engine's own error text is preferred; the generic message is used only when the engine
    // gives none.
    if (FAILED(hr)) {
        BSTR text = nullptr;
        if (SUCCEEDED(graph->GetLastError(&text))) facts.error = BstrToWString(text);
        SysFreeString(text);
        if (facts.error.empty()) facts.error = SourceText::OpenFailed(path, hr);
        return facts;
    }
    // The facts are copied out of the node, and the node and its source are let go when the
    // ComPtrs leave scope.
    facts.facts = ReadSourceFacts(node.Get());
    facts.read = true;
    return facts;
}

namespace {
// Workers let go in the middle of a read. They finish that read alone and are
// joined when the program ends: this list is made at the first of them, after
// the engine's own objects, so it goes before those.
class CFinishingWorkers {
public:
    static void Adopt(std::thread worker)
    {
        static CFinishingWorkers all;
        std::lock_guard<std::mutex> lock(all.m_mutex);
        all.m_workers.push_back(std::move(worker));
    }
    ~CFinishingWorkers()
    {
        // Each adopted worker meets quit set and an empty queue, so it returns right after its
        // current open.
        for (std::thread& worker : m_workers)
            if (worker.joinable()) worker.join();
    }

private:
    std::mutex m_mutex;
    std::vector<std::thread> m_workers;
};
}  // namespace

CSourceFactsReader::CSourceFactsReader(Post post, Open open)
{
    m_shared->post = std::move(post);
    m_shared->open = std::move(open);
    // apply captures this; posted tasks call it only while alive is true, and the destructor
    // clears alive first.
    m_shared->apply = [this](size_t index, Facts facts) { Apply(index, std::move(facts)); };
}

CSourceFactsReader::~CSourceFactsReader()
{
    // Cleared before anything else, so a task already posted but not yet run finds the reader gone
    // and skips apply.
    m_shared->alive = false;
    bool reading = false;
    {
        std::lock_guard<std::mutex> lock(m_shared->mutex);
        m_shared->quit = true;
        m_shared->queue.clear();
        // reading is sampled under the same lock that sets quit: a worker not inside open will see
        // quit before it can start another file.
        reading = m_shared->reading;
    }
    m_shared->wake.notify_all();
    // No worker exists when Read never queued anything.
    if (!m_worker.joinable()) return;
    if (reading)
        CFinishingWorkers::Adopt(std::move(m_worker));
    else
        m_worker.join();  // waiting for work: it sees quit at once
}

void CSourceFactsReader::SetHandlers(Applied applied, Progress progress)
{
    m_applied = std::move(applied);
    m_progress = std::move(progress);
}

void CSourceFactsReader::Read(const std::vector<CKMFile*>& entries)
{
    std::vector<Request> requests;
    for (CKMFile* entry : entries) {
        // Entries already read, opened with their own source, or marked unreadable are skipped.
        if (!entry || entry->m_infoRead || entry->HasOwnSource() || !entry->m_openError.empty()) continue;
        entry->AddRefEntry();
        // The index is the entry's slot in m_entries: with two entries already held, the next
        // request gets index 2.
        requests.push_back({m_entries.size(), entry->m_fileName, entry->m_sourceType});
        m_entries.emplace_back(entry);
    }
    if (requests.empty()) return;
    {
        std::lock_guard<std::mutex> lock(m_shared->mutex);
        for (Request& r : requests) m_shared->queue.push_back(std::move(r));
    }
    m_shared->wake.notify_one();
    // The thread holds its own reference to the shared state, so it can outlive this reader.
    if (!m_worker.joinable()) m_worker = std::thread([shared = m_shared] { Work(shared); });
    // Reported at once, so the total grows as soon as entries are queued, e.g. (0, 3) for a fresh
    // read of three.
    if (m_progress) m_progress(m_done, m_entries.size());
}

void CSourceFactsReader::Work(const std::shared_ptr<Shared>& shared)
{
    pthread_setname_np(pthread_self(), "km-source-facts");
    std::unique_lock<std::mutex> lock(shared->mutex);
    for (;;) {
        // The predicate also catches a queue that was filled before the wait began, and it guards
        // against spurious wakeups.
        shared->wake.wait(lock, [&] { return shared->quit || !shared->queue.empty(); });
        if (shared->quit) return;
        const Request request = std::move(shared->queue.front());
        shared->queue.pop_front();
        // Taken together with the request under the lock, so a Cancel made after this point makes
        // the posted result stale.
        const unsigned generation = shared->generation;
        shared->reading = true;
        // The lock is dropped during open, so Read, Cancel and the destructor are not held up by a
        // slow file.
        lock.unlock();
        Facts facts = shared->open(request.path, request.sourceType);
        lock.lock();
        shared->reading = false;
        // Checked under the lock before posting, so no task is posted after the destructor has set
        // quit.
        if (shared->quit) return;
        shared->post([weak = std::weak_ptr<Shared>(shared), generation, index = request.index,
                      facts = std::make_shared<Facts>(std::move(facts))]() mutable {
            const std::shared_ptr<Shared> state = weak.lock();
            if (!state || !state->alive) return;
            {
                std::lock_guard<std::mutex> stateLock(state->mutex);
                // A result read before a Cancel carries the old generation and is dropped here.
                if (state->generation != generation) return;
            }
            state->apply(index, std::move(*facts));
        });
    }
}

void CSourceFactsReader::Apply(size_t index, Facts facts)
{
    // Guards against results that arrive after Cancel or Finish shrank m_entries.
    if (index >= m_entries.size()) return;
    // Moving out leaves the slot null, so the held entry is let go here whether or not the facts
    // are applied.
    CKMFilePtr entry = std::move(m_entries[index]);
    ++m_done;
    // Opened meanwhile (the user picked it) or taken out of the list: the
    // entry keeps what it has.
    if (entry && !entry->IsRemoved() && !entry->m_infoRead && !entry->HasOwnSource()
        && entry->m_openError.empty()) {
        if (facts.read)
            entry->ApplyFacts(facts.facts);
        else
            entry->m_openError = facts.error;
        if (m_applied) m_applied(entry.get());
    }
    if (m_progress) m_progress(m_done, m_entries.size());
    // With three queued, the third Apply makes m_done 3 and Finish empties the list, so Busy turns
    // false.
    if (m_done == m_entries.size()) Finish();
}

void CSourceFactsReader::Cancel()
{
    if (!Busy()) return;
    {
        std::lock_guard<std::mutex> lock(m_shared->mutex);
        m_shared->queue.clear();
        // Bumping the generation makes every result already posted, or still being read, do
        // nothing when it runs.
        ++m_shared->generation;
    }
    // The worker posts results in queue order, so the first m_done slots are the applied ones;
    // dropping the rest lets go of the unread entries. E.g. with five queued and two applied,
    // progress reports (2, 2).
    m_entries.resize(m_done);
    if (m_progress) m_progress(m_done, m_entries.size());
    Finish();
}

void CSourceFactsReader::Finish()
{
    // Indices restart, so the next Read hands out index 0 again.
    m_entries.clear();
    m_done = 0;
}
