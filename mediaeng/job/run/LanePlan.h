#pragma once
// How many files of a batch convert at once. A file whose decoding and
// encoding each run on one thread (a picture, a sound file, a small video)
// leaves the other cores idle, so as many run as the machine has cores; a
// large video's encoder already takes every core, so few run beside it. What
// a file holds in memory at once is estimated from its probed facts before
// it starts, and the files side by side stay within the machine's budget.
#include "mediaeng/job/settings/JobSettings.h"
#include <cstdint>
#include <vector>

namespace mediaeng::job {

enum class EWorkKind {
    kPicture,     // one picture decoded, edited and encoded on one thread
    kSound,       // no picture at all
    kSmallVideo,  // a video too small for its encoder to fill the cores
    kVideo,       // a video whose encoder takes every core, or one of unknown size
};

struct CFileWork {
    EWorkKind kind = EWorkKind::kVideo;
    uint64_t bytes = 0;  // held in memory at once while it converts
};

struct CMachine {
    unsigned cores = 1;         // those this process may run on
    uint64_t memoryBudget = 0;  // for the files side by side, in bytes
    // This machine: the cores of the process's affinity, half the memory.
    static CMachine This();
};

// What converting source asks of the machine, from its probed facts, on this
// machine's cores, or on cores ones (the decoder's and encoder's threads each
// hold pictures).
CFileWork WorkOf(const CJobSource& source, const CJobSettings& settings);
CFileWork WorkOf(const CJobSource& source, const CJobSettings& settings, unsigned cores);
// The files converted at once for a batch of files (at least 1).
unsigned LanesFor(const std::vector<CFileWork>& files, const CMachine& machine);

}  // namespace mediaeng::job
