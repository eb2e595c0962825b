/*
 * Plays decoded audio through an SDL queue device. Open acquires the shared SDL audio subsystem
 * and opens a device at the stream's rate with one or two channels. Queue resamples each frame to
 * signed 16-bit in the device's format and queues only the part between from and until. Clock
 * takes the playing position as the end time of the last queued sample minus what is still waiting
 * to play. Close undoes Open and also runs at the start of Open, so Open can be called again.
 */
#include "mediaeng/playback/PlaybackAudio.h"
#include <limits>
#include "mediaeng/av/Resampler.h"
#include <algorithm>
#include <mutex>

namespace mediaeng::playback {

namespace {
// SDL's audio subsystem alone, counted across graphs: the full subsystem init
// also starts SDL's event loop, which talks to the desktop bus.
std::mutex g_sdlLock;
// Guarded by g_sdlLock: SDL_AudioInit runs only when the count goes from 0 to 1, and SDL_AudioQuit
// only when it returns to 0.
int g_sdlUsers = 0;

bool AcquireSdlAudio()
{
    std::lock_guard<std::mutex> lk(g_sdlLock);
    // A failed init leaves the count at 0, so the next caller tries again.
    if (g_sdlUsers == 0 && SDL_AudioInit(nullptr) != 0) return false;
    ++g_sdlUsers;
    return true;
}

void ReleaseSdlAudio()
{
    std::lock_guard<std::mutex> lk(g_sdlLock);
    if (--g_sdlUsers == 0) SDL_AudioQuit();
}
}  // namespace

HRESULT CPlaybackAudio::Open(const AVCodecContext* codec)
{
    Close();
    // A missing codec or sample rate, a failed SDL init and a device that won't open all return
    // S_FALSE, not a failure code.
    if (!codec || codec->sample_rate <= 0) return S_FALSE;
    if (!AcquireSdlAudio()) return S_FALSE;
    // Set right after the acquire, so Close releases it exactly once even when the device then
    // fails to open.
    m_sdlInit = true;
    SDL_AudioSpec want{};
    want.freq = codec->sample_rate;
    want.format = AUDIO_S16SYS;
    // More than two channels are mixed down to stereo by the resampler; a count of zero is raised
    // to mono.
    want.channels = static_cast<Uint8>(std::clamp(codec->ch_layout.nb_channels, 1, 2));
    want.samples = 1024;
    m_device = SDL_OpenAudioDevice(nullptr, 0, &want, &m_spec, 0);
    if (m_device == 0) {
        Close();
        return S_FALSE;
    }
    // Two bytes per 16-bit sample times the channel count, e.g. 4 for stereo.
    m_bytesPerSample = 2 * m_spec.channels;
    return S_OK;
}

void CPlaybackAudio::Close()
{
    if (m_device) SDL_CloseAudioDevice(m_device);
    m_device = 0;
    if (m_sdlInit) ReleaseSdlAudio();
    m_sdlInit = false;
    m_swr.reset();
    // -1 matches no sample format, so the next frame builds a new resampler.
    m_swrFormat = -1;
}

HRESULT CPlaybackAudio::SetupResampler(const AVFrame* frame)
{
    // The resampler is reused while the input format, rate and channel count stay the same; any
    // change rebuilds it.
    if (m_swr && frame->format == m_swrFormat && frame->sample_rate == m_swrRate &&
        frame->ch_layout.nb_channels == m_swrChannels)
        return S_OK;
    m_swr.reset();
    AVChannelLayout out{};
    av_channel_layout_default(&out, m_spec.channels);
    m_swr = av::MakeResampler(out, AV_SAMPLE_FMT_S16, m_spec.freq, frame->ch_layout,
                              static_cast<AVSampleFormat>(frame->format), frame->sample_rate);
    av_channel_layout_uninit(&out);
    if (!m_swr) return E_FAIL;
    m_swrFormat = frame->format;
    m_swrRate = frame->sample_rate;
    m_swrChannels = frame->ch_layout.nb_channels;
    return S_OK;
}

REFERENCE_TIME CPlaybackAudio::BytesToTime(int64_t bytes) const
{
    // Bytes become frames, then 100-ns units: 192000 bytes of stereo at 48000 Hz are 48000 frames,
    // or 10000000 units (one second).
    return av_rescale(bytes / m_bytesPerSample, kUnitsPerSecond, m_spec.freq);
}

HRESULT CPlaybackAudio::Queue(const AVFrame* frame, REFERENCE_TIME frameTime, REFERENCE_TIME from, REFERENCE_TIME until)
{
    if (!m_device || !frame || frame->nb_samples <= 0) return S_FALSE;
    HRESULT hr = SetupResampler(frame);
    if (FAILED(hr)) return hr;
    // Upper bound on output samples for this input plus whatever the resampler still holds.
    int capacity = swr_get_out_samples(m_swr.get(), frame->nb_samples);
    if (capacity <= 0) return S_FALSE;
    m_buffer.resize(static_cast<size_t>(capacity) * m_bytesPerSample);
    uint8_t* out[1] = {m_buffer.data()};
    int samples = swr_convert(m_swr.get(), out, capacity, const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
    // Zero converted samples (the resampler still buffering) return S_FALSE; a negative count
    // returns E_FAIL.
    if (samples <= 0) return samples < 0 ? E_FAIL : S_FALSE;
    // Samples before from are skipped: from 0.5 s after frameTime at 48000 Hz skips 24000 samples.
    int64_t first = from > frameTime ? av_rescale(from - frameTime, m_spec.freq, kUnitsPerSecond) : 0;
    // No stop time is the largest time: sound from before the start (a camera's
    // audio starts ahead of its picture) must not overflow the span.
    REFERENCE_TIME span = 0;
    // span stays 0 when until is at or before frameTime, so nothing is queued.
    if (until > frameTime && __builtin_sub_overflow(until, frameTime, &span)) span = std::numeric_limits<REFERENCE_TIME>::max();
    int64_t last = av_rescale(span, m_spec.freq, kUnitsPerSecond);
    // Clamped to the converted count, so a far-off until plays every sample.
    last = std::min<int64_t>(last, samples);
    if (first >= last) return S_FALSE;
    SDL_QueueAudio(m_device, m_buffer.data() + first * m_bytesPerSample, static_cast<Uint32>((last - first) * m_bytesPerSample));
    // The content time at which the last queued sample ends; Clock counts back from it.
    m_endTime = frameTime + av_rescale(last, kUnitsPerSecond, m_spec.freq);
    return S_OK;
}

void CPlaybackAudio::Clear()
{
    if (m_device) SDL_ClearQueuedAudio(m_device);
    if (m_swr) swr_init(m_swr.get());  // drop what the resampler buffered
}

void CPlaybackAudio::SetPaused(bool paused)
{
    if (m_device) SDL_PauseAudioDevice(m_device, paused ? 1 : 0);
}

bool CPlaybackAudio::Clock(REFERENCE_TIME* now) const
{
    if (!m_device) return false;
    // For example, 4096 queued bytes of stereo plus half of a 1024-sample device buffer (2048
    // bytes) make 6144 bytes, or 1536 frames, which at 48000 Hz is 320000 units behind m_endTime.
    Uint32 queued = SDL_GetQueuedAudioSize(m_device);
    // An empty queue gives no clock, since the played position can no longer be told from it.
    if (queued == 0) return false;
    // The device's own buffer is being played while the queue holds the rest.
    int64_t pending = static_cast<int64_t>(queued) + static_cast<int64_t>(m_spec.samples) * m_bytesPerSample / 2;
    *now = m_endTime - BytesToTime(pending);
    return true;
}

REFERENCE_TIME CPlaybackAudio::QueuedAhead() const
{
    // How far the queue runs ahead of the device; with no device this is 0.
    return m_device ? BytesToTime(SDL_GetQueuedAudioSize(m_device)) : 0;
}

}  // namespace mediaeng::playback
