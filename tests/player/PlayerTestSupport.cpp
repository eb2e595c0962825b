/*
 * Implements the player-test doubles. FrameCounter turns a 24-bit frame into top-down rows and
 * reads its counter. CRecordingCtrl copies each frame it is given. CFakeSource::BuildGraph makes a
 * new CFakeGraph on each call and remembers the last one of each kind. The graph's filters
 * register the player's frame sink and grab callback back into that graph. Run on a grab graph
 * hands over the scripted sample or queues an end event, and GetEvent pops the event queue. Each
 * graph's mutex guards these registrations and the queue, and every callback is made after the
 * lock is released.
 */
#include "PlayerTestSupport.h"
#include "fixtures/MediaFixtures.h"
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <future>
#include <thread>

namespace ptest {

int FrameCounter(const std::vector<BYTE>& format, const std::vector<BYTE>& data)
{
    if (format.size() < sizeof(BITMAPINFOHEADER)) return -1;
    BITMAPINFOHEADER h;
    std::memcpy(&h, format.data(), sizeof(h));
    // Rows are padded to 4 bytes. For w = 2: 2*3 = 6, plus 3 is 9, and &~3 gives a stride of 8.
    const int w = h.biWidth, rows = std::abs(h.biHeight), stride = (w * 3 + 3) & ~3;
    // Anything but 24 bits, or data shorter than stride times rows, is unreadable.
    if (h.biBitCount != 24 || data.size() < static_cast<size_t>(stride) * rows) return -1;
    std::vector<uint8_t> topDown(static_cast<size_t>(stride) * rows);
    for (int y = 0; y < rows; ++y)
        std::memcpy(&topDown[static_cast<size_t>(y) * stride],
                    &data[static_cast<size_t>(h.biHeight > 0 ? rows - 1 - y : y) * stride], stride);
    return fixtures::ReadCounterRgb24(topDown.data(), stride, w, rows);
}


// ---- poster ----

// ---- control ----

void CRecordingCtrl::OnFrame(FRAME_RECORD* frame)
{
    // A null record is still counted, because ASSERT_NE returns from this function before any copy
    // is made.
    ++frames;
    ASSERT_NE(frame, nullptr);
    lastFormat.assign(frame->pbFormat, frame->pbFormat + frame->cbFormat);
    lastData.assign(frame->pbData, frame->pbData + frame->cbData);
    lastBlock = frame->pbData;
    // Summing every byte makes the whole block be read.
    for (BYTE b : lastData) checksum += b;
    if (!lastData.empty()) firstBytes.push_back(lastData.front());
}

void CRecordingCtrl::OnPlayEnd()
{
    ++playEnds;
    // Sets the player's rewind flag, as the preview control does.
    m_player.MarkPlayEnded();
}

// ---- graph parts ----

class CFakePicture : public CComObjectBase<IBaseFilter, IFrameDraw, IFilterMode> {
public:
    explicit CFakePicture(CFakeGraph& graph) : m_graph(graph) {}
    HRESULT GetName(const wchar_t** name) override
    {
        *name = L"MainVideoFilter";
        return S_OK;
    }
    HRESULT GetPin(PIN_DIRECTION, int, IPin**) override { return E_FAIL; }
    // The sink is stored under the graph's mutex so that CFakeGraph::Draw, called from the test's
    // thread, sees it.
    HRESULT SetFrameDraw(IFrameDraw* sink) override
    {
        std::lock_guard<std::mutex> lk(m_graph.mutex);
        m_graph.m_draw = ComPtr<IFrameDraw>(sink);
        return S_OK;
    }
    HRESULT DrawFrame(DWORD, BYTE*, DWORD, BYTE*, REFERENCE_TIME*, DWORD) override { return E_NOTIMPL; }
    HRESULT UpdatePosition(REFERENCE_TIME*, DWORD) override { return E_NOTIMPL; }
    HRESULT SetFilterMode(int mode) override
    {
        std::lock_guard<std::mutex> lk(m_graph.mutex);
        m_graph.filterMode = mode;
        return S_OK;
    }

private:
    CFakeGraph& m_graph;
};

class CFakePin : public CComObjectBase<IPin> {
public:
    HRESULT ConnectionMediaType(AM_MEDIA_TYPE* mt) override
    {
        std::vector<BYTE> f = MakeFormat(4, 2);
        mt->cbFormat = static_cast<DWORD>(f.size());
        // The buffer is malloc'd and handed to the caller with the type. Every grab type here is a
        // 4 x 2 picture.
        mt->pbFormat = static_cast<BYTE*>(std::malloc(f.size()));
        std::memcpy(mt->pbFormat, f.data(), f.size());
        return S_OK;
    }
    HRESULT QueryDirection(PIN_DIRECTION* dir) override
    {
        *dir = PINDIR_INPUT;
        return S_OK;
    }
};

class CFakeGrabber : public CComObjectBase<IBaseFilter, ISampleGrabber> {
public:
    explicit CFakeGrabber(CFakeGraph& graph) : m_graph(graph) {}
    HRESULT GetName(const wchar_t** name) override
    {
        *name = L"Grabber";
        return S_OK;
    }
    HRESULT GetPin(PIN_DIRECTION, int, IPin** pin) override
    {
        *pin = MakeComObject<CFakePin>().Detach();
        return S_OK;
    }
    HRESULT SetCallback(ISampleGrabberCB* cb, LONG) override
    {
        std::lock_guard<std::mutex> lk(m_graph.mutex);
        m_graph.m_grabCb = ComPtr<ISampleGrabberCB>(cb);
        return S_OK;
    }
    HRESULT SetOneShot(BOOL) override { return S_OK; }
    HRESULT SetBufferSamples(BOOL) override { return S_OK; }
    HRESULT GetConnectedMediaType(AM_MEDIA_TYPE*) override { return E_NOTIMPL; }

private:
    CFakeGraph& m_graph;
};

class CFakeSample : public CComObjectBase<IMediaSample> {
public:
    // The sample refers to the bytes rather than copying them, so they must outlive it; Run and
    // GetEvent pass the graph's own script.
    explicit CFakeSample(std::vector<BYTE>& bytes) : m_bytes(bytes) {}
    HRESULT GetPointer(BYTE** buffer) override
    {
        *buffer = m_bytes.data();
        return S_OK;
    }
    LONG GetActualDataLength() override { return static_cast<LONG>(m_bytes.size()); }

private:
    std::vector<BYTE>& m_bytes;
};

// ---- graph ----

HRESULT CFakeGraph::FindFilterByName(const wchar_t* name, IBaseFilter** filter)
{
    *filter = nullptr;
    if (std::wcscmp(name, L"MainVideoFilter") == 0)
        *filter = MakeComObject<CFakePicture>(*this).Detach();
    else if (std::wcscmp(name, L"Grabber") == 0 && !m_playback)
        *filter = MakeComObject<CFakeGrabber>(*this).Detach();
    return *filter ? S_OK : E_FAIL;
}

HRESULT CFakeGraph::Run()
{
    ++runs;
    state = State_Running;
    // Playback graphs get their frames from the test through the registered IFrameDraw.
    if (m_playback) return S_OK;
    ComPtr<ISampleGrabberCB> cb;
    {
        std::lock_guard<std::mutex> lk(mutex);
        // The callback is copied out under the lock and called after it is released; the mutex is
        // not recursive, so a callback that calls back into the graph would otherwise deadlock.
        cb = m_grabCb;
    }
    if (m_script.grab == GraphScript::Sample && cb) {
        ComPtr<CFakeSample> sample = MakeComObject<CFakeSample>(m_script.sample);
        cb->SampleCB(0, sample.Get());
    } else if (m_script.grab == GraphScript::EndWithoutSample) {
        // Hang and SampleAtFirstPoll do nothing here. This case queues EC_COMPLETE and sends its
        // note.
        Notify(EC_COMPLETE, 0, 0);
    }
    return S_OK;
}

HRESULT CFakeGraph::Pause()
{
    ++pauses;
    state = State_Paused;
    return S_OK;
}

HRESULT CFakeGraph::Stop()
{
    ++stops;
    state = State_Stopped;
    return S_OK;
}

HRESULT CFakeGraph::GetState(LONG, LONG* s)
{
    *s = state;
    return S_OK;
}

HRESULT CFakeGraph::SetPositions(LONGLONG* current, DWORD, LONGLONG* stop, DWORD)
{
    std::lock_guard<std::mutex> lk(mutex);
    if (current) seeks.push_back(*current);
    if (stop) lastStop = *stop;
    return S_OK;
}

HRESULT CFakeGraph::GetEvent(LONG* code, LONG_PTR* p1, LONG_PTR* p2, LONG)
{
    ComPtr<ISampleGrabberCB> late;
    {
        std::lock_guard<std::mutex> lk(mutex);
        // The late sample is sent at most once, on the first poll after a callback has been
        // registered.
        if (!m_playback && m_script.grab == GraphScript::SampleAtFirstPoll && !m_lateSampleSent && m_grabCb) {
            m_lateSampleSent = true;
            late = m_grabCb;
        }
    }
    if (late) {
        ComPtr<CFakeSample> sample = MakeComObject<CFakeSample>(m_script.sample);
        late->SampleCB(0, sample.Get());
    }
    std::lock_guard<std::mutex> lk(mutex);
    // The timeout is ignored: an empty queue returns E_ABORT at once.
    if (m_events.empty()) return E_ABORT;
    *code = m_events.front();
    *p1 = *p2 = 0;
    m_events.pop_front();
    return S_OK;
}

HRESULT CFakeGraph::SetNotifyWindow(IGraphNotify* notify, LONG, LONG_PTR instance)
{
    std::lock_guard<std::mutex> lk(mutex);
    m_notify = ComPtr<IGraphNotify>(notify);
    m_instance = instance;
    return S_OK;
}

HRESULT CFakeGraph::Notify(LONG code, LONG_PTR, LONG_PTR)
{
    ComPtr<IGraphNotify> notify;
    LONG_PTR instance = 0;
    {
        std::lock_guard<std::mutex> lk(mutex);
        m_events.push_back(code);
        notify = m_notify;
        instance = m_instance;
    }
    // The note is sent outside the lock, with the registered instance.
    if (notify) notify->OnGraphNotify(0x478, instance);
    return S_OK;
}

void CFakeGraph::QueueEvent(LONG code)
{
    std::lock_guard<std::mutex> lk(mutex);
    m_events.push_back(code);
}

IFrameDraw* CFakeGraph::Draw()
{
    std::lock_guard<std::mutex> lk(mutex);
    // Returns a raw pointer; the graph keeps the reference.
    return m_draw.Get();
}

std::pair<IGraphNotify*, LONG_PTR> CFakeGraph::NoteTarget()
{
    std::lock_guard<std::mutex> lk(mutex);
    return {m_notify.Get(), m_instance};
}

// ---- source ----

HRESULT CFakeSource::BuildGraph(LONG forPlayback, IUnknown** graph)
{
    *graph = nullptr;
    // The hook runs before the count and the build, so a test can hold a grab build on the worker.
    if (!forPlayback && beforeGrabBuild) beforeGrabBuild();
    // Failed builds are counted too.
    ++(forPlayback ? playbackBuilds : grabBuilds);
    if (FAILED(buildResult)) {
        CErrorMng().SetError(buildError);  // the engine's last error of this thread
        return buildResult;
    }
    // Each build gets its own graph with a copy of the source's current script.
    ComPtr<CFakeGraph> g = MakeComObject<CFakeGraph>(forPlayback != 0, script);
    {
        std::lock_guard<std::mutex> lk(mutex);
        (forPlayback ? lastPlayback : lastGrab) = g;
    }
    *graph = static_cast<IGraphBuilder*>(g.Detach());
    // Detach passes the graph's reference to the caller.
    return S_OK;
}

CKMFilePtr MakeVideoEntry(const ComPtr<CFakeSource>& source, const std::wstring& name)
{
    CKMFilePtr entry = CKMFile::Create(name, 0);
    entry->SetSource(source.Get());
    entry->m_hasVideo = 1;
    entry->m_hasFrameSize = 1;
    entry->m_duration = 10 * kSecond;
    return entry;
}

std::vector<BYTE> MakeFormat(int w, int h)
{
    BITMAPINFOHEADER bih{};
    bih.biSize = sizeof(bih);
    bih.biWidth = w;
    bih.biHeight = h;
    bih.biPlanes = 1;
    bih.biBitCount = 24;
    // The padded stride times h. For 4 x 2: 12 bytes a row, which is already a multiple of 4, so
    // 24.
    bih.biSizeImage = static_cast<DWORD>(((w * 3 + 3) & ~3) * h);
    std::vector<BYTE> out(sizeof(bih));
    std::memcpy(out.data(), &bih, sizeof(bih));
    return out;
}

void WithWatchdog(std::chrono::milliseconds limit, const std::function<void()>& body)
{
    std::promise<void> done;
    auto finished = done.get_future();
    // The worker captures body and done by reference, so it must finish or the process must end
    // before they go out of scope.
    std::thread worker([&] {
        body();
        done.set_value();
    });
    if (finished.wait_for(limit) != std::future_status::ready) {
        ADD_FAILURE() << "the test hung";
        // The hung worker cannot be joined. _Exit ends the process at once, without unwinding, and
        // returns 3.
        std::_Exit(3);
    }
    worker.join();
}

}  // namespace ptest
