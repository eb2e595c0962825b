/*
 * Joins a run's sources into one re-encoded file in two passes over them. The first pass opens
 * every source once: it marks still pictures as video of a fixed length and takes the video and
 * audio input formats from the first sources that carry each. The first reader is kept for its
 * tags and for the warning about streams left out. The second pass reads each source through a
 * CJoinSink, which edits its pictures and hands them to CJoinVideo for fitting and the constant
 * rate, and hands its sound to CJoinAudio for resampling through a FIFO. After each source,
 * picture and sound are brought to one seam, which becomes the next source's offset; at the end
 * the encoders are flushed and the file is committed.
 */
#include "mediaeng/job/routes/JoinRunner.h"
#include "mediaeng/probe/StreamsLeftOut.h"
#include "platform/PathText.h"
#include "mediaeng/av/FrameScaler.h"
#include "mediaeng/av/Resampler.h"
#include "mediaeng/core/EngineTexts.h"
#include "mediaeng/job/encode/AudioEncoder.h"
#include "mediaeng/job/encode/ConstantRate.h"
#include "mediaeng/job/encode/EncoderInputs.h"
#include "mediaeng/job/source/JobInput.h"
#include "mediaeng/job/output/OutputFile.h"
#include "mediaeng/job/source/SourceReader.h"
#include "mediaeng/job/output/SourceTags.h"
#include "mediaeng/job/encode/VideoEncoder.h"
#include "platform/TextConv.h"
extern "C" {
#include <libavutil/audio_fifo.h>
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
}
#include <algorithm>
#include <memory>
#include <cmath>

namespace mediaeng::job {
namespace fs = std::filesystem;

namespace {

// Sound held back before it is encoded, so a source's sound that runs past
// its picture can still be cut at the seam.
constexpr double kHoldBackSeconds = 0.5;
// The most samples that Write and Silence put into one encoded frame; the FIFO is allocated with
// room for four of these and grows on write.
constexpr int kChunk = 1024;

// Why a write stopped: an encoder whose packet the file refused says nothing
// itself, so the file's words come first.
std::string WhyNot(const COutputFile& out, std::string& error)
{
    // An empty write error means the failure came from the encoder or the converter, so their own
    // text is moved out instead.
    return !out.WriteError().empty() ? out.WriteError() : std::move(error);
}

// A sample (pixel) aspect ratio as a number; square when unknown.
double PixelShape(AVRational sar) { return sar.num > 0 && sar.den > 0 ? av_q2d(sar) : 1.0; }

// Deleter that lets unique_ptr own the FIFO.
struct FifoFree {
    void operator()(AVAudioFifo* f) const { av_audio_fifo_free(f); }
};

// Every source's sound converted to the output's input format, encoded in
// order, cut or padded with silence at each seam.
class CJoinAudio {
public:
    // Open must succeed before Push or EndSource is called, because both use the FIFO without
    // checking it.
    CJoinAudio(CAudioEncoder& enc, IPacketSink& sink, const CAudioInput& format) : m_enc(enc), m_sink(sink), m_format(format) {}

