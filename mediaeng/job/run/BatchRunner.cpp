#include "mediaeng/job/run/BatchRunner.h"
#include "mediaeng/job/transcode/FileTranscoder.h"
#include "mediaeng/job/transcode/JobInput.h"
#include "mediaeng/job/operations/JobMessages.h"
#include "mediaeng/job/operations/OrderedReport.h"
#include "mediaeng/job/operations/RunLedger.h"
#include "mediaeng/job/operations/ImageOutput.h"
#include "mediaeng/job/operations/OperationBatch.h"
#include "mediaeng/job/settings/OutputNamer.h"
#include "mediaeng/job/settings/RunSources.h"
#include "mediaeng/watermark/FontChoice.h"
#include "platform/TextConv.h"
#include <algorithm>
#include <chrono>
#include <string>
#include <vector>
#include <pthread.h>

namespace mediaeng::job {
namespace fs = std::filesystem;

namespace {
double WeightOf(const CJobSource& s)
{
    if (s.virtualVideo) return std::max(s.virtualDuration, 0.1);
    double d = s.duration > 0 ? s.duration : 1.0;
    if (!s.ranges.empty()) {
        double kept = 0;
        for (const CTrimRange& r : s.ranges) kept += std::max<double>(0, double(std::min<int64_t>(r.end, int64_t(d * 1e7)) - r.start) / 1e7);
        d = std::max(kept, 0.1);
    }
    return d;
}
}  // namespace

CBatchRunner::CBatchRunner(IUnknown* keepAlive) : m_keepAlive(keepAlive) {}

CBatchRunner::~CBatchRunner()
{
    m_control.RequestStop();
    if (!m_worker.joinable()) return;
    if (std::this_thread::get_id() == m_workerId)
        m_worker.detach();  // released from inside its own final message: it touches nothing more
    else
        m_worker.join();
}

HRESULT CBatchRunner::Start(const CJobSettings& settings, IMsgHandler* handler)
{
    {
        std::lock_guard<std::mutex> lk(m_mutex);
        if (m_state == EBatchState::kRunning) return S_OK;
        if (m_state == EBatchState::kPaused) {
            m_state = EBatchState::kRunning;
            m_control.SetPaused(false);
            if (m_report) m_report->Wake();
            return S_OK;
        }
        if (m_running) return E_UNEXPECTED;  // the previous run is still ending
    }
    JoinWorker();
    m_settings = settings;
    m_control.Reset();
    {
        std::lock_guard<std::mutex> lk(m_mutex);
        m_state = EBatchState::kRunning;
        m_running = true;
        m_result = S_OK;
    }
    if (handler) handler->AddRef();
    // The worker keeps our owner alive until it ends: a stop only asks, and
    // whoever asked may let go of the job at once.
    if (m_keepAlive) m_keepAlive->AddRef();
    try {
        m_worker = std::thread([this, handler] { Work(handler); });
    } catch (...) {
        if (handler) handler->Release();
        if (m_keepAlive) m_keepAlive->Release();
        std::lock_guard<std::mutex> lk(m_mutex);
        m_state = EBatchState::kIdle;
        m_running = false;
        return E_OUTOFMEMORY;
    }
    m_workerId = m_worker.get_id();
    return S_OK;
}

HRESULT CBatchRunner::Pause()
{
    std::lock_guard<std::mutex> lk(m_mutex);
    if (m_state != EBatchState::kRunning) return S_FALSE;
    m_state = EBatchState::kPaused;
    m_control.SetPaused(true);
    return S_OK;
}

HRESULT CBatchRunner::Stop()
{
    // Asks and returns: the worker answers between two frames and sends the
    // run's end; whoever needs it gone waits for that (Wait) or joins it
    // (Start of the next run, the destructor).
    m_control.RequestStop();
    WakeReport();
    std::lock_guard<std::mutex> lk(m_mutex);
    if (m_state != EBatchState::kDone) m_state = EBatchState::kIdle;
    return S_OK;
}

void CBatchRunner::WakeReport()
{
    std::lock_guard<std::mutex> lk(m_mutex);
    if (m_report) m_report->Wake();
}

void CBatchRunner::SetReport(COrderedReport* report)
{
    std::lock_guard<std::mutex> lk(m_mutex);
    m_report = report;
}

void CBatchRunner::JoinWorker()
{
    if (m_worker.joinable() && std::this_thread::get_id() != m_workerId) m_worker.join();
}

EBatchState CBatchRunner::State() const
{
    std::lock_guard<std::mutex> lk(m_mutex);
    return m_state;
}

HRESULT CBatchRunner::Wait(unsigned ms)
{
    std::unique_lock<std::mutex> lk(m_mutex);
    return m_ended.wait_for(lk, std::chrono::milliseconds(ms), [&] { return !m_running; }) ? S_OK : S_FALSE;
}

HRESULT CBatchRunner::Result() const
{
    std::lock_guard<std::mutex> lk(m_mutex);
    return m_result;
}

unsigned CBatchRunner::FilesAtOnce() const
{
    std::vector<CFileWork> work;
    for (const CJobSource& s : m_settings.sources) work.push_back(WorkOf(s, m_settings));
    return LanesFor(work, m_machine ? *m_machine : CMachine::This());
}

void CBatchRunner::RunLanes(COrderedReport& report, const std::function<CFileLanes::Work(size_t)>& prepare)
{
    SetReport(&report);
    CFileLanes(m_control, report, FilesAtOnce(), m_hooks).Run(m_settings.sources.size(), prepare);
    SetReport(nullptr);
}

std::unique_ptr<IFrameEditStage> CBatchRunner::MakeEdit() const
{
    std::unique_ptr<IFrameEditStage> edit = m_editFactory ? m_editFactory() : nullptr;
    if (!edit) edit = std::make_unique<CPassThroughEdit>();
    return edit;
}

bool CBatchRunner::ConvertOne(size_t index, const fs::path& target, COutputNamer& namer, IFrameEditStage& edit,
                              COrderedReport& report, CRunLedger& ledger)
{
    const CJobSource& source = m_settings.sources[index];
    const auto progress = [&](double fileShare) { report.Progress(index, fileShare); };
    CTranscodeResult r;
    if (m_converter) {
        r = m_converter(source, m_settings.output, target, edit, m_control, progress);
    } else {
        CFileTranscoder transcoder(source, m_settings.output, edit, m_control);
        transcoder.SetNamer(&namer);
        r = transcoder.Run(target, progress);
    }
    for (const std::wstring& w : r.warnings) report.Warning(index, source.path, w);
    for (const CSourceWarning& w : r.sourceWarnings) report.Warning(index, w.source, w.text);
    if (r.stopped) {
        ledger.Stopped(index);
        return true;
    }
    if (!r.ok) {
        ledger.Failed(index);
        report.Error(index, source.path, Utf8ToWide(r.error));
        return false;
    }
    const std::wstring saved = Utf8ToWide((r.saved.empty() ? target : r.saved).string());
    ledger.Kept(index, saved);
    ledger.Converted(index, !r.sourceWarnings.empty());
    report.Saved(index, source.path, saved);
    return false;
}

void CBatchRunner::ConvertPlain(const CJobMessages& msg, CRunLedger& ledger)
{
    const std::vector<CJobSource>& sources = m_settings.sources;
    std::vector<double> weights;
    for (const CJobSource& s : sources) weights.push_back(WeightOf(s));
    COrderedReport report(msg, weights);
    // Every name is kept off every source before the first file starts, so a
    // file converting beside another never writes over what that one reads.
    COutputNamer namer(m_settings.output.naming, m_settings.output.extension, std::time(nullptr),
                       RunFiles(m_settings));
    // Files are named and given their edit stage in order on the worker.
    RunLanes(report, [&](size_t i) -> CFileLanes::Work {
        const CJobSource& source = sources[i];
        report.Start(i, source.path);
        std::wstring warning;
        const fs::path target = namer.MakeName(NamingPathOf(source.path), int(i), &warning);
        if (!warning.empty()) report.Warning(i, source.path, warning);
        return [&, i, target, stage = std::shared_ptr<IFrameEditStage>(MakeEdit())] {
            return ConvertOne(i, target, namer, *stage, report, ledger);
        };
    });
}

void CBatchRunner::ConvertPictures(const CJobMessages& msg, CRunLedger& ledger)
{
    const std::vector<CJobSource>& sources = m_settings.sources;
    COrderedReport report(msg, std::vector<double>(sources.size(), 1.0));
    CImageOutput images(m_settings, m_control, ledger, std::time(nullptr));
    RunLanes(report, [&](size_t i) -> CFileLanes::Work {
        report.Start(i, sources[i].path);
        return [&, i, stage = std::shared_ptr<IFrameEditStage>(MakeEdit())] { return images.Convert(i, *stage, report); };
    });
    // Every lane has ended and said all: the rest goes straight out.
    images.Finish(msg);
}

void CBatchRunner::Work(IMsgHandler* handler)
{
    m_workerId = std::this_thread::get_id();
    pthread_setname_np(pthread_self(), "km-convert");
    CJobMessages msg(handler);
    std::vector<std::wstring> paths;
    for (const CJobSource& s : m_settings.sources) paths.push_back(s.path);
    msg.SetRunSources(paths);
    // The log starts empty: what the last run noted is said again.
    watermark::StartFontNotes();
    msg.BatchStart();
    msg.Progress(0);
    // Sources refused before the run count in the total: a batch with files
    // left out is not a plain success.
    CRunLedger ledger(m_settings);
    msg.SetConvertedCount([&ledger] { return ledger.ConvertedSoFar(); }, ledger.Total());
    if (m_settings.operations.image.enabled)
        ConvertPictures(msg, ledger);
    else if (COperationBatch::Needed(m_settings))
        COperationBatch(m_settings, m_control, m_editFactory, msg, ledger).Run();
    else
        ConvertPlain(msg, ledger);
    const bool stopped = m_control.IsStopped();
    if (!stopped) msg.Progress(1.0);

    // The owner, kept alive since Start: the last message may make the
    // handler release its own reference; ours goes last, and nothing is
    // touched after that.
    IUnknown* keep = m_keepAlive;
    {
        std::lock_guard<std::mutex> lk(m_mutex);
        m_state = stopped ? EBatchState::kIdle : EBatchState::kDone;
        m_result = stopped ? E_ABORT
                   : ledger.ConvertedCount() == ledger.Total() && ledger.ShortenedCount() == 0 ? S_OK
                                                                                               : S_FALSE;
    }
    ledger.Report(msg, stopped);
    // The handler is released before the end is signalled: a caller that
    // waits for the end may free it at once.
    if (handler) handler->Release();
    {
        std::lock_guard<std::mutex> lk(m_mutex);
        m_running = false;
        m_ended.notify_all();
    }
    if (keep) keep->Release();
}

}  // namespace mediaeng::job
