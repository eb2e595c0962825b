/*
 * Converts one source into one output file in one pass or two. Run chooses the pass count, makes
 * the first-pass log file, runs RunPass for each pass and removes the log files afterwards.
 * RunPass opens the reader, the output and the encoders and writes the header. A reading thread
 * then edits pictures and fills a bounded queue while the calling thread pops, encodes and reports
 * progress. Afterwards it flushes, checks coverage and commits. Pass 1 writes to a null output and
 * keeps only the video encoder's statistics for pass 2.
 */
#include "mediaeng/job/routes/FileTranscoder.h"
#include "mediaeng/probe/StreamsLeftOut.h"
#include "platform/HiddenSibling.h"
#include "mediaeng/core/EngineTexts.h"
#include "mediaeng/job/encode/AudioEncoder.h"
#include "mediaeng/job/encode/BoundedQueue.h"
#include "mediaeng/job/encode/ConstantRate.h"
#include "mediaeng/job/encode/EncoderChoice.h"
#include "mediaeng/job/encode/EncoderInputs.h"
#include "mediaeng/job/output/OutputCoverage.h"
#include "mediaeng/job/output/OutputFile.h"
#include "mediaeng/job/source/SourceReader.h"
#include "mediaeng/job/output/SourceTags.h"
#include "mediaeng/job/encode/VideoEncoder.h"
#include "platform/TextConv.h"
#include <climits>
#include <cmath>
#include <cstring>
#include <pthread.h>
#include <thread>
#include <unistd.h>

using mediaeng::EngineText;
using mediaeng::EngineTextUtf8;

namespace mediaeng::job {
namespace fs = std::filesystem;

namespace {

// What the reading thread hands to the encoding thread.
struct CQueueItem {
    // Items are frames, the end of a kept range, the end of the source, or a failure carrying its
    // reason.
    enum Kind { kVideo, kAudio, kRangeEnd, kEnd, kFailed } kind = kEnd;
    av::FramePtr frame;
    double time = 0;
    std::string error;
};

// Bounds the frames held between the threads, so a fast reader waits for a slower encoder.
constexpr size_t kQueueLength = 12;
constexpr double kSoundStep = 0.1;  // seconds: longer than any sound codec's frame

// Reading-thread side: edits pictures and queues everything.
class CQueueSink final : public IReaderSink {
public:
    CQueueSink(CBoundedQueue<CQueueItem>& queue, IFrameEditStage& edit, CRunControl& control)
        : m_queue(queue), m_edit(edit), m_control(control)
    {
    }
    CReadStep OnVideo(av::FramePtr frame, double outTime) override
    {
        // A false checkpoint stops reading without queuing anything.
        if (!m_control.Checkpoint()) return CReadStep::Stop;
        // Editing runs on the reading thread before queuing; a failed edit, or an edit that leaves
        // no frame, queues a failure.
        if (FAILED(m_edit.Process(frame, outTime)) || !frame) return Fail(EngineTextUtf8(text::kPictureNotEdited));
        return Push(CQueueItem{CQueueItem::kVideo, std::move(frame), outTime, {}});
    }
    CReadStep OnAudio(av::FramePtr frame) override
    {
        if (!m_control.Checkpoint()) return CReadStep::Stop;
        return Push(CQueueItem{CQueueItem::kAudio, std::move(frame), 0, {}});
    }
    // The range end carries the output time up to which the last picture is held.
    CReadStep OnRangeEnd(double outEnd) override { return Push(CQueueItem{CQueueItem::kRangeEnd, nullptr, outEnd, {}}); }
    // The reason goes to the encoding thread, which fails the file with it.
    CReadStep Fail(const std::string& error)
    {
        m_queue.Push(CQueueItem{CQueueItem::kFailed, nullptr, 0, error});
        return CReadStep::Fail;
    }

private:
    // A cancelled queue: the encoding side has ended (stopped, or failed with its own reason).
    CReadStep Push(CQueueItem item) { return m_queue.Push(std::move(item)) ? CReadStep::GoOn : CReadStep::Stop; }

