// A user's two most common light batches, ours (one run) beside its peers
// run as many at a time as the machine has cores (xargs -P nproc): 200
// camera-size JPEGs (4000x3000) to "Web picture 1280 (JPEG)" (fitted inside
// 1280x720), against ffmpeg and, when installed, ImageMagick's convert; and
// 100 FLAC tracks of 4 minutes to MP3 192 kbps, against ffmpeg. Runs
// alternate between the sides; medians are printed with peak memory.
// Goals: photos at most 0.5 of the best peer's time, the album at most 1.0.
// Usage: convert_light_batch [photos (200)] [tracks (100)] [runs per side (3)]
// (KM_BENCH_PHOTOS and KM_BENCH_TRACKS give the counts too).
#include "ConvertBench.h"
#include "fixtures/MediaFixtures.h"
#include "fixtures/StillFixtures.h"
extern "C" {
#include <libavutil/log.h>
}
#include <fstream>
#include <functional>
#include <map>
#include <vector>

namespace {

using namespace bench;
using mediaeng::job::CJobSettings;

// As `nproc` counts them: the cores this process may run on.
unsigned Cores()
{
    return mediaeng::job::CMachine::This().cores;
}

// Runs make(i) for i < count in child processes, a core's worth at a time,
// so the generators' memory is never counted in the figures.
bool MakeInChildren(int count, const std::function<bool(int)>& make)
{
    std::map<pid_t, int> running;
    bool ok = true;
    const auto reap = [&] {
        int status = 0;
        const pid_t pid = wait(&status);
        if (pid <= 0) return false;
        running.erase(pid);
        ok = ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        return true;
    };
    for (int i = 0; i < count && ok; ++i) {
        while (running.size() >= Cores())
            if (!reap()) return false;
        const pid_t pid = fork();
        if (pid == 0) _exit(make(i) ? 0 : 1);
        if (pid < 0) return false;
        running[pid] = i;
    }
    while (!running.empty())
        if (!reap()) return false;
    return ok;
}

// One command a line, run by `nproc` shells at a time.
std::string SideBySide(const std::vector<std::string>& commands, const fs::path& list)
{
    std::ofstream lines(list);
    for (const std::string& c : commands) lines << c << '\n';
    return "xargs -P" + std::to_string(Cores()) + " -d '\\n' -I{} sh -c {} < " + Quote(list);
}

bool HasImageMagick()
{
    // A stand-in named convert may sit on the path: only the real one says its version so.
    return RunCommand("convert -version 2>/dev/null | grep -q '^Version: ImageMagick'");
}

void Fresh(const fs::path& dir)
{
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
}

struct Peer {
    const char* name;
    std::string command;
};

// Ours beside each peer in turn; the row and the peaks are printed.
int Compare(const char* label, const CJobSettings& settings, const fs::path& ours, const std::vector<Peer>& peers,
            const fs::path& theirs, int runs, double goal)
{
    double best = 0, oursTime = 0, oursPeak = 0;
    for (const Peer& peer : peers) {
        const InTurnFigures f = RunInTurn(
            runs,
            [&](int) {
                Fresh(ours);
                return RunOursInChild(settings);
            },
            [&](int) {
                Fresh(theirs);
                return RunCommandFigures(peer.command);
            });
        if (!f.ok) return Failed("%s: %s failed beside %s", label, f.failed, peer.name);
        std::printf("%-34s ours %8.2f s   %-8s x%-3u %8.2f s   ratio %.3f\n", label, f.ours, peer.name, Cores(),
                    f.reference, f.ours / f.reference);
        std::printf("%-34s ours %8.0f MB  one %-8s %8.0f MB (peak resident)\n", "", f.oursPeakMb, peer.name,
                    f.referencePeakMb);
        std::fflush(stdout);
        best = best > 0 ? std::min(best, f.reference) : f.reference;
        oursTime = std::max(oursTime, f.ours);
        oursPeak = std::max(oursPeak, f.oursPeakMb);
    }
    std::printf("%-34s ours / best peer %.3f (goal at most %.1f)\n\n", "", oursTime / best, goal);
    return 0;
}

int Photos(const fs::path& dir, int count, int runs)
{
    std::printf("writing %d JPEGs of 4000x3000...\n", count);
    std::fflush(stdout);
    const fs::path src = dir / "photos";
    fs::create_directories(src);
    const auto name = [&](int i) { return src / ("IMG_" + std::to_string(1000 + i) + ".jpg"); };
    if (!MakeInChildren(count, [&](int i) {
            return !fixtures::WriteStill(name(i), {.width = 4000, .height = 3000, .counter = i}).empty();
        }))
        return Failed("could not write the photos");

    // "Web picture 1280 (JPEG)": JPEG fitted inside 1280 x 720, bilinear.
    CJobSettings settings;
    settings.output.muxer = "image2";
    settings.output.extension = L"jpg";
    settings.output.video.enabled = false;
    settings.output.audio.enabled = false;
    settings.output.video.resize = L"1280 x 720";
    settings.output.video.resizeType = mediaeng::job::kResizeFit;
    settings.output.naming.destinationFolder = Utf8ToWide((dir / "ours").string());
    settings.operations.image.enabled = true;
    settings.operations.image.encoder = "mjpeg";
    std::vector<std::string> ffmpeg, magick;
    for (int i = 0; i < count; ++i) {
        mediaeng::job::CJobSource s = Source(name(i), 0);
        s.width = 4000;  // as the program's probe gives them
        s.height = 3000;
        settings.sources.push_back(s);
        const fs::path out = dir / "ref" / name(i).filename();
        ffmpeg.push_back("ffmpeg -nostdin -loglevel error -y -i " + Quote(name(i)) +
                         " -vf scale=1280:720:force_original_aspect_ratio=decrease -q:v 2 " + Quote(out));
        magick.push_back("convert " + Quote(name(i)) + " -resize 1280x720 " + Quote(out));
    }
    std::vector<Peer> peers = {{"ffmpeg", SideBySide(ffmpeg, dir / "ffmpeg.txt")}};
    if (HasImageMagick())
        peers.push_back({"convert", SideBySide(magick, dir / "magick.txt")});
    else
        std::printf("(ImageMagick is not installed: ffmpeg alone beside ours)\n");
    char label[64];
    std::snprintf(label, sizeof label, "%d photos 4000x3000 -> 1280 JPEG", count);
    return Compare(label, settings, dir / "ours", peers, dir / "ref", runs, 0.5);
}

int Album(const fs::path& dir, int count, int runs)
{
    std::printf("writing %d FLAC tracks of 4 minutes...\n", count);
    std::fflush(stdout);
    const fs::path src = dir / "album";
    fs::create_directories(src);
    const auto name = [&](int i) { return src / ("track" + std::to_string(100 + i) + ".flac"); };
    const fixtures::ClipDesc desc{.seconds = 240, .video = false};
    if (!MakeInChildren(count, [&](int i) { return !fixtures::WriteClip(name(i), desc).empty(); }))
        return Failed("could not write the tracks");

    // "MP3 192 kbps": 44.1 kHz stereo, constant bitrate.
    CJobSettings settings;
    settings.output.muxer = "mp3";
    settings.output.extension = L"mp3";
    settings.output.video.enabled = false;
    settings.output.audio.encoder = "libmp3lame";
    settings.output.audio.bitrateKbps = 192;
    settings.output.naming.destinationFolder = Utf8ToWide((dir / "ours").string());
    std::vector<std::string> ffmpeg;
    for (int i = 0; i < count; ++i) {
        mediaeng::job::CJobSource s = Source(name(i), desc.seconds);
        s.videoStream = -1;
        settings.sources.push_back(s);
        ffmpeg.push_back("ffmpeg -nostdin -loglevel error -y -i " + Quote(name(i)) +
                         " -c:a libmp3lame -b:a 192k -ar 44100 -ac 2 " +
                         Quote(dir / "ref" / (name(i).stem().string() + ".mp3")));
    }
    char label[64];
    std::snprintf(label, sizeof label, "%d FLAC tracks 4 min -> MP3 192k", count);
    return Compare(label, settings, dir / "ours", {{"ffmpeg", SideBySide(ffmpeg, dir / "ffmpeg.txt")}},
                   dir / "ref", runs, 1.0);
}

int Count(int argc, char** argv, int at, const char* env, int fallback)
{
    if (argc > at) return std::max(1, std::atoi(argv[at]));
    if (const char* v = std::getenv(env)) return std::max(1, std::atoi(v));
    return fallback;
}

}  // namespace

int main(int argc, char** argv)
{
    av_log_set_level(AV_LOG_ERROR);
    const int photos = Count(argc, argv, 1, "KM_BENCH_PHOTOS", 200);
    const int tracks = Count(argc, argv, 2, "KM_BENCH_TRACKS", 100);
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;
    const fs::path dir = fs::temp_directory_path() / ("km-bench-light-" + std::to_string(::getpid()));
    std::printf("ours beside its peers run %u at a time; medians of %d runs per side\n", Cores(), runs);
    fs::create_directories(dir);
    int rc = Photos(dir, photos, runs);
    std::error_code ec;
    fs::remove_all(dir, ec);
    if (rc) return rc;
    fs::create_directories(dir);
    rc = Album(dir, tracks, runs);
    fs::remove_all(dir, ec);
    return rc;
}