    bool Open()
    {
        m_fifo.reset(av_audio_fifo_alloc(m_format.format, m_format.layout.nb_channels, kChunk * 4));
        return bool(m_fifo);
    }
    CJoinAudio(const CJoinAudio&) = delete;
    CJoinAudio& operator=(const CJoinAudio&) = delete;
    // m_inLayout starts zeroed, so uninit is harmless when no frame was ever followed.
    ~CJoinAudio() { av_channel_layout_uninit(&m_inLayout); }
    // Dropping the resampler makes the new source's first frame build a fresh one; EndSource of
    // the previous source has already flushed the old one. A null decoder marks a source with no
    // sound: its frames are ignored, and EndSource fills its span with silence.
    bool BeginSource(const AVCodecContext* dec)
    {
        m_swr.reset();
        m_hasSound = dec != nullptr;
        return true;
    }
    bool Push(const AVFrame* in, std::string& error)
    {
        if (!m_hasSound) return true;
        if (!Follow(*in) || !Convert(in)) return error = EngineTextUtf8(text::kSoundNotConverted), false;
        // The last half-second stays in the FIFO so EndSource can still cut it at the seam. At
        // 48000 Hz hold is 24000, so 30000 samples held means 6000 are written (five chunks of
        // 1024 and one of 880); a negative count writes nothing.
        const int64_t hold = std::llround(kHoldBackSeconds * m_format.sampleRate);
        return Write(av_audio_fifo_size(m_fifo.get()) - hold, error);
    }
    // Ends a source at total samples on the output timeline.
    bool EndSource(int64_t total, std::string& error)
    {
        // A null frame flushes the samples the resampler still buffers into the FIFO before the
        // cut.
        if (m_swr && !Convert(nullptr)) return error = EngineTextUtf8(text::kSoundNotConverted), false;
        // Only what reaches total is encoded. With total 480000 and 470000 written: 15000 pending
        // writes 10000 and drops 5000; 4000 pending writes 4000 and then 6000 of silence. When
        // more than total is already written, nothing is written and no silence is added.
        const int64_t wanted = std::max<int64_t>(0, total - m_written);
        if (!Write(std::min<int64_t>(wanted, av_audio_fifo_size(m_fifo.get())), error)) return false;
        av_audio_fifo_reset(m_fifo.get());  // past the seam
        return Silence(total - m_written, error);
    }
    int64_t Written() const { return m_written; }
    // Samples taken in but not yet encoded.
    int64_t Pending() const { return av_audio_fifo_size(m_fifo.get()); }

private:
    // A resampler for frames described as in is (sound may change its
    // channels, format or rate part-way); what the last one holds goes first.
    bool Follow(const AVFrame& in)
    {
        // The resampler is reused only while format, rate and channel layout all match the frame
        // it was built for.
        if (m_swr && in.format == m_inFormat && in.sample_rate == m_inRate &&
            !av_channel_layout_compare(&in.ch_layout, &m_inLayout))
            return true;
        // The old resampler is flushed before it is replaced, so samples it still holds reach the
        // FIFO.
        if (m_swr && !Convert(nullptr)) return false;
        av_channel_layout_uninit(&m_inLayout);
        if (av_channel_layout_copy(&m_inLayout, &in.ch_layout) < 0) return false;
        m_inFormat = in.format;
        m_inRate = in.sample_rate;
        m_swr = av::MakeResampler(m_format.layout, m_format.format, m_format.sampleRate, in.ch_layout,
                                  AVSampleFormat(in.format), in.sample_rate);
        return bool(m_swr);
    }
    bool Convert(const AVFrame* in)
    {
        const int inCount = in ? in->nb_samples : 0;
        // swr_get_out_samples gives an upper bound, so the frame may be larger than needed; n is
        // the count actually produced, and only n samples are queued.
        const int outCount = swr_get_out_samples(m_swr.get(), inCount);
        if (outCount <= 0) return true;
        av::FramePtr tmp = NewFrame(outCount);
        if (!tmp) return false;
        const int n = swr_convert(m_swr.get(), tmp->extended_data, outCount, in ? const_cast<const uint8_t**>(in->extended_data) : nullptr,
                                  inCount);
        return n >= 0 && (n == 0 || av_audio_fifo_write(m_fifo.get(), reinterpret_cast<void**>(tmp->extended_data), n) == n);
    }
    // The frame is built in the output's format, rate and layout, as the encoder was opened with
    // them.
    av::FramePtr NewFrame(int samples) const
    {
        av::FramePtr f = av::MakeFrame();
        if (!f) return nullptr;
        f->format = m_format.format;
        f->sample_rate = m_format.sampleRate;
        av_channel_layout_copy(&f->ch_layout, &m_format.layout);
        f->nb_samples = samples;
        if (av::AllocFrameBuffer(f.get()) < 0) return nullptr;
        return f;
    }
    bool Write(int64_t samples, std::string& error)
    {
        while (samples > 0) {
            const int n = int(std::min<int64_t>(samples, kChunk));
            av::FramePtr f = NewFrame(n);
            // A short read from the FIFO is reported as out of memory, the same as a failed
            // allocation.
            if (!f || av_audio_fifo_read(m_fifo.get(), reinterpret_cast<void**>(f->extended_data), n) != n)
                return error = EngineTextUtf8(text::kOutOfMemory), false;
            if (!m_enc.Encode(f.get(), m_sink, error)) return false;
            // m_written counts samples on the whole output timeline, across every source joined so
            // far.
            m_written += n;
            samples -= n;
        }
        return true;
    }
    bool Silence(int64_t samples, std::string& error)
    {
        while (samples > 0) {
            const int n = int(std::min<int64_t>(samples, kChunk));
            av::FramePtr f = NewFrame(n);
            if (!f) return error = EngineTextUtf8(text::kOutOfMemory), false;
            av_samples_set_silence(f->extended_data, 0, n, m_format.layout.nb_channels, m_format.format);
            if (!m_enc.Encode(f.get(), m_sink, error)) return false;
            m_written += n;
            samples -= n;
        }
        return true;
    }