    CBoundedQueue<CQueueItem>& m_queue;
    IFrameEditStage& m_edit;
    CRunControl& m_control;
};

bool IsNativeMpegFamily(AVCodecID id)
{
    return id == AV_CODEC_ID_MPEG4 || id == AV_CODEC_ID_MPEG2VIDEO || id == AV_CODEC_ID_MPEG1VIDEO ||
           id == AV_CODEC_ID_MSMPEG4V3 || id == AV_CODEC_ID_WMV1 || id == AV_CODEC_ID_WMV2 || id == AV_CODEC_ID_FLV1 ||
           id == AV_CODEC_ID_H263 || id == AV_CODEC_ID_H263P;
}

}  // namespace

CFileTranscoder::CFileTranscoder(const CJobSource& source, const CJobOutput& output, IFrameEditStage& edit,
                                 CRunControl& control)
    : m_source(source), m_output(output), m_edit(edit), m_control(control)
{
}

bool CFileTranscoder::SupportsTwoPass(const std::string& encoderName, const std::string& muxer)
{
    const AVOutputFormat* fmt = av_guess_format(muxer.c_str(), nullptr, nullptr);
    if (!fmt) return false;
    std::vector<std::wstring> ignored;
    const AVCodec* codec = ChooseEncoder(fmt, AVMEDIA_TYPE_VIDEO, encoderName, ignored);
    if (!codec) return false;
    // Two passes are offered only for libx264 or an MPEG-family codec whose encoder name has no
    // underscore.
    return !std::strcmp(codec->name, "libx264") || (IsNativeMpegFamily(codec->id) && !std::strchr(codec->name, '_'));
}

CTranscodeResult CFileTranscoder::Run(const fs::path& finalPath, const std::function<void(double)>& progress)
{
    CTranscodeResult result;
    // What FFmpeg warns of while this file converts is said on its own lines.
    mediaeng::av::CFfmpegLogCapture::Scope ffmpegSays(m_ffmpegLog);
    int passes = 1;
    // Two passes asked for but not supported give one pass and a warning.
    if (m_output.video.enabled && m_output.video.twoPass) {
        if (SupportsTwoPass(m_output.video.encoder, m_output.muxer)) {
            passes = 2;
        } else {
            result.warnings.push_back(EngineText(text::kNoTwoPass));
        }
    }
    // The first pass's log beside the output, in a file of this run's own,
    // named with room for the endings libx264 adds (".mbtree.temp").
    CHiddenFile statsFile;
    if (passes == 2) {
        std::error_code ec;
        fs::create_directories(finalPath.parent_path(), ec);
        // Cuts the name to leave 32 bytes for the endings added to the log's name.
        const fs::path logFor = finalPath.parent_path() / CutUtf8(finalPath.filename().string(), NAME_MAX - 32);
        if (const int err = statsFile.Create(logFor, ".passlog"); err != 0) {
            result.error = EngineTextUtf8(text::kCannotCreateIn, finalPath.filename().string(),
                                          finalPath.parent_path().string(), std::strerror(err));
            return result;
        }
        // Closed so the encoder can open it by its path.
        statsFile.Close();  // libx264 writes it by name
        m_statsFile = statsFile.ReachablePath();
    }
    bool ok = true;
    // Two passes run pass 1 and then pass 2; one pass runs a single pass numbered 0. So pass 1
    // only analyses, and every other pass writes the file. A failed pass ends the loop.
    for (int pass = passes == 2 ? 1 : 0; ok && pass <= (passes == 2 ? 2 : 0); ++pass)
        ok = RunPass(pass, passes, finalPath, progress, result);
    // The error code is ignored because some of these files may not exist.
    if (!m_statsFile.empty()) {
        std::error_code ec;
        fs::remove(m_statsFile, ec);
        fs::remove(m_statsFile + ".mbtree", ec);
        fs::remove(m_statsFile + ".temp", ec);
        fs::remove(m_statsFile + ".mbtree.temp", ec);
    }
    // A damaged part is worth a word only on a file that is kept.
    for (const mediaeng::av::FfmpegSaid said : m_ffmpegLog.TakeSaid())
        if (ok)
            result.warnings.push_back(EngineText(said == mediaeng::av::FfmpegSaid::GuessedLength ? text::kLengthGuessed
                                                                                                  : text::kPartDamaged));
    // Details are taken whatever the outcome.
    result.ffmpegDetails = m_ffmpegLog.TakeDetails();
    result.ok = ok;
    return result;
}

// Turns the reader's coverage of each range into the first fault text found, or empty when every
// range holds what the source holds.
std::string CoverageFaultOf(const CSourceReader& reader, const std::wstring& sourcePath)
{
    const std::wstring name = Utf8ToWide(fs::path(WideToUtf8(sourcePath)).filename().string());
    // A decoder may drop the pictures before the first it can show: the
    // start may come a frame late, or the sound's own frame.
    const double step = reader.HasVideo() ? av_q2d(av_inv_q(reader.FrameRate())) : kSoundStep;
    for (const CRangeRead& read : reader.Coverage()) {
        COutputCoverage c;
        c.start = read.start;
        c.end = read.end;
        c.heldFrom = read.heldFrom;
        c.heldTo = read.heldTo;
        c.packets = read.frames;
        if (std::string fault = CoverageFault(c, name, step, CCoverageOf::Conversion); !fault.empty()) return fault;
    }
    return {};
}

bool CFileTranscoder::RunPass(int pass, int passes, const fs::path& finalPath, const std::function<void(double)>& progress,
                              CTranscodeResult& result)
{
    std::vector<std::wstring> warnings;
    CSourceReader reader;
    const bool wantVideo = m_output.video.enabled;
    // The first pass reads no sound.
    const bool wantAudio = m_output.audio.enabled && pass != 1;
    if (!reader.Open(fs::path(WideToUtf8(m_source.path)), m_source, wantVideo, wantAudio, result.error)) {
        // In the first pass a source with no usable stream is not an error; the pass that writes
        // the file will report it.
        if (pass == 1 && result.error == EngineTextUtf8(text::kNoUsableStream)) return result.error.clear(), true;
        return false;
    }
    const bool video = wantVideo && reader.HasVideo();
    const bool audio = wantAudio && reader.HasAudio();
    // Nothing for a first pass to learn, so it succeeds at once.
    if (pass == 1 && !video) return true;  // nothing for a first pass to learn
    if (!video && !audio) {
        result.error = EngineTextUtf8(text::kNoCarriedStream);
        return false;
    }

    COutputFile out;
    // The first pass writes to a null output because only the encoder's statistics are kept.
    if (!(pass == 1 ? out.CreateNull(result.error) : out.Create(finalPath, m_output.muxer, result.error))) return false;
    // Gives the output the naming settings and namer it needs when the final name is taken at
    // commit.
    out.SetNaming(m_output.naming, m_namer);
    CVideoEncoder venc;
    CAudioEncoder aenc;
    if (video) {
        CVideoInput in = VideoInputOf(reader);
        m_edit.OutputFormat(in.width, in.height, in.format);
        m_edit.SetDuration(reader.OutputDuration());  // the pictures' times run on the kept ranges
        venc.SetPass(pass, m_stats, m_statsFile);
        if (!venc.Open(out.Context(), m_output.video, in, warnings, result.error)) return false;
    }
    if (audio) {
        CAudioInput in;
        AudioInputOf(reader, in);
        const bool opened = aenc.Open(out.Context(), m_output.audio, in, warnings, result.error);
        // The layout copied into `in` is released whether or not the encoder opened.
        av_channel_layout_uninit(&in.layout);
        if (!opened) return false;
    }
    // Encoder-opening warnings are kept from pass 0 or 1 only; those of pass 2 are dropped.
    if (pass != 2)
        for (std::wstring& w : warnings) result.warnings.push_back(std::move(w));
    CSourceTags tags;
    // Tags, the cover and the notes about left-out streams belong only to a pass that writes the
    // file.
    if (pass != 1) tags.Carry(reader.Description(), out.Context());
    if (pass != 1)
        if (std::wstring left = StreamsLeftOutText(reader.Format(), video ? reader.VideoStream()->index : -1,
                                                   audio ? reader.AudioStream()->index : -1, out.Context());
            !left.empty())
            result.warnings.push_back(std::move(left));
    // Video was wanted but the source gave none; a cover picture may have been used instead.
    if (pass != 1 && wantVideo && !video)
        if (std::wstring instead = CoverInsteadOfVideoText(reader.Format(), out.Context()); !instead.empty())
            result.warnings.push_back(std::move(instead));
    // The header needs the cover stream made by Carry, while the cover packet can go only after
    // the header.
    if (!out.Begin(result.error)) return false;
    if (!tags.WriteCover(out)) return result.error = out.WriteError(), false;

    const double duration = reader.OutputDuration();
    // The stop test lets a blocked push or pop end once the run is stopped.
    CBoundedQueue<CQueueItem> queue(kQueueLength, [this] { return m_control.IsStopped(); });
    CQueueSink sink(queue, m_edit, m_control);
    std::thread readerThread([&] {
        pthread_setname_np(pthread_self(), "km-read");
        mediaeng::av::CFfmpegLogCapture::Scope ffmpegSays(m_ffmpegLog);
        std::string error;
        // GoOn means the source was read to its end, so kEnd is queued. For Fail, a reader error
        // is sent here; an empty one means the sink has already queued its reason. Stop queues
        // nothing.
        switch (reader.Run(sink, error)) {
        case CReadStep::GoOn:
            queue.Push(CQueueItem{CQueueItem::kEnd, nullptr, 0, {}});
            break;
        case CReadStep::Fail:
            if (!error.empty()) sink.Fail(error);  // else the sink has sent its reason
            break;
        case CReadStep::Stop:
            break;
        }
    });

    CConstantRate cfr(venc, out, &m_control);
    bool ok = true;
    std::string error;
    for (bool done = false; ok && !done;) {
        if (!m_control.Checkpoint()) {
            ok = false;
            break;
        }
        // An empty result means the queue was cancelled or stopped.
        std::optional<CQueueItem> item = queue.Pop();
        if (!item) {
            ok = false;
            break;
        }
        switch (item->kind) {
        case CQueueItem::kVideo:
            // Frames of a stream that is not encoded are dropped without failing.
            ok = !video || cfr.Show(std::move(item->frame), item->time, error);
            break;
        case CQueueItem::kAudio:
            ok = !audio || aenc.Encode(item->frame.get(), out, error);
            break;
        case CQueueItem::kRangeEnd:
            ok = !video || cfr.HoldTo(item->time, error);
            cfr.Release();  // the next range starts with its own picture
            break;
        case CQueueItem::kEnd:
            done = true;
            break;
        case CQueueItem::kFailed:
            error = item->error;
            ok = false;
            break;
        }
        if (ok && duration > 0 && progress) {
            // Progress is the further of the video's seconds and the samples over the rate,
            // divided by the output duration. With two passes, halfway through pass 2 gives (1 +
            // 0.5) / 2 = 0.75.
            double at = video ? cfr.Seconds() : 0;
            if (audio && aenc.SampleRate() > 0) at = std::max(at, double(aenc.SamplesWritten()) / aenc.SampleRate());
            const double share = std::min(1.0, at / duration);
            progress(passes == 2 ? (pass - 1 + share) / 2 : share);
        }
    }
    // Cancelling wakes a reader waiting on a full queue, so join cannot block for ever.
    queue.Cancel();
    readerThread.join();

    // A stopped run reports stopped, not an error.
    if (m_control.IsStopped()) {
        result.stopped = true;
        return false;
    }
    // A null frame flushes what each encoder still holds.
    if (ok && video) ok = venc.Encode(nullptr, 0, out, error);
    if (ok && audio) ok = aenc.Encode(nullptr, out, error);
    if (!ok) {
        // The output's write error is preferred when there is one; otherwise the loop's error is
        // used.
        result.error = !out.WriteError().empty() ? out.WriteError() : error;
        return false;
    }
    // A stream of the source that the output lost makes a failed file.
    if (video && cfr.Seconds() <= 0 && reader.EndsEarlyAt() >= 0) {
        // No picture came out and the source ends early, so the source is blamed and the coverage
        // check is skipped.
        result.sourceGoneBefore = true;
        result.sourceWarnings.push_back({m_source.path, EndsEarlyText(reader.EndsEarlyAt())});
    }
    // Each range holds what the source holds there, or the file fails in words.
    if (!result.sourceGoneBefore)
        if (std::string fault = CoverageFaultOf(reader, m_source.path); !fault.empty()) return result.error = std::move(fault), false;
    // Without a source that ends early, an output with no picture or no sound fails.
    if (video && cfr.Seconds() <= 0) return result.error = EngineTextUtf8(text::kOutputGotNoPicture), false;
    if (audio && aenc.SamplesWritten() <= 0) return result.error = EngineTextUtf8(text::kOutputGotNoSound), false;
    // The first pass's statistics go to the second pass through SetPass.
    if (pass == 1) m_stats = venc.PassStats();
    if (pass != 1 && reader.EndsEarlyAt() >= 0)
        result.sourceWarnings.push_back({m_source.path, EndsEarlyText(reader.EndsEarlyAt())});
    if (pass != 1)
        for (std::wstring& warning : reader.TimeWarnings()) result.sourceWarnings.push_back({m_source.path, std::move(warning)});
    // Bytes and the over-limit flag are read even when placing fails.
    const bool placed = out.Commit(result.error);
    result.bytes = out.WrittenBytes();
    result.overLimit = out.OverLimit();
    if (!placed) return false;
    // The placed file is what the result reports as saved.
    result.saved = out.Placed();
    return true;
}

}  // namespace mediaeng::job
