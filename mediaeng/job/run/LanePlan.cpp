#include "mediaeng/job/run/LanePlan.h"
#include "mediaeng/job/encode/FrameGeometry.h"
#include "platform/UsableCores.h"
#include <algorithm>
#include <unistd.h>

namespace mediaeng::job {

namespace {
// The largest picture a camera gives, for a picture of unknown size.
constexpr uint64_t kUnknownPicturePixels = 6000 * 4000;
// Up to this many pixels a picture, a video's encoder leaves cores idle.
constexpr uint64_t kSmallVideoPixels = 640 * 480;
// A sound file's decoded buffers, queues and encoder: far below a picture's.
constexpr uint64_t kSoundBytes = 32u << 20;

// What a video file holds at once, by where its pictures wait; the figures
// are set a little above what bench/lane_memory measures a lane to use (1080p
// H.264 on 2 cores: 485 MB; 4K: 1.7 GB, or 0.6 GB when it is made 1080p).
// At the source's size, YUV 4:2:0 at a byte and a half a pixel: a picture in
// each of the decoder's frame threads (a core and one more, at most 16), its
// reference pictures, and the queue from the reading thread to the encoding
// thread (FileTranscoder's 12, and one in hand at each end).
constexpr uint64_t kDecoderReferences = 4;
constexpr uint64_t kQueuedPictures = 14;
// At the output's size: libx264's look-ahead (40 pictures in its default
// preset), B-frames and references, and a picture in each of its frame
// threads (one and a half a core); each with its reduced copy for the
// look-ahead and, for references, its half-pel planes: about 4.2 bytes a
// pixel on average (measured 3.8).
constexpr uint64_t kEncoderPictures = 40 + 3 + 3;
constexpr double kEncoderBytesPerPixel = 4.2;
// Codec tables, the muxer, the sound and the threads' stacks (measured 60 MB).
constexpr uint64_t kVideoBaseBytes = 64u << 20;

uint64_t VideoBytes(uint64_t sourcePixels, uint64_t outputPixels, unsigned cores)
{
    const uint64_t decoderThreads = std::min<uint64_t>(cores + 1, 16);
    const uint64_t sourcePictures = decoderThreads + kDecoderReferences + kQueuedPictures;
    const double encoderPictures = double(kEncoderPictures) + 1.5 * cores;
    return sourcePixels * 3 / 2 * sourcePictures +
           uint64_t(double(outputPixels) * kEncoderBytesPerPixel * encoderPictures) + kVideoBaseBytes;
}

// The encoded picture's pixels: the output's "Resize" of the source.
uint64_t OutputPixels(const CJobSource& source, const CJobSettings& settings)
{
    int w = 0, h = 0;
    if (!ParseResizeText(settings.output.video.resize, source.width, source.height, w, h) || w <= 0 || h <= 0)
        return uint64_t(std::max(source.width, 0)) * uint64_t(std::max(source.height, 0));
    return uint64_t(w) * uint64_t(h);
}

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
    m.cores = UsableCores();
    const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
    m.memoryBudget = pages > 0 && pageSize > 0 ? uint64_t(pages) * uint64_t(pageSize) / 2 : uint64_t(2) << 30;
    return m;
}

CFileWork WorkOf(const CJobSource& source, const CJobSettings& settings)
{
    return WorkOf(source, settings, CMachine::This().cores);
}

CFileWork WorkOf(const CJobSource& source, const CJobSettings& settings, unsigned cores)
{
    const uint64_t pixels = uint64_t(std::max(source.width, 0)) * uint64_t(std::max(source.height, 0));
    if (settings.operations.image.enabled) {
        // The decoded picture, its edited copy and the one being encoded,
        // at four bytes a pixel at most.
        return {EWorkKind::kPicture, (pixels ? pixels : kUnknownPicturePixels) * 4 * 3};
    }
    if (!settings.output.video.enabled || source.videoStream < 0) return {EWorkKind::kSound, kSoundBytes};
    const uint64_t bytes = VideoBytes(pixels, pixels ? OutputPixels(source, settings) : 0, std::max(cores, 1u));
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
