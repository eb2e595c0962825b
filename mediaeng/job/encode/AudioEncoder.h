#pragma once
// The output's audio stream: converts the source's samples to the encoder's
// format, rate and channels (libswresample), cuts them into the encoder's
// frame size and encodes them; unsupported settings are replaced by the
// nearest supported ones, with a warning.
#include "mediaeng/av/AvHandles.h"
#include "mediaeng/job/settings/JobSettings.h"
#include "mediaeng/job/encode/PacketSink.h"
extern "C" {
#include <libavutil/audio_fifo.h>
}
#include <string>
#include <vector>

namespace mediaeng::job {

struct CAudioInput {
    int sampleRate = 44100;
    AVChannelLayout layout = AV_CHANNEL_LAYOUT_STEREO;
    AVSampleFormat format = AV_SAMPLE_FMT_FLTP;
};

class CAudioEncoder {
public:
    CAudioEncoder() = default;
    CAudioEncoder(const CAudioEncoder&) = delete;
    CAudioEncoder& operator=(const CAudioEncoder&) = delete;
    ~CAudioEncoder();
    bool Open(AVFormatContext* oc, const CAudioOutput& settings, const CAudioInput& input,
              std::vector<std::wstring>& warnings, std::string& error);
    // Adds source samples, each frame read as its own description says;
    // null drains everything left.
    bool Encode(const AVFrame* src, IPacketSink& sink, std::string& error);
    int64_t SamplesWritten() const { return m_written; }
    int SampleRate() const;

private:
    // Makes the resampler for frames described as src is, when the last one
    // was made for another layout, sample format or rate (broadcasts change
    // from 5.1 to stereo at a programme's edge); what the old one still
    // holds goes out first.
    bool Follow(const AVFrame& src, std::string& error);
    // Converts in (null: what the resampler holds) into the FIFO.
    bool Convert(const AVFrame* in, std::string& error);
    bool SendFrames(bool flush, IPacketSink& sink, std::string& error);
    bool Drain(IPacketSink& sink, std::string& error);

    av::CodecCtxPtr m_ctx;
    AVStream* m_stream = nullptr;
    av::SwrPtr m_swr;
    CAudioInput m_in;  // what m_swr reads
    AVAudioFifo* m_fifo = nullptr;
    int m_frameSize = 1024;
    int64_t m_written = 0;
    av::PacketPtr m_packet = av::MakePacket();
};

}  // namespace mediaeng::job
