#pragma once
// A file that holds a second recording glued after its first (two FLAC or
// camera files joined end to end with `cat`): the second's clock starts
// again from the start. Its packets are moved on to follow what was read
// before, so the second recording is converted after the first rather than
// read as pictures and sound from the past and dropped.
extern "C" {
#include <libavformat/avformat.h>
}
#include <map>
#include <vector>

namespace mediaeng::job {

class CClockRestarts {
public:
    // A chosen stream's packet, read from a file whose content starts at
    // origin seconds of its clock; streamEnd is where this stream had got
    // to, reached where any chosen stream had (content seconds). Moves the
    // packet's times past every restart its stream has met, this one included.
    // tb: the clock the stream's times are read by.
    void Retime(AVPacket* pkt, const AVStream* st, AVRational tb, double origin, double streamEnd, double reached);
    // The content seconds where each later recording starts.
    std::vector<double> Starts() const;
    void Clear();

    // A clock that goes back by less than this is pictures shown out of
    // their decoding order, not a new recording.
    static constexpr double kMinBack = 1.0;
    // A new recording's clock starts within this of the file's start.
    static constexpr double kNearStart = 1.0;

private:
    struct Restart {
        double at = 0;     // content seconds where it starts
        double shift = 0;  // seconds added to its packets' times, the earlier restarts' included
    };
    struct Stream {
        size_t met = 0;  // the restarts it has met
        double end = 0;  // where its packets read end, content seconds
    };
    std::vector<Restart> m_restarts;
    std::map<int, Stream> m_streams;  // by stream index
};

}  // namespace mediaeng::job
