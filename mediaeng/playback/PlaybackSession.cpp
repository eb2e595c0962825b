/*
 * Runs one playback or grab session on its own worker thread. Commands (Run, Pause, Stop,
 * SetPositions, Close) set the target state under m_mutex, bump m_gen (and m_flush for stops and
 * absolute seeks), then wake the worker. The worker takes a snapshot of the commands, applies the
 * state, then seeks, cues a paused picture or steps one running frame. Long steps recheck m_gen so
 * a newer command cuts them short. Decoded sound goes to the audio device. Pictures are converted
 * and handed to the draw receiver or grab callback held in the shared sinks. Under m_deliverMutex,
 * m_flush keeps frames from before a stop or seek away from the sinks, and Finish posts at most
 * one end event per generation.
 */
#include "mediaeng/playback/PlaybackSession.h"
#include "engine/PlaybackHelpers.h"
#include "mediaeng/core/EngineTexts.h"
#include "platform/TextConv.h"
#include <pthread.h>

using mediaeng::EngineText;
using mediaeng::EngineTextUtf8;

namespace mediaeng::playback {

namespace {
// The demuxer deadline applies only while opening.
constexpr auto kOpenLimit = std::chrono::seconds(20);
// Sound queued ahead of the clock before the worker waits (audio-only sources).
constexpr REFERENCE_TIME kSoundAhead = 5000000;
// Audio-only playback reports its position at most this often.
constexpr auto kReportInterval = std::chrono::milliseconds(100);
// Used when no stop time is set, so checks of the form time >= stop never fire.
constexpr REFERENCE_TIME kNoStop = INT64_MAX;

// The grabber's view of one delivered frame; it lives for the callback only.
class CPlaybackSample final : public IMediaSample {
public:
    // The sample is built on the stack in CallSinks. Its reference count is fixed at 1, so the
    // callback must not keep it after it returns.
    CPlaybackSample(BYTE* data, LONG size) : m_data(data), m_size(size) {}
    HRESULT QueryInterface(REFIID iid, void** out) override
    {
        if (!out) return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IMediaSample) {
            *out = static_cast<IMediaSample*>(this);
            return S_OK;
        }
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    HRESULT GetPointer(BYTE** buffer) override
    {
        if (!buffer) return E_POINTER;
        *buffer = m_data;
        return S_OK;
    }
    LONG GetActualDataLength() override { return m_size; }

private:
    BYTE* m_data;
    LONG m_size;
};
}  // namespace

CPlaybackSession::CPlaybackSession(SessionKind kind, std::shared_ptr<CPlaybackSinks> sinks)
    : m_kind(kind), m_sinks(std::move(sinks))
{
}

CPlaybackSession::~CPlaybackSession() { Close(); }

HRESULT CPlaybackSession::Open(const CPlaybackInput& input, std::wstring* error)
{
    m_demux.SetAbort(&m_abortIo);
    m_demux.SetDeadline(std::chrono::steady_clock::now() + kOpenLimit);
    HRESULT hr = m_demux.Open(input, m_kind == SessionKind::Playback, error);
    // The open deadline is lifted so that later reads are not cut off by it.
    m_demux.SetDeadline(std::chrono::steady_clock::time_point::max());
    if (FAILED(hr)) {
        SetError(m_demux.LastError());
        return hr;
    }
    m_hasVideo = m_demux.HasVideo();
    m_hasAudio = m_demux.HasAudio();
    // A grab without video fails here, before any thread starts.
    if (m_kind == SessionKind::Grab && !m_hasVideo) {
        std::wstring text = EngineText(text::kNoPictureToGrab, input.url);
        SetError(text);
        if (error) *error = text;
        m_demux.Close();
        return E_FAIL;
    }
    if (m_hasVideo) {
        m_width = m_demux.VideoWidth();
        m_height = m_demux.VideoHeight();
        m_outHeader.biWidth = m_width;
        m_outHeader.biHeight = m_height;
        // The stride is padded to 4 bytes; for example, width 101 gives 303 bytes per row, stored
        // as 304, times the height.
        m_outHeader.biSizeImage = DibStride(m_width, 24) * static_cast<DWORD>(m_height);
    }
    m_duration = m_demux.Duration();
    m_frameDuration = m_demux.FrameDuration();
    // Started last, because the worker reads every field set above.
    m_thread = std::thread([this] { Worker(); });
    return S_OK;
}

void CPlaybackSession::Close()
{
    {
        std::lock_guard<std::mutex> lk(m_mutex);
        // Close runs once; the destructor calls it again harmlessly.
        if (m_closed) return;
        m_closed = true;
        // m_quit makes HasWork true and TakeSnapshot false. The gen and flush bumps end pending
        // waits and stop stale deliveries.
        m_quit = true;
        ++m_gen;
        ++m_flush;
    }
    // Set outside the lock to break a demuxer read that is blocking, so join does not wait on I/O.
    m_abortIo = true;
    m_cv.notify_all();
    if (m_thread.joinable()) m_thread.join();
    // After the join, only this thread touches the queue and the demuxer.
    m_pending.clear();
    m_demux.Close();
    m_sinks->Clear();
}

HRESULT CPlaybackSession::Run()
{
    std::lock_guard<std::mutex> lk(m_mutex);
    if (m_closed) return E_UNEXPECTED;
    m_target = State_Running;
    ++m_gen;
    m_cv.notify_all();
    return S_OK;
}

HRESULT CPlaybackSession::Pause()
{
    std::lock_guard<std::mutex> lk(m_mutex);
    if (m_closed) return E_UNEXPECTED;
    // Only a pause from stopped needs a first picture cued; S_FALSE tells the caller it comes
    // later.
    bool cue = m_target == State_Stopped;
    m_target = State_Paused;
    if (cue) m_needCue = true;
    ++m_gen;
    m_cv.notify_all();
    // A paused graph that has to show its first frame gets there later.
    return cue ? S_FALSE : S_OK;
}

void CPlaybackSession::FlushDeliveries()
{
    // m_flush was raised with the command, under m_mutex, so no later
    // snapshot delivers a stale frame; wait for one in flight. A sink that blocks must not hang the caller: wait a bounded time only.
    std::unique_lock<std::mutex> lk(m_deliverMutex);
    // Gives up after 250 ms even if a sink is still running.
    m_deliverCv.wait_for(lk, std::chrono::milliseconds(250), [this] { return !m_delivering; });
}

HRESULT CPlaybackSession::Stop()
{
    // m_mutex is released before the delivery wait.
    HRESULT hr = StopLocked();
    FlushDeliveries();
    return hr;
}

HRESULT CPlaybackSession::StopLocked()
{
    std::lock_guard<std::mutex> lk(m_mutex);
    if (m_closed) return E_UNEXPECTED;
    ++m_flush;
    // Stopping an already stopped session keeps the earlier seek position.
    if (m_target != State_Stopped) {
        // The next run or pause starts again where the picture stopped.
        m_seekPending = true;
        m_seekPos = m_position.load();
    }
    m_target = State_Stopped;
    m_needCue = false;
    ++m_gen;
    m_cv.notify_all();
    return S_OK;
}

LONG CPlaybackSession::State() const
{
    std::lock_guard<std::mutex> lk(m_mutex);
    return m_target;
}

HRESULT CPlaybackSession::SetPositions(LONGLONG* current, DWORD currentFlags, LONGLONG* stop, DWORD stopFlags)
{
    HRESULT hr = SetPositionsLocked(current, currentFlags, stop, stopFlags);
    // Only an absolute seek outdates frames; changing the stop time alone does not.
    if (SUCCEEDED(hr) && (currentFlags & AM_SEEKING_AbsolutePositioning)) FlushDeliveries();
    return hr;
}

HRESULT CPlaybackSession::SetPositionsLocked(LONGLONG* current, DWORD currentFlags, LONGLONG* stop, DWORD stopFlags)
{
    std::lock_guard<std::mutex> lk(m_mutex);
    if (m_closed) return E_UNEXPECTED;
    if ((currentFlags & AM_SEEKING_AbsolutePositioning) && !current) return E_POINTER;
    if ((stopFlags & AM_SEEKING_AbsolutePositioning) && !stop) return E_POINTER;
    // A stop time of 0 or less is stored as 0, which means no stop: StopTime falls back to the
    // duration and snapshots to kNoStop.
    if (stopFlags & AM_SEEKING_AbsolutePositioning) m_stop = *stop > 0 ? *stop : 0;
    if (currentFlags & AM_SEEKING_AbsolutePositioning) {
        REFERENCE_TIME pos = std::max<LONGLONG>(*current, 0);
        ++m_flush;
        m_seekPending = true;
        m_seekPos = pos;
        // Reported times are relative to m_origin, so a seek to 5 s reports its first frame near
        // 0.
        m_origin = pos;
        m_position = pos;
        if (m_target == State_Paused) m_needCue = true;
    }
    // Any position call clears the end, so a running session that had finished resumes.
    m_ended = false;
    ++m_gen;
    m_cv.notify_all();
    return S_OK;
}

REFERENCE_TIME CPlaybackSession::StopTime() const
{
    std::lock_guard<std::mutex> lk(m_mutex);
    return m_stop > 0 ? m_stop : m_duration;
}

std::wstring CPlaybackSession::LastError() const
{
    std::lock_guard<std::mutex> lk(m_mutex);
    return m_error;
}

void CPlaybackSession::SetError(const std::wstring& text)
{
    std::lock_guard<std::mutex> lk(m_mutex);
    m_error = text;
}

bool CPlaybackSession::HasWork() const
{
    // Called only under m_mutex, from the wait predicate in TakeSnapshot. A session that is
    // stopped and settled has no work, so the worker sleeps.
    if (m_quit) return true;
    if (m_target != m_applied) return true;
    if (m_target == State_Stopped) return false;
    return m_seekPending || (m_target == State_Paused && m_needCue) || (m_target == State_Running && !m_ended);
}

bool CPlaybackSession::TakeSnapshot(Snapshot& s)
{
    std::unique_lock<std::mutex> lk(m_mutex);
    m_cv.wait(lk, [this] { return HasWork(); });
    if (m_quit) return false;
    s.state = m_target;
    // A seek requested while stopped stays pending until the next run or pause.
    s.seek = m_seekPending && m_target != State_Stopped;
    s.seekPos = m_seekPos;
    s.stop = m_stop > 0 ? m_stop : kNoStop;
    s.origin = m_origin;
    s.gen = m_gen;
    s.flush = m_flush.load();
    s.cue = m_needCue;
    if (s.seek) m_seekPending = false;
    return true;
}

bool CPlaybackSession::Changed(uint64_t gen)
{
    std::lock_guard<std::mutex> lk(m_mutex);
    return m_gen != gen;
}

bool CPlaybackSession::WaitUntil(std::chrono::steady_clock::time_point when, uint64_t gen)
{
    std::unique_lock<std::mutex> lk(m_mutex);
    // True when the time passed with no new command; false as soon as m_gen changes.
    return !m_cv.wait_until(lk, when, [&] { return m_gen != gen; });
}

void CPlaybackSession::Worker()
{
    pthread_setname_np(pthread_self(), m_kind == SessionKind::Playback ? "km-playback" : "km-grab");
    // The device lives on this thread only, so no other thread keeps SDL state.
    if (m_hasAudio && FAILED(m_audio.Open(m_demux.AudioCodec()))) m_audio.Close();
    m_audio.SetPaused(true);
    Snapshot s{};
    while (TakeSnapshot(s)) {
        ApplyState(s);
        // A pending seek goes first, then a cue, then a running step.
        if (s.seek)
            DoSeek(s);
        else if (s.state == State_Paused && s.cue)
            Cue(s);
        else if (s.state == State_Running)
            StepRunning(s);
    }
    m_audio.Close();
    SDL_TLSCleanup();
}

REFERENCE_TIME CPlaybackSession::ClockNow()
{
    REFERENCE_TIME t = 0;
    // While running, the audio clock leads and resyncs the fallback clock.
    if (m_applied == State_Running && m_audio.Clock(&t)) {
        m_clock.Sync(t);
        return t;
    }
    return m_clock.Now();
}

void CPlaybackSession::ApplyState(const Snapshot& s)
{
    if (s.state == m_applied) return;
    if (s.state == State_Running) {
        // The clock resumes from the stored position, which Stop or a seek may have set.
        m_clock.Start(m_position.load());
        m_audio.SetPaused(false);
        m_runStart = std::chrono::steady_clock::now();
        m_nextReport = m_runStart;
        m_lastProgress = m_runStart;
        if (m_kind == SessionKind::Grab) m_demux.SetDeadline(m_runStart + m_grabLimit);
    } else {
        // Freezes the position at the clock's time when leaving the running state.
        if (m_applied == State_Running) m_position = ClockNow();
        m_clock.Pause();
        m_audio.SetPaused(true);
        m_demux.SetDeadline(std::chrono::steady_clock::time_point::max());
        if (s.state == State_Stopped) {
            m_audio.Clear();
            m_pending.clear();
        }
    }
    m_applied = s.state;
}

void CPlaybackSession::DoSeek(const Snapshot& s)
{
    const REFERENCE_TIME target = s.seekPos;
    m_audio.Clear();
    m_pending.clear();
    m_videoDone = !m_hasVideo;
    // The done flags are reset for each seek.
    m_audioDone = !m_audio.IsOpen();
    {
        __LockChangePos();
        m_position = target;
        __UnLockChangePos();
    }
    m_audio.SetPaused(true);
    // A key frame found by its index may decode to a later time than the index
    // says (delayed frames): then seek further back until a frame at or before
    // the target comes first.
    REFERENCE_TIME back = 0;
    // The back-off doubles from 0.5 s. For a 10 s target the seeks go to 10, 9.5, 9, 8, 6, 2 and
    // then 0 s. At 0 retries are off, so the loop ends.
    for (;;) {
        REFERENCE_TIME seekTo = std::max<REFERENCE_TIME>(target - back, 0);
        // A failed seek to 0 is tolerated, and decoding continues from wherever the demuxer
        // stands.
        if (FAILED(m_demux.Seek(seekTo)) && seekTo > 0) {
            SetError(m_demux.LastError());
            Finish(s, EC_ENGINE_FAILED, E_FAIL);
            return;
        }
        SeekResult r = DecodeTo(s, target, seekTo > 0);
        if (r == SeekResult::Abandoned) return;
        if (r != SeekResult::TooLate) break;
        back = back ? back * 2 : kUnitsPerSecond / 2;
    }
    // The clock starts at the target once the picture for it is ready.
    m_clock.Sync(target);
    // Sound resumes only if the session is running.
    if (m_applied == State_Running) m_audio.SetPaused(false);
    std::lock_guard<std::mutex> lk(m_mutex);
    m_ended = false;
    // A paused session shows the sought picture through the next Cue.
    if (m_target == State_Paused) m_needCue = true;
}

bool CPlaybackSession::SeekOverridden()
{
    std::lock_guard<std::mutex> lk(m_mutex);
    // A stop, a newer seek or Close makes the current seek pointless.
    return m_quit || m_seekPending || m_target == State_Stopped;
}

bool CPlaybackSession::GrabExpired() const
{
    // The limit runs from the last progress, not from the start of the run.
    return m_kind == SessionKind::Grab && m_applied == State_Running &&
           std::chrono::steady_clock::now() - m_lastProgress.load() > m_grabLimit;
}

void CPlaybackSession::NoteGrabProgress()
{
    // Each picture decoded or grabbed is progress: the limit runs from here again.
    if (m_kind != SessionKind::Grab || m_applied != State_Running) return;
    const auto now = std::chrono::steady_clock::now();
    m_lastProgress = now;
    m_demux.SetDeadline(now + m_grabLimit);
}

CPlaybackSession::SeekResult CPlaybackSession::DecodeTo(const Snapshot& s, REFERENCE_TIME target, bool mayRetry)
{
    // Decode up to the frame that is on screen at the target; the one after it
    // stays queued so that nothing is decoded twice.
    CDecodedFrame prev;
    bool havePrev = false;
    while (m_hasVideo) {
        CDecodedFrame f;
        HRESULT hr = m_demux.Next(f);
        // Checked after each read, because Next may block for a long time.
        if (SeekOverridden()) return SeekResult::Abandoned;  // a newer seek or a stop starts over
        if (SUCCEEDED(hr) && GrabExpired()) {
            SetError(EngineText(text::kNoPictureInTime));
            hr = E_ABORT;
        }
        if (FAILED(hr)) {
            if (hr != E_ABORT) SetError(m_demux.LastError());
            Finish(s, EC_ENGINE_FAILED, hr);
            return SeekResult::Abandoned;
        }
        // S_FALSE means the end of the stream.
        if (hr != S_OK) {
            // The seek landed past the last keyframe: start further back.
            if (!havePrev && mayRetry) {
                m_audio.Clear();
                return SeekResult::TooLate;
            }
            // The last picture is kept only if it still covers the target. For example, a frame at
            // 9.96 s lasting 0.04 s ends before a 10 s target and is dropped.
            if (havePrev && target < prev.time + prev.duration) m_pending.push_back(std::move(prev));
            if (m_pending.empty()) {
                SetError(EngineText(text::kEndsBeforeTime));
                m_videoDone = true;
            }
            break;
        }
        if (!f.video) {
            QueueSound(s, f);
            continue;
        }
        NoteGrabProgress();  // a picture on the way to the target
        // Frames at or before the target replace prev until one passes the target.
        if (f.time <= target) {
            prev = std::move(f);
            havePrev = true;
            continue;
        }
        // The first picture decoded is already past the target, so seeking further back may find
        // an earlier one.
        if (!havePrev && mayRetry) {
            m_audio.Clear();
            return SeekResult::TooLate;
        }
        // Both frames are queued, with prev first, so the running step shows the target's picture
        // before the next.
        if (havePrev) m_pending.push_back(std::move(prev));
        m_pending.push_back(std::move(f));
        break;
    }
    return SeekResult::Done;
}

void CPlaybackSession::Cue(const Snapshot& s)
{
    {
        std::lock_guard<std::mutex> lk(m_mutex);
        // A snapshot from before a newer command does not cue.
        if (m_gen != s.gen) return;
        m_needCue = false;
    }
    if (m_pending.empty()) return;
    CDecodedFrame f = std::move(m_pending.front());
    m_pending.pop_front();
    Deliver(s, f, false);
}

void CPlaybackSession::QueueSound(const Snapshot& s, CDecodedFrame& f)
{
    if (m_audioDone) return;
    // Sound at or past the stop time ends the audio for this run.
    if (f.time >= s.stop) {
        m_audioDone = true;
        return;
    }
    m_audio.Queue(f.frame.get(), f.time, s.seekPos, s.stop);
}

HRESULT CPlaybackSession::FetchVideo(const Snapshot& s, CDecodedFrame& out)
{
    if (!m_pending.empty()) {
        out = std::move(m_pending.front());
        m_pending.pop_front();
        return S_OK;
    }
    for (;;) {
        // S_FALSE means both streams are done, so playback is at its end.
        if (m_videoDone && m_audioDone) return S_FALSE;
        // Sound alone: keep a little queued and report the position meanwhile.
        if (m_videoDone && m_audio.QueuedAhead() > kSoundAhead) {
            ReportPosition(s);
            // E_ABORT means a new command arrived during the wait.
            if (!WaitUntil(std::chrono::steady_clock::now() + std::chrono::milliseconds(20), s.gen)) return E_ABORT;
            continue;
        }
        CDecodedFrame f;
        HRESULT hr = m_demux.Next(f);
        if (hr != S_OK) {
            if (FAILED(hr)) {
                SetError(m_demux.LastError());
                return hr;
            }
            // End of stream ends both streams at once.
            m_videoDone = m_audioDone = true;
            return S_FALSE;
        }
        if (!f.video) {
            QueueSound(s, f);
            if (m_videoDone) ReportPosition(s);
            continue;
        }
        // Once video is done, pictures are read past only for the sound between them.
        if (m_videoDone) continue;
        if (f.time >= s.stop) {
            m_videoDone = true;
            continue;
        }
        out = std::move(f);
        return S_OK;
    }
}

void CPlaybackSession::ReportPosition(const Snapshot& s)
{
    // Only audio-only playback reports this way; with video, each delivered frame carries the
    // position.
    if (m_kind != SessionKind::Playback || m_hasVideo) return;
    auto now = std::chrono::steady_clock::now();
    if (now < m_nextReport) return;
    m_nextReport = now + kReportInterval;
    REFERENCE_TIME t = ClockNow();
    m_position = t;
    REFERENCE_TIME rel = t - s.origin;
    if (ComPtr<IFrameDraw> draw = m_sinks->Draw()) draw->UpdatePosition(&rel, 0);
}

void CPlaybackSession::StepRunning(const Snapshot& s)
{
    if (GrabExpired()) {
        SetError(EngineText(text::kNoPictureInTime));
        Finish(s, EC_ENGINE_FAILED, E_ABORT);
        return;
    }
    CDecodedFrame f;
    HRESULT hr = FetchVideo(s, f);
    // A wait cut short by a new command ends the step quietly; every other failure ends the
    // session.
    if (hr == E_ABORT && Changed(s.gen)) return;
    if (FAILED(hr)) {
        Finish(s, EC_ENGINE_FAILED, hr);
        return;
    }
    if (hr == S_FALSE) {
        // Let the queued sound play out before the end is announced.
        while (m_audio.QueuedAhead() > 0) {
            ReportPosition(s);
            if (!WaitUntil(std::chrono::steady_clock::now() + std::chrono::milliseconds(10), s.gen)) return;
        }
        Finish(s, EC_COMPLETE, 0);
        return;
    }
    // Converted before the wait so that it is shown on time.
    if (FAILED(m_picture.Convert(f.frame.get()))) {
        SetError(EngineText(text::kPictureNotConvertedPlay));
        Finish(s, EC_ENGINE_FAILED, E_FAIL);
        return;
    }
    if (m_kind == SessionKind::Playback) {
        REFERENCE_TIME now = ClockNow();
        // Wait in short steps: the sound clock may move the target.
        while (now < f.time) {
            // Each step is at most 200000 units of 100 ns, which is 20 ms; step*100 turns the
            // units into nanoseconds.
            auto step = std::min<REFERENCE_TIME>(f.time - now, 200000);
            if (!WaitUntil(std::chrono::steady_clock::now() + std::chrono::nanoseconds(step * 100), s.gen)) {
                // The frame goes back to the front of the queue, so the next step shows it after
                // the command is applied.
                m_pending.push_front(std::move(f));
                return;
            }
            now = ClockNow();
        }
    }
    Deliver(s, f, true);
}

HRESULT CPlaybackSession::Deliver(const Snapshot& s, CDecodedFrame& f, bool converted)
{
    if (!f.frame) return S_FALSE;
    if (!converted) {
        HRESULT hr = m_picture.Convert(f.frame.get());
        if (FAILED(hr)) return hr;
    }
    {
        std::lock_guard<std::mutex> lk(m_deliverMutex);
        // A stop or seek since the snapshot drops the frame. m_delivering is set under the same
        // lock FlushDeliveries waits on.
        if (m_flush.load() != s.flush) return S_FALSE;  // stopped or sought meanwhile
        m_delivering = true;
    }
    CallSinks(s, f);
    {
        std::lock_guard<std::mutex> lk(m_deliverMutex);
        m_delivering = false;
    }
    m_deliverCv.notify_all();
    // A one-shot grab ends after its first delivered frame.
    if (m_kind == SessionKind::Grab && m_sinks->OneShot()) Finish(s, EC_COMPLETE, 0);
    return S_OK;
}

void CPlaybackSession::CallSinks(const Snapshot& s, const CDecodedFrame& f)
{
    // A frame kept from before the seek target reports the target itself.
    m_position = std::max(f.time, s.seekPos);
    if (m_kind == SessionKind::Playback) {
        REFERENCE_TIME rel = f.time - s.origin;
        if (ComPtr<IFrameDraw> draw = m_sinks->Draw()) {
            if (ComPtr<IFrameTake> take = draw.As<IFrameTake>()) {
                take->TakeFrame(m_picture.FormatSize(), m_picture.Format(), m_picture.Block(), &rel);
                // Rechecks the block size so that a changed block is rebuilt with the next frame.
                m_picture.BlockReturned();
            } else {
                draw->DrawFrame(m_picture.FormatSize(), m_picture.Format(), m_picture.DataSize(), m_picture.Data(),
                                &rel, 0);
            }
        }
        return;
    }
    NoteGrabProgress();
    m_sinks->SetGrabbedHeader(m_picture.Header());
    LONG which = 0;
    if (ComPtr<ISampleGrabberCB> cb = m_sinks->Grabber(&which)) {
        double seconds = static_cast<double>(f.time - s.origin) / kUnitsPerSecond;
        // IFrameTake is tried only for the SampleCB registration (which 0).
        if (ComPtr<IFrameTake> take = which == 0 ? cb.As<IFrameTake>() : ComPtr<IFrameTake>()) {
            REFERENCE_TIME rel = f.time - s.origin;
            take->TakeFrame(m_picture.FormatSize(), m_picture.Format(), m_picture.Block(), &rel);
            m_picture.BlockReturned();
        } else if (which == 1) {
            cb->BufferCB(seconds, m_picture.Data(), static_cast<LONG>(m_picture.DataSize()));
        } else {
            CPlaybackSample sample(m_picture.Data(), static_cast<LONG>(m_picture.DataSize()));
            cb->SampleCB(seconds, &sample);
        }
    }
}

void CPlaybackSession::Finish(const Snapshot& s, LONG code, LONG_PTR param)
{
    {
        std::lock_guard<std::mutex> lk(m_mutex);
        // A command that came meanwhile decides what happens next.
        if (m_gen != s.gen || m_ended) return;
        m_ended = true;
    }
    m_events.Post(code, param, 0);
}

}  // namespace mediaeng::playback
