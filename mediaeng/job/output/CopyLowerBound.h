#pragma once
// The least a copy "same as source" will weigh, known before it starts: the
// whole sources it copies, when it keeps every picture and sound stream of
// them (a copy that leaves a track out, or copies only a range, can be far
// smaller, and gets no bound). A disk whose largest file is below it refuses
// the copy at once instead of after hours of writing.
#include "mediaeng/job/settings/JobSettings.h"
#include <cstdint>
#include <vector>

struct AVFormatContext;

namespace mediaeng::job {

// first: the first segment, open; copied: how many of its streams the copy
// takes. 0 when no bound is known.
int64_t CopyLowerBound(const std::vector<CJobSource>& segments, const AVFormatContext* first, int copied);

}  // namespace mediaeng::job