    CAudioEncoder& m_enc;
    IPacketSink& m_sink;
    const CAudioInput& m_format;
    av::SwrPtr m_swr;
    bool m_hasSound = false;  // the current source's sound is joined
    // Copy of the layout the current resampler reads, compared in Follow.
    AVChannelLayout m_inLayout{};
    int m_inFormat = -1, m_inRate = 0;  // what m_swr reads
    std::unique_ptr<AVAudioFifo, FifoFree> m_fifo;
    int64_t m_written = 0;
};

// Pictures of every source brought to one size and format, then to the
// output's constant frame rate on one timeline.
class CJoinVideo {
public:
    // m_rate receives timed pictures and encodes them at the output's constant frame rate; control
    // lets it see a stop.
    CJoinVideo(CVideoEncoder& enc, IPacketSink& sink, const CVideoInput& format, CRunControl& control)
        : m_rate(enc, sink, &control), m_format(format)
    {
    }

    // sar: the shape of the source's pixels.
    bool Push(av::FramePtr frame, AVRational sar, double time, std::string& error)
    {
        // Every picture is fitted to the output's size, format and pixel shape before it is timed.
        if (!Fit(frame, sar)) return error = EngineTextUtf8(text::kPictureNotScaled), false;
        return m_rate.Show(std::move(frame), time, error);
    }
    // Shows the last picture (black before any) up to time.
    bool FillTo(double time, std::string& error)
    {
        av::FramePtr black;
        // A black frame is made only when nothing is held yet, for example when the join opens
        // with a source that has no picture.
        if (!m_rate.Holding() && !(black = Black())) return error = EngineTextUtf8(text::kOutOfMemory), false;
        return m_rate.HoldTo(time, error, std::move(black));
    }
    double End() const { return m_rate.Seconds(); }

private:
    av::FramePtr Black() const
    {
        av::FramePtr f = av::MakeFrame();
        if (!f) return nullptr;
        f->format = m_format.format;
        f->width = m_format.width;
        f->height = m_format.height;
        if (av::AllocFrameBuffer(f.get()) < 0) return nullptr;
        const ptrdiff_t lines[4] = {f->linesize[0], f->linesize[1], f->linesize[2], f->linesize[3]};
        // Black is filled in limited (MPEG) range.
        av_image_fill_black(f->data, lines, m_format.format, AVCOL_RANGE_MPEG, f->width, f->height);
        return f;
    }
    // Brings a picture of another size, shape or format to the first one's,
    // fitted inside it with the shape it is shown in kept: two DVD titles of
    // 720x576 differ only in the shape of their pixels (16:9 or 4:3).
    bool Fit(av::FramePtr& frame, AVRational sar)
    {
        const double outPixel = PixelShape(m_format.sar);
        // Pixel shapes within 0.1% count as the same, so values from different rationals that
        // round close together need no scaling.
        const bool sameShape = std::abs(PixelShape(sar) / outPixel - 1.0) < 1e-3;
        if (frame->width == m_format.width && frame->height == m_format.height && frame->format == m_format.format &&
            sameShape)
            return true;
        av::FramePtr out = Black();
        if (!out) return false;
        // The picture's width in the output's pixels at its own height.
        const double shown = sameShape ? frame->width : frame->width * PixelShape(sar) / outPixel;
        const double scale = std::min(double(m_format.width) / shown, double(m_format.height) / frame->height);
        constexpr double kRoundingSlack = 1e-6;  // 539.9999 pixels are 540
        // Sizes are rounded down to even numbers and never go below 2; the slack stops a product
        // such as 539.9999 from dropping to 538.
        const int w = std::max(2, int(shown * scale + kRoundingSlack) & ~1);
        const int h = std::max(2, int(frame->height * scale + kRoundingSlack) & ~1);
        // The picture is centred, and its offsets are made even as well.
        const int x = ((m_format.width - w) / 2) & ~1, y = ((m_format.height - h) / 2) & ~1;
        // Clamping keeps the scaled area inside the output frame.
        if (!m_scaler.Scale(*frame, *out, x, y, std::min(w, m_format.width), std::min(h, m_format.height), SWS_BICUBIC))
            return false;
        frame = std::move(out);
        return true;
    }

