// How long Stop takes to end a batch while its files are being encoded: two
// files converting side by side beside one file alone (1080p clips with
// grain, so the encoders have frames in flight): from Stop, which asks and
// returns at once, to the end of every thread of the run; rounds alternate between one and two files and
// medians and the slowest round are printed. Run it beside a load (e.g.
// `stress -c 20`) to see the stop under load.
// Usage: convert_stop [rounds per side (7)]
#include "ConvertBench.h"
#include "BenchReport.h"
#include "fixtures/MediaFixtures.h"
extern "C" {
#include <libavutil/log.h>
}
#include <atomic>
#include <thread>
#include <vector>

namespace {

using namespace bench;

// Counts the progress it hears, so the stop comes once the encoders run.
class CProgressCount final : public IMsgHandler {
public:
    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    HRESULT OnTextMessage(const wchar_t*, DWORD) override { return S_OK; }
    HRESULT OnNotifyMessage(DWORD id, DWORD, DWORD) override
    {
        if (id == MSGE_FILE_POS) ++steps;
        return S_OK;
    }
    std::atomic<int> steps{0};
};

// Milliseconds Stop took; kNotStarted when the run did not start, kEndedFirst
// when it ended before the stop came, kNotStopped when it did not end as stopped.
constexpr double kNotStarted = -1, kEndedFirst = -2, kNotStopped = -3;

double TimeStop(const mediaeng::job::CJobSettings& settings, const fs::path& out)
{
    std::error_code ec;
    fs::remove_all(out, ec);
    fs::create_directories(out);
    CProgressCount handler;
    mediaeng::job::CBatchRunner runner;
    if (runner.Start(settings, &handler) != S_OK) return kNotStarted;
    // The run's first step (its 0) and one more: the encoders have frames
    // in flight. More steps would be a share of the clips, and a fast
    // machine ends short clips before it.
    while (handler.steps < 2 && runner.Wait(0) == S_FALSE) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (runner.Wait(0) != S_FALSE) return kEndedFirst;
    // Stop asks and returns at once; the run ends between two frames.
    const auto t0 = Clock::now();
    runner.Stop();
    if (runner.Wait(600000) == S_FALSE) return kNotStopped;
    const double ms = Ms(Clock::now() - t0);
    const HRESULT result = runner.Result();
    if (result != E_ABORT) std::fprintf(stderr, "the stopped run ended with 0x%08x, not E_ABORT\n", unsigned(result));
    return result == E_ABORT ? ms : kNotStopped;
}

}  // namespace

int main(int argc, char** argv)
{
    av_log_set_level(AV_LOG_ERROR);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    const fs::path dir = fs::temp_directory_path() / ("km-bench-stop-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fixtures::ClipDesc desc{.width = 1920, .height = 1080, .seconds = 8, .gopSize = 50, .noise = 20};
    std::printf("generating two clips of %.0f s %dx%d...\n", desc.seconds, desc.width, desc.height);
    std::fflush(stdout);
    const fs::path a = dir / "a.mkv", b = dir / "b.mkv";
    if (!WriteClipInChild(a, desc) || !WriteClipInChild(b, desc)) return Failed("could not write the clips");

    mediaeng::job::CJobSettings one, two;
    one.sources = {Source(a, desc.seconds)};
    two.sources = {Source(a, desc.seconds), Source(b, desc.seconds)};
    one.output = H264Output(dir / "out", 4000);
    two.output = one.output;

    std::vector<double> oneMs, twoMs;
    for (int i = 0; i < rounds; ++i) {
        const double o = TimeStop(one, dir / "out");
        const double t = TimeStop(two, dir / "out");
        for (const double r : {o, t}) {
            if (r == kNotStarted) return Failed("a round did not start");
            if (r == kEndedFirst) return Failed("a round ended before the stop came");
            if (r < 0) return Failed("a round did not stop as asked");
        }
        oneMs.push_back(o);
        twoMs.push_back(t);
    }
    std::printf("time for Stop to end the run, median of %d rounds (slowest in brackets)\n", rounds);
    std::printf("  %-30s %9.1f ms  (%.1f)\n", "one file", Median(oneMs), *std::max_element(oneMs.begin(), oneMs.end()));
    std::printf("  %-30s %9.1f ms  (%.1f)\n", "two files side by side", Median(twoMs),
                *std::max_element(twoMs.begin(), twoMs.end()));
    std::error_code ec;
    fs::remove_all(dir, ec);
    return 0;
}
