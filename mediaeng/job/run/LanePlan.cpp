#include "mediaeng/job/run/LanePlan.h"
#include <algorithm>
#include <thread>
#include <sched.h>
#include <unistd.h>

namespace mediaeng::job {

namespace {
// The largest picture a camera gives, for a picture of unknown size.
constexpr uint64_t kUnknownPicturePixels = 6000 * 4000;
// A video's pictures a file holds at most: the reading queue, and the
// encoder's look-ahead and reference pictures in each of its frame threads
// (measured: 1080p H.264 holds about 800 MB).
constexpr uint64_t kVideoPicturesHeld = 256;
// Up to this many pixels a picture, a video's encoder leaves cores idle.
constexpr uint64_t kSmallVideoPixels = 640 * 480;
// A sound file's decoded buffers, queues and encoder: far below a picture's.
constexpr uint64_t kSoundBytes = 32u << 20;

// Today's rule for large video: one file keeps a little over half of the
// cores busy (the encoder's and decoder's threads wait on each other); a
// second one fills the rest.
unsigned VideoLanes(unsigned cores)
{
    return cores >= 12 ? 3 : cores >= 4 ? 2 : 1;
}
}  // namespace

CMachine CMachine::This()
{
    CMachine m;
    cpu_set_t set;
    CPU_ZERO(&set);
    const int affinity = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 0;
    m.cores = affinity > 0 ? unsigned(affinity) : std::max(1u, std::thread::hardware_concurrency());
    const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
    m.memoryBudget = pages > 0 && pageSize > 0 ? uint64_t(pages) * uint64_t(pageSize) / 2 : uint64_t(2) << 30;
    return m;
}

CFileWork WorkOf(const CJobSource& source, const CJobSettings& settings)
{
    const uint64_t pixels = uint64_t(std::max(source.width, 0)) * uint64_t(std::max(source.height, 0));
    if (settings.operations.image.enabled) {
        // The decoded picture, its edited copy and the one being encoded,
        // at four bytes a pixel at most.
        return {EWorkKind::kPicture, (pixels ? pixels : kUnknownPicturePixels) * 4 * 3};
    }
    if (!settings.output.video.enabled || source.videoStream < 0) return {EWorkKind::kSound, kSoundBytes};
    // YUV 4:2:0, a byte and a half a pixel.
    const uint64_t bytes = pixels * 3 / 2 * kVideoPicturesHeld + kSoundBytes;
    if (pixels > 0 && pixels <= kSmallVideoPixels) return {EWorkKind::kSmallVideo, bytes};
    return {EWorkKind::kVideo, bytes};
}

unsigned LanesFor(const std::vector<CFileWork>& files, const CMachine& machine)
{
    if (files.empty()) return 1;
    const unsigned cores = std::max(machine.cores, 1u);
    const bool video = std::any_of(files.begin(), files.end(),
                                   [](const CFileWork& f) { return f.kind == EWorkKind::kVideo; });
    uint64_t lanes = video ? VideoLanes(cores) : cores;
    uint64_t largest = 0;
    for (const CFileWork& f : files) largest = std::max(largest, f.bytes);
    if (largest > 0) lanes = std::min(lanes, std::max<uint64_t>(1, machine.memoryBudget / largest));
    return unsigned(std::min<uint64_t>(lanes, files.size()));
}

}  // namespace mediaeng::job
