#pragma once
// Reads one source for the conversion: demuxes and decodes the chosen video
// and audio streams, cuts them to the source's trim ranges and places every
// picture and every audio sample on the output's timeline, ranges joined in
// order. Cuts are frame-accurate (a seek to the keyframe before the start,
// then decoding and dropping up to it) and audio is cut to the sample and
// padded with silence where the file has a gap, so sound and picture stay in
// step across every cut. A still picture becomes a clip of a given length.
// An interlaced source's pictures are deinterlaced: outputs are progressive.
#include "mediaeng/av/AvHandles.h"
#include "mediaeng/av/Deinterlacer.h"
#include "mediaeng/av/FrameRate.h"
#include "mediaeng/job/source/SourceDescription.h"
#include "mediaeng/frame/AlphaFlatten.h"
#include "mediaeng/job/source/JobInput.h"
#include "mediaeng/job/settings/JobSettings.h"
#include "mediaeng/job/source/ClockRestarts.h"
#include "mediaeng/job/source/SourceEnd.h"
#include "mediaeng/job/source/SourceTimeline.h"
#include "platform/Types.h"
#include <filesystem>
#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace mediaeng::job {

// Receives what the reader produces, on the reader's thread. Each call says
// whether reading goes on, stops (the run is stopped) or fails (the sink keeps
// the reason).
class IReaderSink {
public:
    virtual ~IReaderSink() = default;
    // A picture shown from outTime (seconds on the output timeline).
    virtual CReadStep OnVideo(av::FramePtr frame, double outTime) = 0;
    // The next audio samples, in the source's sample format, contiguous.
    virtual CReadStep OnAudio(av::FramePtr frame) = 0;
    // The current range's pictures end at outEnd on the output timeline.
    virtual CReadStep OnRangeEnd(double outEnd) = 0;
};

// What a range read handed on, in seconds of the source.
struct CRangeRead {
    double start = 0, end = 0;  // the range asked for
    double heldFrom = std::numeric_limits<double>::infinity();
    double heldTo = -std::numeric_limits<double>::infinity();
    long long frames = 0;  // pictures and sound frames handed on, sound padded in left out

    void Hold(double from, double to)
    {
        ++frames;
        heldFrom = std::min(heldFrom, from);
        heldTo = std::max(heldTo, to);
    }
};

class CSourceReader {
public:
    // Opens the file and its decoders; false with error text when it cannot.
    bool Open(const std::filesystem::path& file, const CJobSource& source, bool wantVideo, bool wantAudio,
              std::string& error);

    bool HasVideo() const { return m_video.index >= 0; }
    bool HasAudio() const { return m_audio.index >= 0; }
    const AVCodecContext* VideoDecoder() const { return m_video.ctx.get(); }
    // The source's file and its chosen streams (null when left out), as the demuxer describes them.
    const AVFormatContext* Format() const { return m_input.get(); }
    const AVStream* VideoStream() const { return m_video.st; }
    const AVStream* AudioStream() const { return m_audio.st; }
    const AVCodecContext* AudioDecoder() const { return m_audio.ctx.get(); }
    // What the source means beyond its pictures and sound, read as it opened.
    const CSourceDescription& Description() const { return m_description; }
    // The pictures' rate, always one video has (av::ReadingFrameRate).
    AVRational FrameRate() const { return m_frameRate; }
    // Of the pictures as they are handed on: upright, as players show them.
    AVRational SampleAspect() const { return m_sar; }
    int VideoWidth() const;
    int VideoHeight() const;
    // Length of the output this source gives, in seconds (0 when unknown).
    double OutputDuration() const;