    CConstantRate m_rate;
    const CVideoInput& m_format;
    av::CFrameScaler m_scaler;
};

// Feeds one source's pictures and sound to the join, at an offset.
class CJoinSink final : public IReaderSink {
public:
    // offset is where this source starts on the output timeline; a null video or audio means the
    // output does not take that stream.
    CJoinSink(CJoinVideo* video, CJoinAudio* audio, IFrameEditStage& edit, CRunControl& control, double offset,
              AVRational sar)
        : m_video(video), m_audio(audio), m_edit(edit), m_control(control), m_offset(offset), m_sar(sar)
    {
    }
    CReadStep OnVideo(av::FramePtr frame, double outTime) override
    {
        // A failed checkpoint ends the read as stopped, not failed.
        if (!m_control.Checkpoint()) return CReadStep::Stop;
        // Pictures are discarded when the output has no video.
        if (!m_video) return CReadStep::GoOn;
        // Both a failed edit and an edit that leaves no frame fail the join.
        if (FAILED(m_edit.Process(frame, outTime)) || !frame) return Fail(EngineTextUtf8(text::kPictureNotEdited));
        // m_end is kept on the source's own timeline, without the offset; Run adds the offset
        // back.
        m_end = std::max(m_end, outTime);
        return m_video->Push(std::move(frame), m_sar, m_offset + outTime, m_error) ? CReadStep::GoOn : Fail(m_error);
    }
    CReadStep OnAudio(av::FramePtr frame) override
    {
        if (!m_control.Checkpoint()) return CReadStep::Stop;
        return !m_audio || m_audio->Push(frame.get(), m_error) ? CReadStep::GoOn : Fail(m_error);
    }
    CReadStep OnRangeEnd(double outEnd) override
    {
        m_end = std::max(m_end, outEnd);
        // At the end of the range the last picture is held to it, so a source whose pictures stop
        // early still fills its span.
        return !m_video || m_video->FillTo(m_offset + outEnd, m_error) ? CReadStep::GoOn : Fail(m_error);
    }
    double PictureEnd() const { return m_end; }
    const std::string& Error() const { return m_error; }

private:
    CReadStep Fail(const std::string& e)
    {
        // A failure that brought no words of its own gets a general message.
        m_error = e.empty() ? EngineTextUtf8(text::kNotConverted) : e;
        return CReadStep::Fail;
    }
    CJoinVideo* m_video;
    CJoinAudio* m_audio;
    IFrameEditStage& m_edit;
    CRunControl& m_control;
    double m_offset;
    AVRational m_sar;  // the source's pixel shape
    double m_end = 0;
    std::string m_error;
};

}  // namespace

CJoinRunner::CJoinRunner(const CJobOutput& output, const CJoinSettings& join, CRunControl& control, EditMaker makeEdit)
    : m_output(output), m_join(join), m_control(control), m_makeEdit(std::move(makeEdit))
{
}

CTranscodeResult CJoinRunner::Run(const std::vector<CJobSource>& input, const fs::path& finalPath,
                                  const std::function<void(double)>& progress)
{
    CTranscodeResult result;
    // Copied so that stills can be marked as video without changing the caller's list.
    std::vector<CJobSource> sources = input;
    const bool wantVideo = m_output.video.enabled, wantAudio = m_output.audio.enabled;

    // First look: which sources are pictures, and the formats the output takes from the first ones.
    CVideoInput vin;
    CAudioInput ain;
    bool haveVideo = false, haveAudio = false;
    std::unique_ptr<CSourceReader> first;  // the join takes its tags
    for (CJobSource& s : sources) {
        CJobInput probe;
        std::string ignored;
        // The probe's error is ignored: a source that cannot be probed is simply not treated as a
        // picture, and the reader's Open below reports the failure.
        if (probe.Open(WideToUtf8(s.path), ignored) && IsPictureInput(probe.get())) {
            s.virtualVideo = true;
            // A still is shown for the join's picture time, at least one second.
            s.virtualDuration = std::max(1, m_join.imageSeconds);
        }
        // The probe is closed before the reader opens the same file.
        probe.reset();
        auto reader = std::make_unique<CSourceReader>();
        if (!reader->Open(PathFromWide(s.path), s, wantVideo, wantAudio, result.error)) {
            result.error = PathFromWide(s.path).filename().string() + ": " + result.error;
            return result;
        }
        if (wantVideo && reader->HasVideo() && !haveVideo) {
            haveVideo = true;
            vin = VideoInputOf(*reader);
            std::unique_ptr<IFrameEditStage> edit = m_makeEdit();
            edit->OutputFormat(vin.width, vin.height, vin.format);
        }
        if (wantAudio && reader->HasAudio() && !haveAudio) {
            haveAudio = true;
            AudioInputOf(*reader, ain);
        }
        // Only the first reader is kept, for its tags; the others close at the end of each turn.
        if (!first) first = std::move(reader);
    }
    // ain.layout is released on every return from here on.
    struct LayoutFree {
        AVChannelLayout& l;
        ~LayoutFree() { av_channel_layout_uninit(&l); }
    } freeLayout{ain.layout};
    if (!haveVideo && !haveAudio) return result.error = EngineTextUtf8(text::kNoCarriedStreamInSources), result;

    COutputFile out;
    if (!out.Create(finalPath, m_output.muxer, result.error)) return result;
    // The namer lets the file number its name on from the one it was given.
    out.SetNaming(m_output.naming, m_namer);
    CVideoEncoder venc;
    CAudioEncoder aenc;
    // An encoder is opened only for a stream that some source carries and that the output takes.
    if (haveVideo && !venc.Open(out.Context(), m_output.video, vin, result.warnings, result.error)) return result;
    if (haveAudio && !aenc.Open(out.Context(), m_output.audio, ain, result.warnings, result.error)) return result;
    CSourceTags tags;
    tags.Carry(first->Description(), out.Context());
    // The first source speaks for the joined file.
    if (std::wstring left = StreamsLeftOutText(first->Format(), first->HasVideo() ? first->VideoStream()->index : -1,
                                               first->HasAudio() ? first->AudioStream()->index : -1, out.Context());
        !left.empty())
        result.warnings.push_back(std::move(left));
    if (!out.Begin(result.error)) return result;
    // The first source's cover is written right after the header.
    if (!tags.WriteCover(out)) return result.error = out.WriteError(), result;

    CJoinVideo video(venc, out, vin, m_control);
    CJoinAudio audio(aenc, out, ain);
    if (haveAudio && !audio.Open()) return result.error = EngineTextUtf8(text::kOutOfMemory), result;
    double offset = 0;
    double total = 0;
    // Progress is measured against this sum. Stills count their picture time and other sources
    // their duration, at least 0.1 s; clips of 10 s and 10 s plus a still shown for 3 s give 23.
    for (const CJobSource& s : sources) total += s.virtualVideo ? s.virtualDuration : std::max(0.1, s.duration);
    for (size_t i = 0; i < sources.size(); ++i) {
        const CJobSource& s = sources[i];
        CSourceReader reader;
        // Each source is opened again, with the streams the output actually carries.
        if (!reader.Open(PathFromWide(s.path), s, haveVideo, haveAudio, result.error)) return result;
        std::unique_ptr<IFrameEditStage> edit = m_makeEdit();
        // Each source gets its own edit stage, timed on its own length.
        edit->SetDuration(reader.OutputDuration());  // each source's marks are timed on its own part
        if (haveAudio && !audio.BeginSource(reader.HasAudio() ? reader.AudioDecoder() : nullptr))
            return result.error = EngineTextUtf8(text::kSoundNotConverted), result;
        CJoinSink sink(haveVideo ? &video : nullptr, haveAudio ? &audio : nullptr, *edit, m_control, offset,
                       reader.HasVideo() ? reader.SampleAspect() : AVRational{1, 1});
        std::string error;
        const CReadStep read = reader.Run(sink, error);
        // A stop seen here or during the read ends the join as stopped, without an error.
        if (read == CReadStep::Stop || m_control.IsStopped()) return result.stopped = true, result;
        if (read == CReadStep::Fail) {
            // The file's write error takes precedence over the sink's error, and the sink's over
            // the reader's.
            result.error = !sink.Error().empty() ? sink.Error() : error;
            if (!out.WriteError().empty()) result.error = out.WriteError();
            return result;
        }
        // A source whose range holds nothing fails the join: it would be missing from it.
        if (std::string fault = CoverageFaultOf(reader, s.path); !fault.empty()) return result.error = std::move(fault), result;
        if (reader.EndsEarlyAt() >= 0) result.sourceWarnings.push_back({s.path, EndsEarlyText(reader.EndsEarlyAt())});
        for (std::wstring& warning : reader.TimeWarnings()) result.sourceWarnings.push_back({s.path, std::move(warning)});
        // The seam: where the longer of picture and sound ends.
        double end = offset + (reader.HasVideo() && haveVideo ? sink.PictureEnd() : 0);
        if (haveAudio && reader.HasAudio()) {
            // Sound is counted from the start of the output, so it sets the seam only for a source
            // without pictures; when pictures set the seam, sound past them is cut.
            const double sound = double(audio.Written() + audio.Pending()) / ain.sampleRate;
            if (!reader.HasVideo() || !haveVideo) end = std::max(end, sound);
        }
        if (!haveVideo || !reader.HasVideo()) end = std::max(end, offset + reader.OutputDuration());
        // Sound already encoded cannot be taken back: the picture waits for it.
        if (haveAudio) end = std::max(end, double(audio.Written()) / ain.sampleRate);
        if (haveVideo) {
            if (!video.FillTo(end, error))
                return m_control.IsStopped() ? (result.stopped = true, result) : (result.error = WhyNot(out, error), result);
            // The seam is taken from where the video actually ends at its frame rate, so the sound
            // is cut or padded to that same time.
            end = video.End();
        }
        // The seam is converted to samples; 15.2 s at 48000 Hz is 729600.
        if (haveAudio && !audio.EndSource(std::llround(end * ain.sampleRate), error))
            return result.error = WhyNot(out, error), result;
        offset = end;
        // Progress is capped at 1, because seams can run past the estimated total.
        if (progress && total > 0) progress(std::min(1.0, offset / total));
    }
    std::string error;
    // A null frame flushes each encoder's remaining packets before the file is committed.
    if (haveVideo && !venc.Encode(nullptr, 0, out, error)) return result.error = WhyNot(out, error), result;
    if (haveAudio && !aenc.Encode(nullptr, out, error)) return result.error = WhyNot(out, error), result;
    result.ok = out.Commit(result.error);
    // The placed file is reported only when the commit succeeds.
    if (result.ok) result.saved = out.Placed();
    return result;
}

}  // namespace mediaeng::job
