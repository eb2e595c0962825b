/*
 * Runs a batch whose sources need splitting, joining, stream copying or joining of marked titles.
 * Run walks the sources in order and sends each one to Single, Split or Join. Each of these gets a
 * namer cached by extension and numbering, takes a target name from the shared name book, and
 * writes through WritePart, CStreamCopy or CJoinRunner. Report and the ledger then record what
 * became of each source. Progress is measured in sources: m_done counts finished ones out of
 * m_total, and m_partFrom and m_partSpan place the part being written within its source.
 */
#include "mediaeng/job/operations/OperationBatch.h"
#include "mediaeng/core/EngineTexts.h"
#include "mediaeng/job/transcode/JobInput.h"
#include "mediaeng/job/operations/JoinRunner.h"
#include "mediaeng/job/settings/NumberedNaming.h"
#include "mediaeng/job/settings/OutputNamer.h"
#include "mediaeng/job/settings/RunSources.h"
#include "mediaeng/job/operations/SourceSeconds.h"
#include "mediaeng/job/operations/SplitRunner.h"
#include "mediaeng/job/operations/StreamCopy.h"
#include "platform/TextConv.h"
#include <algorithm>

using mediaeng::EngineText;
using mediaeng::EngineTextUtf8;

namespace mediaeng::job {
namespace fs = std::filesystem;

namespace {
// The length of one picture of the source (0 when it has none).
double FrameSeconds(const CJobSource& source)
{
    CJobInput in;
    std::string error;
    // An input that cannot be opened or probed counts as having no picture length.
    if (!in.Open(WideToUtf8(source.path), error) || avformat_find_stream_info(in.get(), nullptr) < 0) return 0;
    for (unsigned i = 0; i < in->nb_streams; ++i)
        if (in->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO) {
            const AVRational r = av_guess_frame_rate(in.get(), in->streams[i], nullptr);
            // Only the first video stream is used, and its frame rate is inverted: 25/1 gives 0.04
            // s. An unknown or invalid rate gives 0.
            return r.num > 0 && r.den > 0 ? av_q2d(av_inv_q(r)) : 0;
        }
    return 0;
}
}  // namespace

// The start time is taken once, so every namer made during the run gets the same time.
COperationBatch::COperationBatch(const CJobSettings& settings, CRunControl& control, EditFactory editFactory,
                                 CJobMessages& msg, CRunLedger& ledger)
    : m_settings(settings), m_control(control), m_editFactory(std::move(editFactory)), m_msg(msg), m_ledger(ledger),
      m_runStart(std::time(nullptr))
{
}

COperationBatch::~COperationBatch() = default;

bool COperationBatch::Needed(const CJobSettings& settings)
{
    // Any operation that is not plain requires the batch. Otherwise it is needed only when at
    // least one source is marked for joining.
    if (!settings.operations.IsPlain()) return true;
    return std::any_of(settings.sources.begin(), settings.sources.end(),
                       [](const CJobSource& s) { return s.addToJoin; });
}

std::unique_ptr<IFrameEditStage> COperationBatch::MakeEdit() const
{
    // With no factory, or a factory that returns null, frames pass through unchanged.
    std::unique_ptr<IFrameEditStage> edit = m_editFactory ? m_editFactory() : nullptr;
    if (!edit) edit = std::make_unique<CPassThroughEdit>();
    return edit;
}

COutputNamer& COperationBatch::NamerFor(const CJobSource& source, bool numbered)
{
    std::wstring ext = m_settings.output.extension;
    if (m_settings.operations.streamCopy) {
        std::string muxer;
        // A stream copy keeps the source's container, so the source's own extension replaces the
        // configured one. It may be empty.
        CStreamCopy::ContainerOf(source.path, muxer, ext);
    }
    // Plain and numbered namers for the same extension are kept apart: "mp4" and "mp4#n" are
    // separate entries. Each one is created on first use.
    std::unique_ptr<COutputNamer>& namer = m_namers[ext + (numbered ? L"#n" : L"")];
    if (!namer) {
        const CNamingSettings naming = numbered ? NumberedNaming(m_settings.output.naming) : m_settings.output.naming;
        namer = std::make_unique<COutputNamer>(naming, ext, m_runStart, RunFiles(m_settings));
    }
    return *namer;
}

void COperationBatch::Progress(double share)
{
    // The bar only moves forward, and only by visible steps.
    share = std::min(1.0, share);
    // A share less than 0.005 above the last one sent is dropped, and so is any step backward.
    // After 0.300, the value 0.304 is ignored but 0.306 is sent.
    if (share < m_lastProgress + 0.005) return;
    m_lastProgress = share;
    m_msg.Progress(share);
}

CTranscodeResult COperationBatch::WritePart(const CJobSource& part, const fs::path& target, COutputNamer& namer)
{
    if (m_settings.operations.streamCopy)
        return CStreamCopy(m_control, m_settings.output.naming, &namer).Run({part}, target);
    std::unique_ptr<IFrameEditStage> edit = MakeEdit();
    CFileTranscoder transcoder(part, m_settings.output, *edit, m_control);
    transcoder.SetNamer(&namer);
    // The part's share is placed inside its source. With 4 sources, 1 done, a part starting at 0.5
    // and spanning 0.25, s = 0.5 gives (1 + 0.5 + 0.125) / 4 ≈ 0.406.
    return transcoder.Run(target, [&](double s) { Progress((m_done + m_partFrom + s * m_partSpan) / m_total); });
}

void COperationBatch::Report(const std::vector<size_t>& members, const CTranscodeResult& r, const fs::path& target)
{
    // Warnings and errors are reported against the first member, even for a joined output.
    const CJobSource& first = m_settings.sources[members.front()];
    for (const std::wstring& w : r.warnings) m_msg.FileWarning(first.path, w);
    for (const CSourceWarning& w : r.sourceWarnings) m_msg.FileWarning(w.source, w.text);
    for (size_t i : members) {
        // Each member gets the same outcome. A stopped output is never also marked failed.
        if (r.stopped) m_ledger.Stopped(i);
        if (!r.ok && !r.stopped) m_ledger.Failed(i);
    }
    if (r.stopped) return;
    if (!r.ok) {
        m_msg.FileError(first.path, Utf8ToWide(r.error));
        return;
    }
    // The path the output was saved under is preferred. The planned target is used only when that
    // path is empty.
    m_ledger.Saved(members, Utf8ToWide((r.saved.empty() ? target : r.saved).string()), m_msg);
    // Each source that ended early is named by its warning.
    for (size_t i : members)
        for (const CSourceWarning& w : r.sourceWarnings)
            if (w.source == m_settings.sources[i].path) m_ledger.Converted(i, true);
}

void COperationBatch::Single(const CJobSource& source, int index)
{
    m_msg.FileStart(source.path);
    std::wstring warning;
    COutputNamer& namer = NamerFor(source, false);
    // The source's place in the run goes to the name book along with the namer. A naming warning
    // is reported before writing starts.
    const fs::path target = m_names.Take(namer, NamingPathOf(source.path), index, &warning);
    if (!warning.empty()) m_msg.FileWarning(source.path, warning);
    const CTranscodeResult r = WritePart(source, target, namer);
    Report({size_t(index)}, r, target);
}

void COperationBatch::Split(const CJobSource& source, int index)
{
    m_msg.FileStart(source.path);
    // Splitting needs a known length. Zero or an unknown length fails the source before anything
    // is written.
    const double duration = SourceSeconds(source);
    if (duration <= 0) {
        m_ledger.Failed(size_t(index));
        m_msg.FileError(source.path, EngineText(text::kLengthUnknownNoSplit));
        return;
    }
    // Trim ranges are dropped: the whole source is split, and a warning says so.
    if (!source.ranges.empty())
        m_msg.FileWarning(source.path, EngineText(text::kTrimNotWhileSplit));
    CJobSource whole = source;
    whole.ranges.clear();
    double rate = 0;
    if (m_settings.operations.streamCopy) {
        std::error_code ec;
        const auto size = fs::file_size(fs::path(WideToUtf8(source.path)), ec);
        // Bytes per second from file size over length: 700 MB over 3500 s gives 200000. When the
        // size cannot be read, 1e6 is used.
        rate = ec ? 1e6 : double(size) / duration;
    } else {
        const CJobOutput& o = m_settings.output;
        // kbps × 125 gives bytes per second. Video 2000 plus audio 128 gives 2128 × 125 = 266000.
        // Disabled streams add nothing.
        rate = ((o.video.enabled ? o.video.bitrateKbps : 0) + (o.audio.enabled ? o.audio.bitrateKbps : 0)) * 125.0;
    }
    COutputNamer& namer = NamerFor(source, true);
    CSplitRunner runner(m_settings.operations.split,
                        [&](const CJobSource& part, const fs::path& target) {
                            if (!part.ranges.empty()) {
                                // Range times are in units of 1e-7 s. A part starting at 600 s in
                                // a 1200 s source gives 0.5, and a 300 s part gives a span of
                                // 0.25. Both are capped at 1.
                                m_partFrom = std::min(1.0, double(part.ranges.front().start) / 1e7 / duration);
                                m_partSpan = std::min(1.0, part.duration / duration);
                            }
                            return WritePart(part, target, namer);
                        },
                        rate);
    // The frame length is given only when re-encoding. It is 0 when the source has no usable frame
    // rate.
    if (!m_settings.operations.streamCopy) runner.SetFrameGrid(FrameSeconds(source));
    // Each part is said as soon as it is written: it is kept, stopped or not.
    runner.SetPartKept([&](const fs::path& p) {
        // Each part is recorded in the ledger and announced as soon as it is kept, even if the run
        // is stopped later.
        m_ledger.Kept(size_t(index), Utf8ToWide(p.string()));
        m_msg.FileSaved(source.path, Utf8ToWide(p.string()));
    });
    const CSplitOutcome out = runner.Run(whole, duration, [&] {
        std::wstring warning;
        // Each part takes the next name from the numbered namer. Naming warnings for parts are not
        // reported.
        return m_names.Take(namer, NamingPathOf(source.path), index, &warning);
    });
    for (const std::wstring& w : out.warnings) m_msg.FileWarning(source.path, w);
    // The part share is reset so later sources' progress is not placed inside the last part.
    m_partFrom = 0;
    m_partSpan = 1;
    // Stopped takes priority over an error, and an error over success.
    if (out.stopped)
        m_ledger.Stopped(size_t(index));
    else if (!out.error.empty()) {
        m_ledger.Failed(size_t(index));
        m_msg.FileError(source.path, Utf8ToWide(out.error));
    } else
        m_ledger.Converted(size_t(index), out.sourceEndedEarly);
}

void COperationBatch::Join(const std::vector<size_t>& members)
{
    const std::vector<CJobSource>& all = m_settings.sources;
    std::vector<CJobSource> sources;
    // The sources are copied in the order of members, which is the order they are joined.
    for (size_t i : members) sources.push_back(all[i]);
    const CJobSource& first = sources.front();
    for (const CJobSource& s : sources) m_msg.FileStart(s.path);
    std::wstring warning;
    COutputNamer& namer = NamerFor(first, false);
    // The joined output is named after the first member and uses that member's place in the run.
    const fs::path target = m_names.Take(namer, NamingPathOf(first.path), int(members.front()), &warning);
    if (!warning.empty()) m_msg.FileWarning(first.path, warning);
    CTranscodeResult r;
    if (m_settings.operations.streamCopy) {
        r = CStreamCopy(m_control, m_settings.output.naming, &namer).Run(sources, target, [&](double s) {
            // Here s runs from 0 to 1 over all segments, so the whole join advances the bar by at
            // most one source's share.
            Progress((m_done + s) / m_total);
        });
    } else {
        CJoinRunner join(m_settings.output, m_settings.operations.join, m_control, [this] { return MakeEdit(); });
        join.SetNamer(&namer);
        // Here s is scaled by the member count, so a finished join counts as all its sources. With
        // 3 members, 2 done and 10 in all, s = 0.5 gives (2 + 1.5) / 10 = 0.35.
        r = join.Run(sources, target, [&](double s) { Progress((m_done + s * double(sources.size())) / m_total); });
    }
    Report(members, r, target);
}

void COperationBatch::Run()
{
    const std::vector<CJobSource>& sources = m_settings.sources;
    // At least 1, so an empty run never divides by zero.
    m_total = std::max<double>(1, double(sources.size()));
    m_done = 0;
    std::vector<size_t> all, titles;
    for (size_t i = 0; i < sources.size(); ++i) {
        all.push_back(i);
        // Marked titles are gathered in run order, so the first one found is titles.front().
        if (sources[i].addToJoin) titles.push_back(i);
    }
    if (m_settings.operations.join.use) {
        // Joining everything makes one output and ends the run. Nothing starts if the run is
        // already stopped.
        if (!all.empty() && !m_control.IsStopped()) Join(all);
        return;
    }
    // A stop is noticed only between sources. A source already started finishes through its own
    // checks.
    for (size_t i = 0; i < sources.size() && !m_control.IsStopped(); ++i) {
        const CJobSource& s = sources[i];
        if (s.addToJoin) {
            // All marked titles are handled together when the first one is reached. Later ones are
            // skipped without counting them again.
            if (i != titles.front()) continue;  // joined with the first marked title
            Join(titles);
            m_done += double(titles.size());
            continue;
        }
        // A still picture shown as a clip is not cut: it has nothing to divide.
        const bool split = m_settings.operations.split.use && !s.virtualVideo;
        if (split)
            Split(s, int(i));
        else
            Single(s, int(i));
        m_done += 1;
        // Progress is reported after each single or split source. After a join, progress comes
        // only from the join's own callback.
        Progress(m_done / m_total);
    }
}

}  // namespace mediaeng::job