    // Reads every range. GoOn: read to the end (a source that ends early
    // included); Stop: the sink stopped it; Fail: error holds the reason, or
    // is empty when the sink failed (the sink keeps its reason).
    CReadStep Run(IReaderSink& sink, std::string& error);
    // Where the source ended before its declared end or the range's, in
    // seconds of the source; negative when it did not.
    double EndsEarlyAt() const { return m_endsEarlyAt; }
    // Where the file's clock first jumped far past its probed length (a
    // damaged timestamp), in seconds of the source; negative when it did not.
    // Such a jump is skipped: its pictures are left out and its sound goes on
    // where the sound before it ended.
    double ClockJumpAt() const { return m_clockJumpAt; }
    // Where the clock jumped forward and stayed, each gap cut from the output.
    const std::vector<CClockGap>& ClockGaps() const { return m_gaps.Gaps(); }
    // Of each range read, what of it was handed on (sound padded in left
    // out), in seconds of the source, against the range asked for.
    const std::vector<CRangeRead>& Coverage() const { return m_cover; }
    // What the log says of the source's time: gaps cut, a damaged clock.
    std::vector<std::wstring> TimeWarnings() const;

private:
    struct Stream {
        int index = -1;
        av::CodecCtxPtr ctx;
        AVStream* st = nullptr;
    };
    struct RangeState;

    bool OpenDecoder(AVMediaType type, int nth, Stream& s, std::string& error);
    CReadStep RunRange(IReaderSink& sink, double start, double end, double& outOffset, bool first, std::string& error);
    CReadStep RunStill(IReaderSink& sink, std::string& error);
    // Reads a still's picture into m_picture.
    bool DecodePicture(std::string& error);
    bool SeekTo(double time);
    double FirstFrameTime();
    bool SeekBefore(double start, bool first, std::string& error);
    CReadStep Decode(Stream& s, const AVPacket* pkt, RangeState& r, IReaderSink& sink, std::string& error);
    CReadStep TakeVideo(AVFrame* f, RangeState& r, IReaderSink& sink, std::string& error);
    // A decoded picture of an interlaced source through the deinterlacer
    // (null: the decoder is drained, the deinterlacer hands on what it holds).
    CReadStep TakeInterlaced(AVFrame* f, RangeState& r, IReaderSink& sink, std::string& error);
    CReadStep TakeAudio(AVFrame* f, RangeState& r, IReaderSink& sink, std::string& error);
    CReadStep PadSilence(int64_t samples, IReaderSink& sink, std::string& error);
    void NoteEnd(CPacketRead how, const RangeState& r);
    // Whether source time t lies so far past the file's probed length that it
    // can only be a damaged timestamp; notes the first jump at from.
    bool IsClockJump(double t, double from);
    // Where the file says it ends, in seconds of the source (0: not known).
    double DeclaredEnd() const;
    // The decoded picture as it goes on: turned upright (by the stream's
    // display rotation), its transparency laid on black.
    av::FramePtr Shown(const AVFrame* f) const;
    double Seconds(int64_t ts, AVRational tb) const;
    // The clock a stream's times are read by (av::PictureTimeBase for the pictures).
    AVRational TimeBaseOf(const AVStream* st) const { return st == m_video.st ? m_videoBase : st->time_base; }

    static constexpr double kNoTime = -1;

    CJobInput m_input;  // a file or a DVD title
    CSourceDescription m_description;
    Stream m_video, m_audio;
    AVRational m_frameRate = av::kDefaultFrameRate;
    AVRational m_videoBase{1, 1};  // of the pictures' times
    AVRational m_sar{0, 1};
    CJobSource m_source;
    double m_fileDuration = 0;
    double m_firstPicture = -1e300;  // the first picture's time, seconds of the source
    double m_contentEnd = 0;  // where the last packets really end, seconds of the source (0: not read)
    double m_endsEarlyAt = -1;
    double m_clockJumpAt = -1;
    CClockGaps m_gaps;  // of the file's clock, as far as it is read
    std::vector<CRangeRead> m_cover;  // of the ranges read
    CClockRestarts m_restarts;  // of recordings glued one after another
    double m_lastTime = kNoTime;  // no timestamp after it is real (kNoTime: any is)
    int m_audioRate = 0;          // the audio timeline's samples a second
    double m_origin = 0;  // container start time, seconds
    int m_turn = 0;       // clockwise degrees that show the pictures upright
    av::FramePtr m_picture;  // a still's picture, read as the source opens
    // The source's pictures are interlaced fields: every output is
    // progressive, so they are deinterlaced as they are read.
    bool m_interlaced = false;
    av::CDeinterlacer m_deinterlacer;
    mutable mediaeng::CAlphaFlattener m_flattener;  // Shown's scaler, kept from picture to picture
};

}  // namespace mediaeng::job
