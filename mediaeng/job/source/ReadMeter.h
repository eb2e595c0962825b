#pragma once
// A seam for tests: counts the bytes read from sources by every demuxer a
// run opens on them (the reads that plan a split included), so a test can
// hold a route to about one read of its file. Off unless a test arms it.
#include <cstdint>

namespace mediaeng::job {

// A demuxer on a source closes having read bytes from it.
void NoteSourceBytesRead(int64_t bytes);

// Counts while it lives (one at a time).
class CReadMeter {
public:
    CReadMeter();
    ~CReadMeter();
    CReadMeter(const CReadMeter&) = delete;
    CReadMeter& operator=(const CReadMeter&) = delete;
    // The bytes read since it was armed, by demuxers closed since.
    int64_t Bytes() const;
};

}  // namespace mediaeng::job
