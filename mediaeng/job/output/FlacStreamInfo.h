#pragma once
// A FLAC copy that holds part of its source must not keep the source's
// STREAMINFO: its length and MD5 describe the whole source. The header of such
// a copy says the samples written and leaves what is not known (the MD5, the
// frame sizes) at zero, as the format allows.
#include <cstddef>
#include <cstdint>

namespace mediaeng::job {

constexpr size_t kFlacStreamInfoSize = 34;

// Rewrites a STREAMINFO block for a copy holding samples samples per channel.
void DescribeFlacCut(uint8_t* streamInfo, uint64_t samples);

}  // namespace mediaeng::job
