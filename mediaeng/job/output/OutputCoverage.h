#pragma once
// Whether a finished output holds what it was meant to: something at all, and
// of the range it was cut from, whether it was copied or converted. A copy may begin at the keyframe before its
// start (it says so); one that begins after its start, or after where the
// source's content begins when that is later (a whole file included), or
// holds nothing of its range, is not kept.
#include <limits>
#include <string>

namespace mediaeng::job {

// One range of an output, seconds of its source.
struct COutputCoverage {
    double start = 0;                                          // asked for
    double end = std::numeric_limits<double>::infinity();
    // Where the source's content of the stream begins (its first keyframe); a
    // range starting before it is held from there.
    double contentFrom = -std::numeric_limits<double>::infinity();
    double heldFrom = std::numeric_limits<double>::infinity();  // what the written packets show
    double heldTo = -std::numeric_limits<double>::infinity();
    long long packets = 0;                                     // written

    void Hold(double from, double to)
    {
        ++packets;
        heldFrom = from < heldFrom ? from : heldFrom;
        heldTo = to > heldTo ? to : heldTo;
    }
};

// What made the output: a copy of packets, or a conversion of what they decode to.
enum class CCoverageOf { Copy, Conversion };

// Empty when the range is held; else why not, in words (UTF-8). name: the
// source's file name; step: the length of one packet, the slack at the start.
std::string CoverageFault(const COutputCoverage& c, const std::wstring& name, double step,
                          CCoverageOf of = CCoverageOf::Copy);

}  // namespace mediaeng::job
