/*
 * Builds the graph for an input and uses a grab graph to read the picture at a given time.
 * ReadPictureAt creates a grab graph and gives its "Grabber" filter a CFirstSample callback.
 * GrabFirst then seeks, runs the graph and waits for the first delivered frame, an end event or a
 * stall. After a success, the connected media type is read. The graph is torn down before the
 * format and bytes are copied into std::malloc'ed blocks for the caller. The session's
 * last-progress time pushes GrabFirst's deadline forward each time a picture is decoded.
 */
#include "mediaeng/playback/PlaybackGraphBuilder.h"
#include "engine/PlaybackHelpers.h"
#include "mediaeng/core/EngineTexts.h"
#include "mediaeng/playback/MediaGraph.h"
#include "platform/Sync.h"
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace mediaeng::playback {

HRESULT CreateMediaGraph(const CPlaybackInput& input, int flag, IGraphBuilder** graph, std::wstring* error)
{
    if (!graph) return E_POINTER;
    *graph = nullptr;
    // Unknown flags are refused before any graph is made; *graph stays null.
    if (flag != MEDIA_GRAPH_GRAB && flag != MEDIA_GRAPH_PLAYBACK) return E_INVALIDARG;
    auto kind = flag == MEDIA_GRAPH_PLAYBACK ? playback::SessionKind::Playback : playback::SessionKind::Grab;
    ComPtr<playback::CMediaGraph> g = MakeComObject<playback::CMediaGraph>(kind);
    HRESULT hr = g->Open(input, error);
    if (FAILED(hr)) return hr;
    *graph = static_cast<IGraphBuilder*>(g.Detach());
    return S_OK;
}

namespace {

// Keeps the first sample of a grab.
class CFirstSample : public CComObjectBase<ISampleGrabberCB> {
public:
    HRESULT SampleCB(double, IMediaSample* sample) override
    {
        BYTE* p = nullptr;
        // Only the first sample is kept; later ones are ignored but still return S_OK. m_ready is
        // set only after the copy, so a waiter that sees it finds the bytes complete.
        if (m_ready.IsSet() || !sample || FAILED(sample->GetPointer(&p))) return S_OK;
        m_bytes.assign(p, p + sample->GetActualDataLength());
        m_ready.Set();
        return S_OK;
    }
    // Never called here, because the callback is registered for SampleCB (which 0).
    HRESULT BufferCB(double, BYTE*, LONG) override { return S_OK; }
    CEvent m_ready;
    std::vector<BYTE> m_bytes;
};

// The grab gives up once no picture came for timeLimitMs: a read that keeps
// decoding on its way to the time (a slow machine, a long keyframe interval)
// goes on however long it takes.
HRESULT GrabFirst(IGraphBuilder* graph, const CPlaybackSession& session, REFERENCE_TIME time, DWORD timeLimitMs,
                  CFirstSample& cb)
{
    ComPtr<IBaseFilter> grabber;
    HRESULT hr = graph->FindFilterByName(L"Grabber", grabber.ReleaseAndGetAddressOf());
    if (FAILED(hr)) return hr;
    ComPtr<ISampleGrabber> sg = grabber.As<ISampleGrabber>();
    if (!sg) return E_NOINTERFACE;
    sg->SetCallback(&cb, 0);
    // One-shot makes the grab session finish after its first delivered frame.
    sg->SetOneShot(1);
    ComPtr<IMediaSeeking> seeking = ComPtr<IGraphBuilder>(graph).As<IMediaSeeking>();
    ComPtr<IMediaControl> control = ComPtr<IGraphBuilder>(graph).As<IMediaControl>();
    ComPtr<IMediaEventEx> events = ComPtr<IGraphBuilder>(graph).As<IMediaEventEx>();
    LONGLONG pos = time;
    hr = seeking->SetPositions(&pos, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning);
    if (FAILED(hr)) return hr;
    hr = control->Run();
    if (FAILED(hr)) return hr;
    const auto limit = std::chrono::milliseconds(timeLimitMs);
    const auto start = std::chrono::steady_clock::now();
    hr = E_ABORT;
    // The deadline is recomputed each pass. For example, with a 10000 ms limit and the last
    // progress 8 s after start, the loop runs until 18 s after start.
    while (std::chrono::steady_clock::now() < std::max(start, session.LastGrabProgress()) + limit) {
        if (cb.m_ready.Wait(10) == WAIT_OBJECT_0) {
            hr = S_OK;
            break;
        }
        LONG code = 0;
        LONG_PTR p1 = 0, p2 = 0;
        if (SUCCEEDED(events->GetEvent(&code, &p1, &p2, 0))) {
            // An event ends the wait. A sample that arrived anyway means success. EC_COMPLETE
            // without a picture gives E_FAIL, and any other event carries its HRESULT in p1, or
            // gives E_FAIL when p1 is 0.
            hr = cb.m_ready.IsSet() ? S_OK : (code == EC_COMPLETE ? E_FAIL : static_cast<HRESULT>(p1 ? p1 : E_FAIL));
            break;
        }
    }
    // Stopped after every outcome once Run succeeded.
    control->Stop();
    return hr;
}

}  // namespace

HRESULT ReadPictureAt(const CPlaybackInput& input, REFERENCE_TIME time, DWORD* formatSize, BYTE** format,
                      DWORD* dataSize, BYTE** data, std::wstring* error, DWORD timeLimitMs)
{
    if (!formatSize || !format || !dataSize || !data) return E_POINTER;
    // Old blocks are freed and the outputs zeroed first, so every failure return leaves them
    // empty.
    std::free(*format);
    std::free(*data);
    *format = *data = nullptr;
    *formatSize = *dataSize = 0;
    ComPtr<IGraphBuilder> graph;
    HRESULT hr = CreateMediaGraph(input, MEDIA_GRAPH_GRAB, graph.ReleaseAndGetAddressOf(), error);
    if (FAILED(hr)) return hr;
    // The cast holds because CreateMediaGraph always makes a CMediaGraph. The session gets the
    // same limit so that its demuxer deadline matches the wait.
    CPlaybackSession& session = static_cast<playback::CMediaGraph*>(graph.Get())->Session();
    session.SetGrabTimeLimit(std::chrono::milliseconds(timeLimitMs));
    ComPtr<CFirstSample> cb = MakeComObject<CFirstSample>();
    hr = GrabFirst(graph.Get(), session, time, timeLimitMs, *cb);
    // mt is filled only on the success path and is read only when hr succeeded.
    AM_MEDIA_TYPE mt;
    if (SUCCEEDED(hr)) {
        ComPtr<IBaseFilter> grabber;
        hr = graph->FindFilterByName(L"Grabber", grabber.ReleaseAndGetAddressOf());
        if (SUCCEEDED(hr)) hr = grabber.As<ISampleGrabber>()->GetConnectedMediaType(&mt);
    } else if (error) {
        *error = GetGraphError(graph.Get());
        // Falls back to a generic text when the graph recorded no error.
        if (error->empty()) *error = EngineText(text::kNoPictureAtTime);
    }
    // The graph is torn down on every path once mt has been taken.
    ClearGraphFull(graph.Get());
    if (FAILED(hr)) return hr;
    // _SaveFormat copies the format into *format; mt's own block is then released either way.
    hr = CRunGraphImpl::_SaveFormat(&mt, format, formatSize);
    FreeMediaType(mt);
    if (FAILED(hr)) return hr;
    *data = static_cast<BYTE*>(std::malloc(cb->m_bytes.size()));
    if (!*data) {
        // Frees the format too, so a failure returns nothing to the caller.
        CRunGraphImpl::_FreeFormat(*format);
        *format = nullptr;
        *formatSize = 0;
        return E_OUTOFMEMORY;
    }
    std::memcpy(*data, cb->m_bytes.data(), cb->m_bytes.size());
    *dataSize = static_cast<DWORD>(cb->m_bytes.size());
    return S_OK;
}

}  // namespace mediaeng::playback
