#pragma once
// The content timeline a preview plays a source on, read as its graph opens,
// under the conversion's rules (mediaeng/job/source/SourceTimeline.h): zero
// where the content starts (an edit list, a negative start and sound before
// the first picture counted), a forward jump of the clock cut, and the
// length where the content really ends, not where a damaged or missing
// header says. Frames are timed on it and seeks aim at it.
#include "mediaeng/job/source/SourceTimeline.h"
#include "platform/Types.h"
#include <limits>
#include <map>

namespace mediaeng::playback {

class CPlaybackTimeline {
public:
    // Reads the timeline of an opened source, the packets of a file whose
    // length is not stated among it (at most kReadBytes of them). Without
    // readPackets (a disc title, a still) the file's own clock and length
    // stand. The demuxer is left anywhere: the caller seeks before reading.
    void Read(AVFormatContext* fmt, bool readPackets, int64_t maxBytes = kReadBytes);
    // A packet of a shown stream as the preview reads it, shown from
    // fileTime to endTime (100 ns, the file's clock): a forward jump that
    // stays, met past what Read read, is cut from then on.
    void NotePacket(int stream, REFERENCE_TIME fileTime, REFERENCE_TIME endTime);
    // After a seek: the packets read before tell nothing of those that come.
    void Restart();

    // A time of the file's clock (100 ns) as a content time.
    REFERENCE_TIME ToContent(REFERENCE_TIME fileTime) const;
    // A content time as a time of the file's clock (100 ns).
    REFERENCE_TIME ToFile(REFERENCE_TIME contentTime) const;
    // Where the content ends (100 ns from its start); 0 when not known.
    REFERENCE_TIME Length() const { return m_length; }
    // A content time so far past the end that only a damaged stamp gives it.
    bool PastTheEnd(REFERENCE_TIME contentTime) const;
    const std::vector<job::CClockGap>& Gaps() const { return m_gaps.Gaps(); }

    // How much of a file the packets are read of for its timeline; the
    // gaps of the rest are found as it plays.
    static constexpr int64_t kReadBytes = 16 << 20;

private:
    REFERENCE_TIME m_origin = 0;
    REFERENCE_TIME m_length = 0;
    job::CClockGaps m_gaps;
    // Seconds of the file's clock from m_origin whose gaps Read found.
    double m_readTo = std::numeric_limits<double>::infinity();
    // Read since the last seek, content seconds: how far any shown stream
    // got, and each one.
    double m_reached = -std::numeric_limits<double>::infinity();
    std::map<int, double> m_streamEnds;
};

}  // namespace mediaeng::playback
