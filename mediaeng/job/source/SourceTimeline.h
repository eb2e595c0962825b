#pragma once
// Where a source's content starts, one rule for every route that reads it:
// zero is where the earliest chosen stream's content starts, sound before the
// first picture included. Negative sound times are what containers use to
// carry a codec's priming (Matroska's codec delay, Ogg's pre-skip), which the
// decoder drops; they are not content.
extern "C" {
#include <libavformat/avformat.h>
}

namespace mediaeng::job {

// The content's start in seconds of the file's clock, from the chosen
// streams (either may be null); fallback when neither says where it starts.
// Sound that leads the pictures by half a second (and a frame of
// frameSeconds) or more moves the start back by whole frames, so the
// pictures keep their places on an output's frame grid and the sound gains
// less than a frame of silence before it; a shorter lead is an encoder's
// delay or a muxer's preload left unmarked.
double ContentStart(const AVStream* video, const AVStream* audio, double frameSeconds, double fallback);

}  // namespace mediaeng::job

#include <limits>
#include <string>
#include <vector>

namespace mediaeng::job {

// A stretch the file's clock skipped: at content seconds `at` it jumped
// forward by `length` seconds and ran on from there.
struct CClockGap {
    double at = 0;
    double length = 0;
    double sourceTo = 0;  // where the clock landed, in seconds of the file's clock from its start
};

// The gaps of a source's clock, found as its packets are read: every stream
// read jumps forward together (nothing lies between) and stays there, as in
// two camera files joined end to end. A gap is cut from the content, so the
// output goes on from what follows; a single packet whose time jumped while
// the next come back is a damaged stamp, not a gap.
class CClockGaps {
public:
    // A chosen stream's packet shown from t, seconds of the file's clock
    // from its start; reached is the furthest content time any chosen stream
    // read before it, streamEnd where this packet's own stream had got to
    // (negative infinity when none was).
    void NotePacket(double t, double reached, double streamEnd);
    // Seconds of the file's clock as content seconds (every gap before cut).
    double ToContent(double t) const;
    // Content seconds as seconds of the file's clock.
    double ToSource(double t) const;
    // The seconds cut in all.
    double CutSeconds() const;
    const std::vector<CClockGap>& Gaps() const { return m_gaps; }
    void Clear() { m_gaps.clear(); }

    // A forward jump shorter than this is a picture held or sound missing,
    // not a gap.
    static constexpr double kMinGap = 5.0;

private:
    std::vector<CClockGap> m_gaps;
    int m_since = 0;  // packets read since the last gap was found
};

// The warning for a gap that was cut.
std::wstring ClockGapText(const CClockGap& gap);

}  // namespace mediaeng::job

namespace mediaeng::job {

// Where a run of packets really ends: the furthest end of a packet that
// others confirm. A lone packet far ahead of the rest (a damaged stamp) never
// moves it, even the first one read; a clock that jumps and stays does.
class CTrustedEnd {
public:
    // A packet shown from start to end, seconds, in the order read.
    void Note(double start, double end);
    // The end in seconds; negative infinity when nothing was noted.
    double End() const;

    // Packets near one another that make a time real.
    static constexpr int kConfirm = 4;

private:
    double m_end = -std::numeric_limits<double>::infinity();  // confirmed
    double m_heldStart = 0, m_heldEnd = 0;  // packets not confirmed yet
    int m_held = 0;
};

// Where the content of a file whose length the demuxer took from its last
// packets' times (MPEG-TS, MPEG-PS) really ends, in seconds of its clock:
// those packets read again, a damaged stamp among them left out. 0 when the
// demuxer did not take the length so, or the tail cannot be read. The file
// is read from its start again afterwards.
double TailContentEnd(AVFormatContext* ctx);

// The length of a file's content in seconds: what its header declares when
// it states it; else (a length from packet times or none) where its packets
// really end, every gap of its clock cut, from a read of its packets alone:
// of a large file whose packets can be read from any byte (MPEG-TS, -PS),
// only its tail and its clock in places, closer where the clock runs far
// ahead of the bytes, so a split does not read the file twice. 0 when it
// holds none. The file is read from its start again afterwards. gaps, when
// given, gains the gaps of the clock; the file is then read whole.
double ContentLength(AVFormatContext* ctx, CClockGaps* gaps = nullptr);

// What ContentLength finds, with the start it counts from (ContentStart's
// rule on the first video and audio streams, seconds of the file's clock)
// and the gaps it cut. maxBytes bounds the read (0: none): past it the end
// comes from the file's last packets, and gaps beyond it stay unknown.
struct CContentSpan {
    double origin = 0;
    double length = 0;
    CClockGaps gaps;
    // How far the read got, seconds of the file's clock from origin: the
    // gaps before it are known (infinity: the whole file was read).
    double readTo = std::numeric_limits<double>::infinity();
};
CContentSpan ReadContentSpan(AVFormatContext* ctx, int64_t maxBytes = 0);

}  // namespace mediaeng::job

