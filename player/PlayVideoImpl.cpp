/*
 * Drives the current entry's playback graph. Prepare opens it only while m_bGraphReady is unset.
 * OpenGraph builds the graph from the entry's media source, queries its interfaces, hides the
 * graph's own window and hooks the player's frame sink. Play, Pause, Stop and the seeks then work
 * on that graph. Each seek starts a new frame segment before SetPositions, so frames staged
 * earlier count as stale.
 */
#include "player/PlayVideoImpl.h"
#include "engine/MediaSourceGraph.h"
#include "engine/PlaybackHelpers.h"
#include "platform/ResultText.h"
#include "player/PlayerStrings.h"

HRESULT CPlayVideoImpl::OpenGraph()
{
    CloseGraph();
    CKMFile* item = m_pItem.get();
    // With no entry it returns 1 without marking the graph ready, so the next Prepare tries again.
    // An entry without a media source graph is marked ready with nothing to play.
    if (!item) return 1;
    ComPtr<IMediaSourceGraph> source = item->CurrentSource().As<IMediaSourceGraph>();
    if (!source) {
        m_bGraphReady = 1;  // nothing to play
        return 1;
    }
    ComPtr<IUnknown> built;
    HRESULT hr = source->BuildGraph(1, built.ReleaseAndGetAddressOf());
    // A build that succeeds but gives no IGraphBuilder is reported as E_NOINTERFACE, like a failed
    // build.
    if (SUCCEEDED(hr) && !(m_pGraph = built.As<IGraphBuilder>())) hr = E_NOINTERFACE;
    if (FAILED(hr)) {
        m_pGraph = nullptr;
        m_msg.SendMsgError(IDS_PLAY_GRAPH_FAILED, ResultText(hr).c_str());
        return hr;
    }
    // The generation is renewed before AttachVideoWindow, which passes it with the graph's
    // notifications.
    NewGraphGeneration();
    const bool hasVideo = item->m_hasVideo != 0;
    if (FAILED(QueryGraphInterfaces(hasVideo)) || FAILED(AttachVideoWindow(hasVideo))) {
        CloseGraph();
        return E_FAIL;
    }
    // The ready mark and the content length come only after every step succeeded.
    m_bGraphReady = 1;
    NoteContentLength();
    return 0;
}

HRESULT CPlayVideoImpl::AttachVideoWindow(bool hasVideo)
{
    if (hasVideo && m_pVideoWindow) {
        // The graph's own window never shows: frames reach the control
        // through IFrameDraw.
        m_pVideoWindow->put_WindowStyle(0x40000000);
        m_pVideoWindow->SetWindowPosition(0, 0, 0, 0);
        m_pVideoWindow->put_Visible(0);
        m_pVideoWindow->SetWindowForeground(-1);
    }
    HRESULT hr = m_pEvent->SetNotifyWindow(GraphNotify(), kMsgGraphNotify, static_cast<LONG_PTR>(GraphGeneration()));
    if (FAILED(hr)) return hr;
    return HookFrameDraw(hasVideo);
}

HRESULT CPlayVideoImpl::HookFrameDraw(bool hasVideo)
{
    ComPtr<IBaseFilter> filter;
    HRESULT hr = m_pGraph->FindFilterByName(hasVideo ? L"MainVideoFilter" : L"WaveCodec", filter.ReleaseAndGetAddressOf());
    // An entry without video still opens when WaveCodec is missing; a video entry without
    // MainVideoFilter fails.
    if (FAILED(hr)) return hasVideo ? hr : S_OK;  // a source without sound or pictures has nothing to draw
    ComPtr<IFrameDraw> draw = filter.As<IFrameDraw>();
    if (!draw) return E_NOINTERFACE;
    hr = draw->SetFrameDraw(AsFrameDraw());
    if (SUCCEEDED(hr)) m_pDrawFilter = draw;
    return hr;
}

void CPlayVideoImpl::SetFilterMode()
{
    ComPtr<IBaseFilter> picture;
    if (m_pGraph && SUCCEEDED(m_pGraph->FindFilterByName(L"MainVideoFilter", picture.ReleaseAndGetAddressOf())))
        if (ComPtr<IFilterMode> mode = picture.As<IFilterMode>()) mode->SetFilterMode(2);
}

