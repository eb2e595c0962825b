/*
 * Reads still pictures off the user-interface thread and keeps the results. Get looks in the kept
 * list by entry and file stamp. On a miss, Ask fills the single waiting slot and starts the worker
 * on first use. The worker reads through the entry's media source graph and posts the outcome,
 * which Keep stores within the byte budget before onRead runs. Requests and pictures each hold an
 * entry reference released by EntryRef.
 */
#include "player/PictureReader.h"
#include "engine/MediaSourceGraph.h"
#include "engine/MsgMng.h"
#include "platform/PathText.h"
#include "player/PlayerStrings.h"
#include <cstdlib>
#include <filesystem>
#include <pthread.h>

CPictureReader::Picture::~Picture()
{
    std::free(record.pbFormat);
    std::free(record.pbData);
}

CPictureReader::CPictureReader(IUiPoster& poster, std::function<void()> onRead)
    : m_poster(poster), m_onRead(std::move(onRead))
{
}

CPictureReader::~CPictureReader()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
        // A waiting request is dropped rather than read; join then waits only for a read already
        // running.
        m_waiting.reset();
    }
    m_cv.notify_all();
    if (m_worker.joinable())
        m_worker.join();
}

// A file that cannot be measured keeps the defaults (-1, 0), so two failed lookups give equal
// stamps and a kept failure is not read again.
CPictureReader::Stamp CPictureReader::StampOf(const CKMFile& entry)
{
    std::error_code ec;
    const std::filesystem::path path = PathFromWide(entry.m_fileName);
    Stamp stamp;
    const auto size = std::filesystem::file_size(path, ec);
    if (!ec)
        stamp.size = static_cast<int64_t>(size);
    const auto written = std::filesystem::last_write_time(path, ec);
    if (!ec)
        stamp.written = static_cast<int64_t>(written.time_since_epoch().count());
    return stamp;
}

CPictureReader::Picture* CPictureReader::Find(CKMFile* entry, const Stamp& stamp)
{
    for (auto it = m_kept.begin(); it != m_kept.end(); ++it) {
        if ((*it)->entry.get() != entry)
            continue;
        if ((*it)->stamp != stamp) {
            m_kept.erase(it);  // the file changed: what was read of it is gone
            return nullptr;
        }
        return it->get();
    }
    return nullptr;
}

CPictureReader::State CPictureReader::Get(CKMFile* entry, FRAME_RECORD** r)
{
    if (r)
        *r = nullptr;
    if (!entry)
        return State::Failed;
    const Stamp stamp = StampOf(*entry);
    if (Picture* picture = Find(entry, stamp)) {
        if (!picture->error.empty())
            return State::Failed;
        if (r)
            *r = &picture->record;
        return State::Ready;
    }
    // Repeated Gets while the entry's read waits or runs do not ask again; m_asked is cleared when
    // that read's outcome is kept.
    if (m_asked != entry || m_askedStamp != stamp)
        Ask(entry, stamp);
    return State::Reading;
}

std::wstring CPictureReader::Error(CKMFile* entry) const
{
    for (const auto& picture : m_kept)
        if (picture->entry.get() == entry)
            return picture->error;
    return {};
}

void CPictureReader::Retry(CKMFile* entry)
{
    m_kept.remove_if([entry](const std::shared_ptr<Picture>& p) { return p->entry.get() == entry && !p->error.empty(); });
}

void CPictureReader::Ask(CKMFile* entry, const Stamp& stamp)
{
    auto request = std::make_unique<Request>();
    // The reference taken here belongs to the request and is released by EntryRef when the request
    // is destroyed.
    entry->AddRefEntry();
    request->entry.reset(entry);
    request->source = entry->CurrentSource();
    request->position = entry->m_currentPosition;
    request->stamp = stamp;
    m_asked = entry;
    m_askedStamp = stamp;
    {
        std::lock_guard lock(m_mutex);
        m_waiting = std::move(request);  // an older waiting request is not read
        if (!m_worker.joinable())
            m_worker = std::thread([this] { WorkerLoop(); });
    }
    m_cv.notify_one();
}

void CPictureReader::SetBeforeRead(std::function<void()> hook)
{
    std::lock_guard lock(m_mutex);
    m_beforeRead = std::move(hook);
}

void CPictureReader::WorkerLoop()
{
    pthread_setname_np(pthread_self(), "km-picture");
    for (;;) {
        std::unique_ptr<Request> request;
        std::function<void()> beforeRead;
        {
            std::unique_lock lock(m_mutex);
            m_cv.wait(lock, [this] { return m_stop || m_waiting; });
            // Stop is checked before the slot, so a request still waiting at shut-down is never
            // read.
            if (m_stop)
                return;
            request = std::move(m_waiting);
            beforeRead = m_beforeRead;
        }
        if (beforeRead)
            beforeRead();
        std::shared_ptr<Picture> picture = Read(*request);
        request.reset();
        // The task holds only a weak pointer: once the reader is destroyed m_life expires and the
        // outcome is discarded.
        std::weak_ptr<int> life = m_life;
        m_poster.Post([this, life, picture] {
            if (!life.lock())
                return;
            // After an Ask for another entry or stamp, m_asked stays set, so that newer read still
            // counts as pending.
            if (m_asked == picture->entry.get() && m_askedStamp == picture->stamp)
                m_asked = nullptr;
            Keep(picture);
            if (m_onRead)
                m_onRead();
        });
    }
}

std::shared_ptr<CPictureReader::Picture> CPictureReader::Read(const Request& request)
{
    auto picture = std::make_shared<Picture>();
    picture->stamp = request.stamp;
    request.entry->AddRefEntry();
    picture->entry.reset(request.entry.get());
    ComPtr<IMediaSourceGraph> graph = request.source ? request.source.As<IMediaSourceGraph>() : ComPtr<IMediaSourceGraph>();
    if (!graph) {
        picture->error = PlayerText(IDS_PICTURE_NOT_READ);
        return picture;
    }
    CErrorMng errors;
    // Cleared first so the reason read afterwards belongs to this read; an empty reason falls back
    // to the generic text.
    errors.ClearError();
    FRAME_RECORD& rec = picture->record;
    const HRESULT hr = graph->ReadFrame(request.position, &rec, &rec.pbFormat, &rec.cbData, &rec.pbData);
    if (hr == S_OK)
        return picture;
    std::wstring reason;
    errors.IsLastError(&reason);
    picture->error = reason.empty() ? PlayerText(IDS_PICTURE_NOT_READ) : reason;
    return picture;
}

void CPictureReader::Keep(std::shared_ptr<Picture> picture)
{
    m_kept.remove_if([&](const std::shared_ptr<Picture>& p) { return p->entry.get() == picture->entry.get(); });
    m_kept.push_front(std::move(picture));
    size_t bytes = 0;
    for (auto it = m_kept.begin(); it != m_kept.end();) {
        bytes += (*it)->record.cbData;
        // The walk sums bytes newest first and erases any picture after the first once the sum
        // passes the budget. Erased sizes stay in the sum, so everything older goes too. For
        // example, with 200, 40 and 30 MiB the sums are 200, 240 and 270, so the first two are
        // kept.
        if (it != m_kept.begin() && bytes > kKeptBytes)
            it = m_kept.erase(it);
        else
            ++it;
    }
}
