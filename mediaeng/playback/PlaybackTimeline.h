#pragma once
// The content timeline a preview plays a source on, read as its graph opens,
// under the conversion's rules (mediaeng/job/source/SourceTimeline.h): zero
// where the content starts (an edit list, a negative start and sound before
// the first picture counted), a forward jump of the clock cut, and the
// length where the content really ends, not where a damaged or missing
// header says. Frames are timed on it and seeks aim at it.
#include "mediaeng/job/source/SourceTimeline.h"
#include "platform/Types.h"

namespace mediaeng::playback {

class CPlaybackTimeline {
public:
    // Reads the timeline of an opened source, the packets of a file whose
    // length is not stated among it (at most kReadBytes of them). Without
    // readPackets (a disc title, a still) the file's own clock and length
    // stand. The demuxer is left anywhere: the caller seeks before reading.
    void Read(AVFormatContext* fmt, bool readPackets);

    // A time of the file's clock (100 ns) as a content time.
    REFERENCE_TIME ToContent(REFERENCE_TIME fileTime) const;
    // A content time as a time of the file's clock (100 ns).
    REFERENCE_TIME ToFile(REFERENCE_TIME contentTime) const;
    // Where the content ends (100 ns from its start); 0 when not known.
    REFERENCE_TIME Length() const { return m_length; }
    // A content time so far past the end that only a damaged stamp gives it.
    bool PastTheEnd(REFERENCE_TIME contentTime) const;
    const std::vector<job::CClockGap>& Gaps() const { return m_gaps.Gaps(); }

    // How much of a file the packets are read of for its timeline.
    static constexpr int64_t kReadBytes = 16 << 20;

private:
    REFERENCE_TIME m_origin = 0;
    REFERENCE_TIME m_length = 0;
    job::CClockGaps m_gaps;
};

}  // namespace mediaeng::playback
