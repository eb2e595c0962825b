/*
 * Keeps one process-wide byte count that demuxers feed through NoteSourceBytesRead only while a
 * CReadMeter lives; constructing one zeroes and arms it, destroying it disarms it.
 */
#include "mediaeng/job/source/ReadMeter.h"
#include <atomic>

namespace mediaeng::job {

namespace {
std::atomic<bool> g_armed{false};
std::atomic<int64_t> g_bytes{0};
}  // namespace

void NoteSourceBytesRead(int64_t bytes)
{
    if (g_armed.load(std::memory_order_relaxed)) g_bytes.fetch_add(bytes, std::memory_order_relaxed);
}

CReadMeter::CReadMeter()
{
    g_bytes = 0;
    g_armed = true;
}

CReadMeter::~CReadMeter() { g_armed = false; }

int64_t CReadMeter::Bytes() const { return g_bytes.load(); }

}  // namespace mediaeng::job
