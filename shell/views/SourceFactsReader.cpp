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
    if (FAILED(hr) || !graph) {
        facts.error = SourceText::OpenFailed(path, FAILED(hr) ? hr : E_FAIL);
        return facts;
    }
    SetSourceProperty(node.Get(), sourcekey::FileName, CVariant(path));
    SetSourceProperty(node.Get(), sourcekey::Type, CVariant(sourceType));
    hr = graph->Open(nullptr);
    // A disc is read title by title: already on a worker, it goes on here.
    if (hr == MS_OPEN_PENDING) hr = graph->ContinueOpen(nullptr);
    if (FAILED(hr)) {
        BSTR text = nullptr;
        if (SUCCEEDED(graph->GetLastError(&text))) facts.error = BstrToWString(text);
        SysFreeString(text);
        if (facts.error.empty()) facts.error = SourceText::OpenFailed(path, hr);
        return facts;
    }
    facts.source = ComPtr<IUnknown>(node.Get());
    return facts;
}

CSourceFactsReader::CSourceFactsReader(Post post, Open open) : m_post(std::move(post)), m_open(std::move(open)) {}

CSourceFactsReader::~CSourceFactsReader()
{
    m_shared->alive = false;
    {
        std::lock_guard<std::mutex> lock(m_shared->mutex);
        m_shared->quit = true;
        m_shared->queue.clear();
    }
    m_shared->wake.notify_all();
    if (m_worker.joinable()) m_worker.join();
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
        if (!entry || entry->HasOwnSource() || !entry->m_openError.empty()) continue;
        entry->AddRefEntry();
        requests.push_back({m_entries.size(), entry->m_fileName, entry->m_sourceType});
        m_entries.emplace_back(entry);
    }
    if (requests.empty()) return;
    {
        std::lock_guard<std::mutex> lock(m_shared->mutex);
        for (Request& r : requests) m_shared->queue.push_back(std::move(r));
    }
    m_shared->wake.notify_one();
    if (!m_worker.joinable()) m_worker = std::thread([this] { Work(); });
    if (m_progress) m_progress(m_done, m_entries.size());
}

void CSourceFactsReader::Work()
{
    pthread_setname_np(pthread_self(), "km-source-facts");
    const std::shared_ptr<Shared> shared = m_shared;
    for (;;) {
        Request request;
        unsigned generation = 0;
        {
            std::unique_lock<std::mutex> lock(shared->mutex);
            shared->wake.wait(lock, [&] { return shared->quit || !shared->queue.empty(); });
            if (shared->quit) return;
            request = std::move(shared->queue.front());
            shared->queue.pop_front();
            generation = shared->generation;
        }
        Facts facts = m_open(request.path, request.sourceType);
        {
            std::lock_guard<std::mutex> lock(shared->mutex);
            if (shared->quit) return;
        }
        // The task holds the facts: a source not applied goes on the window's
        // thread with the task, as every entry's source does.
        m_post([this, weak = std::weak_ptr<Shared>(shared), generation, index = request.index,
                facts = std::make_shared<Facts>(std::move(facts))]() mutable {
            const std::shared_ptr<Shared> state = weak.lock();
            if (!state || !state->alive) return;
            {
                std::lock_guard<std::mutex> lock(state->mutex);
                if (state->generation != generation) return;
            }
            Apply(index, std::move(*facts));
        });
    }
}

void CSourceFactsReader::Apply(size_t index, Facts facts)
{
    if (index >= m_entries.size()) return;
    CKMFilePtr entry = std::move(m_entries[index]);
    ++m_done;
    // Opened meanwhile (the user picked it) or taken out of the list: the
    // entry keeps what it has.
    if (entry && !entry->IsRemoved() && !entry->HasOwnSource() && entry->m_openError.empty()) {
        if (facts.source)
            entry->SetSource(facts.source.Get());
        else
            entry->m_openError = facts.error;
        if (m_applied) m_applied(entry.get());
    }
    if (m_progress) m_progress(m_done, m_entries.size());
    if (m_done == m_entries.size()) Finish();
}

void CSourceFactsReader::Cancel()
{
    if (!Busy()) return;
    {
        std::lock_guard<std::mutex> lock(m_shared->mutex);
        m_shared->queue.clear();
        ++m_shared->generation;
    }
    m_entries.resize(m_done);
    if (m_progress) m_progress(m_done, m_entries.size());
    Finish();
}

void CSourceFactsReader::Finish()
{
    m_entries.clear();
    m_done = 0;
}
