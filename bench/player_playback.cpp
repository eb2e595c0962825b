// Frames per second the preview player hands to its control for a 1080p and
// a 4K clip, beside the engine's own decode-and-deliver figure for the same
// clip, and the time from a paused Seek to the frame at the control. A run
// that ends before the clip's last frame (the graph failed or gave up) says
// so and gives no rate.
//
// Both figures run the engine's grab graph unpaced: the engine's figure
// counts the frames its grabber sees; the player's figure feeds the same
// frames into the player's IFrameDraw (as the picture stage does) and counts
// what reaches the control on the "user-interface" thread, which drains the
// player's poster in a loop.
//
// Usage: player_playback [seconds of each clip, default 6] [copy: the player
// copies each frame, as a sink without IFrameTake does]
#include "engine/PlaybackGrabber.h"
#include "platform/PathText.h"
#include "engine/PlaybackHelpers.h"
#include "fixtures/MediaFixtures.h"
#include "fixtures/QueuePoster.h"
#include "mediaeng/playback/PlaybackGraphBuilder.h"
#include "player/Player.h"
#include "platform/HeapTuning.h"
#include "BenchReport.h"
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

using mediaeng::playback::CPlaybackInput;
using mediaeng::playback::CreateMediaGraph;
using mediaeng::playback::MEDIA_GRAPH_GRAB;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

using bench::Median;

bool g_copyFrames = false;  // "copy": frames go to the player by DrawFrame, copied
using kmtest::CQueuePoster;

class CCountingCtrl : public CPlayerCtrlImpl {
public:
    void OnFrame(FRAME_RECORD* frame) override
    {
        ++frames;
        checksum += frame->cbData ? frame->pbData[frame->cbData / 2] : 0;
    }
    void OnPlayEnd() override {}
    void OnPositionChanged() override {}
    void OnPaused() override {}
    void OnPlayStateChanged(int) override {}
    void Redraw() override {}
    void ResetButtons() override {}
    int frames = 0;
    unsigned checksum = 0;
};

// Counts the grabber's frames and, when given, hands each to a frame sink as
// the picture stage does: its block to take (IFrameTake) when the sink takes
// blocks, else to copy (DrawFrame).
class CForwardingGrabber : public CComObjectBase<ISampleGrabberCB, IFrameTake> {
public:
    explicit CForwardingGrabber(IFrameDraw* draw) : m_draw(draw)
    {
        if (draw && !g_copyFrames) m_take = ComPtr<IFrameDraw>(draw).As<IFrameTake>();
    }
    // Not called: the session hands a callback that takes blocks each frame
    // through TakeFrame.
    HRESULT SampleCB(double, IMediaSample*) override { return E_NOTIMPL; }
    HRESULT BufferCB(double, BYTE*, LONG) override { return S_OK; }
    HRESULT TakeFrame(DWORD formatSize, BYTE* format, CPaddedBuffer& data, REFERENCE_TIME* time) override
    {
        ++m_frames;
        if (m_take) return m_take->TakeFrame(formatSize, format, data, time);
        if (m_draw)
            return m_draw->DrawFrame(formatSize, format, static_cast<DWORD>(data.size()), data.data(), time, 0);
        m_checksum += data.size() ? data.data()[0] : 0;
        return S_OK;
    }
    std::atomic<int> m_frames{0};
    std::atomic<unsigned> m_checksum{0};

private:
    IFrameDraw* m_draw;
    ComPtr<IFrameTake> m_take;
};

struct RunResult {
    int grabbed = 0;
    double seconds = 0;
    LONG code = 0;       // the graph event that ended the run
    LONG_PTR param = 0;  // its first value (the failure's result code)
    bool Complete(int frames) const { return code == EC_COMPLETE && grabbed == frames; }
};

// Empty when the run went through the clip's frames; else what ended it.
std::string EarlyEnd(const RunResult& r, int frames)
{
    if (r.Complete(frames)) return {};
    char text[160];
    std::snprintf(text, sizeof text, "ended early after %d of %d frames in %.1f s (event 0x%lx, 0x%lx)", r.grabbed,
                  frames, r.seconds, static_cast<unsigned long>(r.code), static_cast<unsigned long>(r.param));
    return text;
}

// Runs the clip's grab graph to its end; while it runs, spin() is called.
RunResult RunGrab(const fs::path& clip, IFrameDraw* draw, const std::function<void()>& spin)
{
    CPlaybackInput input;
    input.url = clip.string();
    ComPtr<IGraphBuilder> graph;
    if (FAILED(CreateMediaGraph(input, MEDIA_GRAPH_GRAB, graph.ReleaseAndGetAddressOf()))) {
        std::fprintf(stderr, "cannot open %s\n", clip.c_str());
        std::exit(1);
    }
    ComPtr<IBaseFilter> grabber;
    graph->FindFilterByName(L"Grabber", grabber.ReleaseAndGetAddressOf());
    ComPtr<CForwardingGrabber> cb = MakeComObject<CForwardingGrabber>(draw);
    grabber.As<ISampleGrabber>()->SetCallback(cb.Get(), 0);
    ComPtr<IMediaEventEx> events = graph.As<IMediaEventEx>();
    LONGLONG zero = 0;
    graph.As<IMediaSeeking>()->SetPositions(&zero, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning);
    auto t0 = Clock::now();
    graph.As<IMediaControl>()->Run();
    LONG code = 0;
    LONG_PTR p1 = 0, p2 = 0;
    while (FAILED(events->GetEvent(&code, &p1, &p2, 0))) spin();
    spin();
    RunResult r;
    r.seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    r.grabbed = cb->m_frames;
    r.code = code;
    r.param = p1;
    grabber.As<ISampleGrabber>()->SetCallback(nullptr, 0);
    ClearGraphFull(graph.Get());
    return r;
}

