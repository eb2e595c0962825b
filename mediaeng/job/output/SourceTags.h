#pragma once
// What a source says about itself carried over to its output, as the ffmpeg
// command line does by default: the file's tags (title, artist, album, track,
// date, genre, recording date...), each carried stream's tags (its language)
// and the cover picture where the output's container holds one.
#include "mediaeng/av/AvHandles.h"
#include "mediaeng/job/encode/PacketSink.h"
#include "mediaeng/job/source/SourceDescription.h"

namespace mediaeng::job {

class CSourceTags {
public:
    // Before the output's header: the file's tags, the tags of the carried
    // streams onto the output's video and audio streams (the sound's language
    // goes to the file's tags where streams keep none), and a stream for the
    // cover picture.
    void Carry(const CSourceDescription& source, AVFormatContext* output);
    // After the header: the cover picture itself; false on a write failure.
    bool WriteCover(IPacketSink& sink);

private:
    const AVPacket* m_cover = nullptr;  // the description's, alive as long as it
    AVStream* m_coverStream = nullptr;
};

}  // namespace mediaeng::job