HRESULT CPlayVideoImpl::Prepare()
{
    // A running grab pass gives way; it runs on a graph of its own, so
    // there is nothing to wait for.
    AbortPass();
    if (!FindCurrentResult()) MarkItemResult();
    // An open graph is reused as is; SetFilterMode runs only after a fresh open succeeds.
    if (m_bGraphReady) return 0;
    HRESULT hr = OpenGraph();
    if (hr == 0) SetFilterMode();
    return hr;
}

HRESULT CPlayVideoImpl::Play()
{
    if (m_bConverting) return 1;
    HRESULT hr = Prepare();
    if (hr != 0) return hr;  // a failed Play does not show "playing"
    // A pending rewind zeros both the entry's position and the frame timing origin before the
    // seek, so playback starts at 0.
    if (m_bRewind) {
        m_pItem->m_currentPosition = 0;
        CCritSecLock lock(m_csPosition);
        m_llPosition = 0;
        m_bRewind = 0;
    }
    SeekToItemPosition();
    hr = 0;
    if (m_pControl) {
        m_nState = 2;
        hr = m_pControl->Run();
    }
    m_bPlaying = SUCCEEDED(hr) ? 1 : 0;
    return hr;
}

HRESULT CPlayVideoImpl::Pause()
{
    HRESULT hr = 0;
    // Nothing is sent to the graph when it is already paused or not open, but the rewind flag is
    // cleared and OnPaused runs either way.
    if (m_nState != 1 && m_pControl && m_pGraph) {
        m_nState = 1;
        hr = m_pControl->Pause();
        m_bPlaying = 0;
    }
    m_bRewind = 0;
    OnPaused();
    return hr;
}

HRESULT CPlayVideoImpl::Stop()
{
    HRESULT hr = 0;
    if (m_nState != 0 && m_pControl && m_pGraph) {
        m_nState = 0;
        __LockChangePos();
        hr = m_pControl->Stop();
        __UnLockChangePos();
    }
    m_bPlaying = 0;
    return hr;
}

HRESULT CPlayVideoImpl::Seek(const int64_t& position)
{
    if (m_bConverting) return 1;
    const int64_t p = position;  // the caller's variable may be the entry's own
    // Taken before Prepare, which may open the graph.
    const bool wasClosed = m_bGraphReady == 0;
    m_bRewind = 0;
    HRESULT hr = Prepare();
    if (hr != 0) return hr;
    // A graph just opened or stopped is paused first, so the seek lands on a paused graph, which
    // hands over the new position's frame.
    if (wasClosed || m_nState == 0) Pause();
    m_pItem->m_currentPosition = p;
    m_pItem->m_resumePosition = p;
    if (m_pSeeking) {
        LONGLONG pos = p, stop = StopTimeOf(m_pItem.get());
        // Frames staged before the seek are stale now. Before the seek, not
        // after it: the graph's thread may hand over the new position's
        // first frame (a paused graph's only one) before SetPositions returns.
        StartSegment(p);
        m_pSeeking->SetPositions(&pos, AM_SEEKING_AbsolutePositioning, &stop, AM_SEEKING_AbsolutePositioning);
        m_pGraph->SetDefaultSyncSource();
        m_pItem->m_currentPosition = p;
    }
    return 0;
}

void CPlayVideoImpl::StartSegment(int64_t position)
{
    NewFrameGeneration();
    CCritSecLock lock(m_csPosition);
    m_llPosition = position;
}

HRESULT CPlayVideoImpl::SeekToItemPosition()
{
    if (m_bConverting) return 1;
    // There is nothing to seek without a seeking interface or while FindCurrentResult finds
    // nothing; the result is still 0.
    if (!m_pSeeking || !FindCurrentResult()) return 0;
    LONGLONG pos = m_pItem->m_currentPosition, stop = StopTimeOf(m_pItem.get());
    int64_t before = 0;
    {
        CCritSecLock lock(m_csPosition);
        before = m_llPosition;
    }
    StartSegment(pos);
    if (FAILED(m_pSeeking->SetPositions(&pos, AM_SEEKING_AbsolutePositioning, &stop, AM_SEEKING_AbsolutePositioning))) {
        CCritSecLock lock(m_csPosition);
        // On failure the earlier origin is put back, so frames keep their old timing; the frame
        // generation stays renewed.
        m_llPosition = before;
        return 0;
    }
    m_pGraph->SetDefaultSyncSource();
    m_pItem->m_currentPosition = pos;
    return 0;
}