// The player's share of the engine's frames for one clip, the two run in turn
// `rounds` times (so drift of a shared machine falls on both) and their
// median rates compared; false when a run ended early (said why) or nothing
// reached the control.
bool MeasureClip(const char* label, const fs::path& clip, int frames, int rounds)
{
    RunGrab(clip, nullptr, [] {});  // warm-up: file cache and decoder threads
    CQueuePoster poster;
    CPlayer player(poster);
    CCountingCtrl ctrl;
    CKMFilePtr entry = CKMFile::Create(WideFromPath(clip), 0);
    if (entry->OpenMediaSource(WideFromPath(clip)) != S_OK) {
        std::fprintf(stderr, "cannot open the clip as an entry\n");
        return false;
    }
    player.Attach(&ctrl, nullptr, entry.get());
    player.Seek(0);  // the entry's playback record exists from here on
    for (auto until = Clock::now() + std::chrono::seconds(10); ctrl.frames == 0 && Clock::now() < until;) poster.Drain();
    player.Stop();
    player.CloseGraph();  // its frames would count too
    std::vector<double> engineFps, playerFps;
    int handed = 0, grabbed = 0;
    for (int round = 0; round < rounds; ++round) {
        const RunResult engine = RunGrab(clip, nullptr, [] {});
        if (const std::string early = EarlyEnd(engine, frames); !early.empty())
            return std::printf("%s engine decode + delivery: %s; no rate\n", label, early.c_str()), false;
        const int before = ctrl.frames;
        const RunResult ours = RunGrab(clip, player.AsFrameDraw(), [&] { poster.Drain(); });
        if (const std::string early = EarlyEnd(ours, frames); !early.empty())
            return std::printf("%s frames to the control: %s; no rate\n", label, early.c_str()), false;
        handed += ctrl.frames - before;
        grabbed += ours.grabbed;
        engineFps.push_back(engine.grabbed / engine.seconds);
        playerFps.push_back((ctrl.frames - before) / ours.seconds);
    }
    player.Attach(nullptr, nullptr, nullptr);
    if (handed == 0) return std::fprintf(stderr, "FAILED: no frame reached the control\n"), false;
    const double engineRate = Median(engineFps), playerRate = Median(playerFps);
    std::printf("%s frames to the control: player %.1f fps, engine decode + delivery %.1f fps (medians of %d runs "
                "each), ratio %.2f; frames shown %d of %d (%.2f, goal >= 0.95)\n",
                label, playerRate, engineRate, rounds, playerRate / engineRate, handed, grabbed,
                double(handed) / grabbed);
    std::fflush(stdout);
    return true;
}

bool WriteBenchClip(const fs::path& clip, int width, int height, double seconds)
{
    fixtures::ClipDesc desc;
    desc.width = width;
    desc.height = height;
    desc.seconds = seconds;
    desc.audio = false;
    std::string error;
    std::printf("writing a %.0f s %dx%d H.264 clip...\n", seconds, width, height);
    if (fixtures::WriteClip(clip, desc, &error).empty()) {
        std::fprintf(stderr, "cannot write the clip: %s\n", error.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    KM::KeepPictureBuffersOnHeap();  // as the program starts
    const double seconds = argc > 1 ? std::atof(argv[1]) : 6.0;
    g_copyFrames = argc > 2 && std::string(argv[2]) == "copy";
    const int frames = static_cast<int>(seconds * 25 + 0.5);
    const fs::path dir = fs::temp_directory_path() / "km_bench_player";
    fs::create_directories(dir);
    const fs::path clip = dir / "bench1080.mp4", clip4k = dir / "bench2160.mp4";
    if (!WriteBenchClip(clip, 1920, 1080, seconds) || !WriteBenchClip(clip4k, 3840, 2160, seconds)) return 1;
    bool ok = MeasureClip("1080p", clip, frames, 3);
    ok = MeasureClip("4K", clip4k, frames, 3) && ok;

    // Seek (paused) to the frame at the control.
    CQueuePoster poster;
    CPlayer player(poster);
    CCountingCtrl ctrl;
    CKMFilePtr entry = CKMFile::Create(WideFromPath(clip), 0);
    if (entry->OpenMediaSource(WideFromPath(clip)) != S_OK) {
        std::fprintf(stderr, "cannot open the clip as an entry\n");
        return 1;
    }
    player.Attach(&ctrl, nullptr, entry.get());
    std::mt19937 rng(12345);
    std::uniform_real_distribution<double> at(0.0, seconds - 0.1);
    std::vector<double> ms;
    int missed = 0;
    player.Seek(0);
    for (auto until = Clock::now() + std::chrono::seconds(10); Clock::now() < until && ctrl.frames == 0;)
        poster.Drain();
    for (int i = 0; i < 50; ++i) {
        const int count = ctrl.frames;
        const int64_t pos = static_cast<int64_t>(at(rng) * 1e7);
        auto t0 = Clock::now();
        player.Seek(pos);
        auto until = t0 + std::chrono::seconds(10);
        while (ctrl.frames == count && Clock::now() < until) poster.Drain();
        if (ctrl.frames == count) std::printf("seek %d: no frame\n", i), ++missed;
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    std::printf("paused Seek to the frame at the control, 50 random seeks: median %.1f ms, worst %.1f ms "
                "(goal: median < 50 ms)\n",
                ms[ms.size() / 2], ms.back());
    player.Attach(nullptr, nullptr, nullptr);
    fs::remove_all(dir);
    if (missed) return std::fprintf(stderr, "FAILED: %d seeks showed no frame\n", missed), 1;
    return ok ? 0 : 1;
}
