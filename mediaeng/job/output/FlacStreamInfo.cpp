#include "mediaeng/job/output/FlacStreamInfo.h"
#include <cstring>

namespace mediaeng::job {

void DescribeFlacCut(uint8_t* streamInfo, uint64_t samples)
{
    std::memset(streamInfo + 4, 0, 6);  // smallest and largest frame: not known
    // 36 bits of total samples: the low four bits of byte 13, then bytes 14-17.
    samples &= (uint64_t{1} << 36) - 1;
    streamInfo[13] = uint8_t((streamInfo[13] & 0xF0) | uint8_t(samples >> 32));
    for (int i = 0; i < 4; ++i) streamInfo[14 + i] = uint8_t(samples >> (24 - 8 * i));
    std::memset(streamInfo + 18, 0, 16);  // MD5 of the samples: not known
}

}  // namespace mediaeng::job
