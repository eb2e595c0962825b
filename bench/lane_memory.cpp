// What the lane plan expects one file to hold in memory beside what a lane
// is measured to use: our batch converts one file (one lane) in a process of
// its own, and its peak resident memory less that of the same process idle
// is the lane's. One row per source size, each converted to H.264 at its own
// size, and a 4K source to 1080p; ffmpeg's peak on the same work beside it.
// The plan asks for at most 1.5x the measured figure and no less than it.
// Usage: lane_memory [seconds per clip (6)]
#include "ConvertBench.h"
#include "fixtures/MediaFixtures.h"
#include "mediaeng/job/run/LanePlan.h"
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

using namespace bench;

constexpr int kKbps = 8000;

struct Row {
    const char* label;
    int width, height;
    const wchar_t* resize;  // the output's size
    const char* scale;      // the command line's -vf
};

// A process forked from this one that ends at once: what any lane starts from.
double IdlePeakMb()
{
    const pid_t pid = fork();
    if (pid == 0) _exit(0);
    int status = 0;
    rusage u{};
    if (pid < 0 || wait4(pid, &status, 0, &u) != pid) return 0;
    return double(u.ru_maxrss) / 1024.0;
}

}  // namespace

int main(int argc, char** argv)
{
    av_log_set_level(AV_LOG_ERROR);
    const double seconds = argc > 1 ? std::atof(argv[1]) : 6.0;
    const fs::path dir = fs::temp_directory_path() / ("km-bench-lanes-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const Row rows[] = {{"720p", 1280, 720, L"100%", ""},
                        {"1080p", 1920, 1080, L"100%", ""},
                        {"4K", 3840, 2160, L"100%", ""},
                        {"4K to 1080p", 3840, 2160, L"1920x1080", "scale=1920:1080"}};
    const mediaeng::job::CMachine machine = mediaeng::job::CMachine::This();
    const double idle = IdlePeakMb();
    std::printf("one lane's memory, %u cores, %.0f s clips with grain, H.264 %d kb/s; a process idle: %.0f MB\n",
                machine.cores, seconds, kKbps, idle);
    int failed = 0;
    for (const Row& row : rows) {
        fixtures::ClipDesc desc;
        desc.width = row.width;
        desc.height = row.height;
        desc.seconds = seconds;
        desc.gopSize = 50;
        desc.noise = 20;
        const fs::path clip = dir / (std::to_string(row.width) + ".mkv");
        if (!fs::exists(clip) && !WriteClipInChild(clip, desc)) return Failed("could not write the %s clip", row.label);
        mediaeng::job::CJobSettings settings;
        settings.sources = {Source(clip, seconds)};
        settings.sources[0].width = row.width;
        settings.sources[0].height = row.height;
        settings.output = H264Output(dir / "ours", kKbps);
        settings.output.video.resize = row.resize;
        fs::remove_all(dir / "ours");
        fs::create_directories(dir / "ours");
        const double planned = double(mediaeng::job::WorkOf(settings.sources[0], settings).bytes) / (1 << 20);
        const RunFigures ours = RunOursInChild(settings);
        const RunFigures ref = RunCommandFigures(FfmpegH264(clip, dir / "ref.mp4", kKbps, row.scale));
        if (!ours.ok || !ref.ok) return Failed("%s: %s failed (is ffmpeg installed?)", row.label, ours.ok ? "ffmpeg" : "ours");
        const double lane = ours.peakMb - idle;
        const double ratio = planned / lane;
        const bool ok = ratio >= 1.0 && ratio <= 1.5;
        failed += ok ? 0 : 1;
        std::printf("%-12s plan %7.0f MB   measured lane %7.0f MB (peak %6.0f)   ffmpeg peak %6.0f MB   "
                    "plan/measured %.2f (goal 1.0 to 1.5)%s\n",
                    row.label, planned, lane, ours.peakMb, ref.peakMb, ratio, ok ? "" : "  MISSED");
        std::fflush(stdout);
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
    return failed ? 1 : 0;
}
