#include "mediaeng/job/routes/SplitRoute.h"
#include "mediaeng/core/EngineTexts.h"
#include "mediaeng/av/FrameRate.h"
#include "mediaeng/job/source/SourceSeconds.h"
#include "mediaeng/job/routes/SplitRunner.h"
#include "mediaeng/job/routes/StreamCopy.h"
#include "mediaeng/job/routes/OutputSink.h"
#include "mediaeng/job/source/JobInput.h"
#include "mediaeng/job/source/SourceTimeline.h"
#include "platform/TextConv.h"
#include <algorithm>

namespace mediaeng::job {
namespace fs = std::filesystem;

namespace {
// What a split is planned on, from one opening of the source.
struct CSplitSource {
    double seconds = 0;       // the length of its content
    double frameSeconds = 0;  // the length of one picture (0 when it has none)
};

// The source's length as its content runs, which parts are planned on: a
// declared length may be stretched by a damaged stamp, count a gap of the
// clock, or be missing. A disc title's comes from its tables.
CSplitSource ReadSplitSource(const CJobSource& source)
{
    CSplitSource out;
    CJobInput in;
    std::string error;
    if (in.Open(WideToUtf8(source.path), error) && avformat_find_stream_info(in.get(), nullptr) >= 0) {
        for (unsigned i = 0; i < in->nb_streams; ++i)
            if (in->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO) {
                out.frameSeconds = av_q2d(av_inv_q(av::ReadingFrameRate(in.get(), in->streams[i])));
                break;
            }
        if (!in.IsDvdTitle()) out.seconds = ContentLength(in.get());
    }
    if (out.seconds <= 0) out.seconds = SourceSeconds(source);
    return out;
}

// Bytes a second the parts grow by.
double SplitRate(const CRouteContext& ctx, double duration)
{
    if (ctx.settings.operations.streamCopy) {
        std::error_code ec;
        const auto size = fs::file_size(ctx.paths.front(), ec);
        return ec ? 1e6 : double(size) / duration;
    }
    const CJobOutput& o = ctx.settings.output;
    return ((o.video.enabled ? o.video.bitrateKbps : 0) + (o.audio.enabled ? o.audio.bitrateKbps : 0)) * 125.0;
}
}  // namespace

CRouteOutcome CSplitRoute::Run(CRouteContext& ctx)
{
    const CJobSource& source = ctx.Source();
    const bool copy = ctx.settings.operations.streamCopy;
    const CSplitSource planned = ReadSplitSource(source);
    const double duration = planned.seconds;
    if (duration <= 0) return CRouteOutcome::Failed(EngineTextUtf8(text::kLengthUnknownNoSplit));
    if (!source.ranges.empty()) ctx.Warn(EngineText(text::kTrimNotWhileSplit));
    CJobSource whole = source;
    whole.ranges.clear();
    COutputNamer& namer = ctx.sink.NamerFor(source, true);
    double partFrom = 0, partSpan = 1;  // the part being written, as shares of its source
    const PartWriter write = [&](const CJobSource& part, const fs::path& target, int64_t largestBytes) {
        if (!part.ranges.empty()) {
            partFrom = std::min(1.0, double(part.ranges.front().start) / 1e7 / duration);
            partSpan = std::min(1.0, part.duration / duration);
        }
        const auto progress = [&](double s) { ctx.progress(partFrom + s * partSpan); };
        CJobOutput output = ctx.settings.output;
        output.naming.largestBytes = largestBytes;
        if (copy) return CStreamCopy(ctx.control, output.naming, &namer).Run({part}, target, progress);
        std::unique_ptr<IFrameEditStage> edit = ctx.makeEdit();
        CFileTranscoder transcoder(part, output, *edit, ctx.control);
        transcoder.SetNamer(&namer);
        return transcoder.Run(target, progress);
    };
    CSplitRunner runner(ctx.settings.operations.split, write, SplitRate(ctx, duration));
    if (!copy) runner.SetFrameGrid(planned.frameSeconds);
    runner.SetPartKept([&](const CPlacedFile& p) { ctx.sink.Kept(ctx.lines, ctx.members, p); });
    const CSplitOutcome out = runner.Run(whole, duration, [&] {
        return ctx.sink.Name(namer, NamingPathOf(ctx.paths.front()), int(ctx.First()));
    });
    for (const std::wstring& w : out.warnings) ctx.Warn(w);
    if (out.stopped) return CRouteOutcome::Stopped();
    if (!out.error.empty()) return CRouteOutcome::Failed(out.error);
    CRouteOutcome done;
    done.shortened = out.sourceEndedEarly;
    return done;
}

}  // namespace mediaeng::job
