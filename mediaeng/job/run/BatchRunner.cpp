#include "mediaeng/job/run/BatchRunner.h"
#include "mediaeng/job/transcode/FileTranscoder.h"
#include "mediaeng/job/transcode/JobInput.h"
#include "mediaeng/job/operations/JobMessages.h"
#include "mediaeng/job/run/OrderedReport.h"
#include "mediaeng/job/operations/RunLedger.h"
#include "mediaeng/job/operations/OperationBatch.h"
#include "mediaeng/job/settings/OutputNamer.h"
#include "mediaeng/job/settings/RunSources.h"
#include "mediaeng/watermark/FontChoice.h"
#include "platform/TextConv.h"
#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <system_error>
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
    try {
        m_worker = std::thread([this, handler] { Work(handler); });
    } catch (...) {
        if (handler) handler->Release();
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
    m_control.RequestStop();
    WakeReport();
    if (std::this_thread::get_id() != m_workerId) JoinWorker();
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

unsigned CBatchRunner::FilesAtOnce(size_t files)
{
    // One file keeps a little over half of the cores busy (the encoder's and
    // decoder's threads wait on each other); a second one fills the rest.
    const unsigned cores = std::thread::hardware_concurrency();
    const unsigned lanes = cores >= 12 ? 3 : cores >= 4 ? 2 : 1;
    return unsigned(std::min<size_t>(lanes, std::max<size_t>(files, 1)));
}

void CBatchRunner::ConvertOne(size_t index, const fs::path& target, COutputNamer& namer, IFrameEditStage& edit,
                              COrderedReport& report, CRunLedger& ledger, bool& stopped)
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
    stopped = r.stopped;
    if (r.stopped) {
        ledger.Stopped(index);
        return;
    }
    if (!r.ok) {
        ledger.Failed(index);
        report.Error(index, source.path, Utf8ToWide(r.error));
        return;
    }
    const std::wstring saved = Utf8ToWide((r.saved.empty() ? target : r.saved).string());
    ledger.Kept(index, saved);
    ledger.Converted(index, !r.sourceWarnings.empty());
    report.Saved(index, source.path, saved);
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
    const unsigned lanes = FilesAtOnce(sources.size());

    // Files are named, given their edit stage and started in order on this
    // thread, which also sends every message; each file runs on a thread of
    // its own, at most `lanes` at a time. This thread waits in the report's
    // Pump alone, paused or not, so what a file says reaches the handler when
    // it is said. A file's `finished` and busy change before the report's End,
    // which wakes the pump; the file's thread is joined once it has ended,
    // since a thread held to the end of the batch keeps its whole stack. The
    // batch ends when the report has seen every started file end, not when
    // busy is 0: a file between the two would lose its last line.
    struct Lane {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> finished;
    };
    std::atomic<unsigned> busy{0};
    std::vector<Lane> running;
    size_t started = 0;
    const auto joinFinished = [&] {
        for (auto it = running.begin(); it != running.end();) {
            if (!*it->finished) {
                ++it;
                continue;
            }
            it->thread.join();  // past its last line: only End is left to it
            it = running.erase(it);
        }
    };
    SetReport(&report);
    for (size_t i = 0; i < sources.size(); ++i) {
        // A pause holds the next file back, and the pump keeps sending meanwhile.
        report.Pump([&] { return m_control.IsStopped() || (busy < lanes && !m_control.IsPaused()); });
        joinFinished();
        if (m_control.IsStopped()) break;
        const CJobSource& source = sources[i];
        report.Start(i, source.path);
        started = i + 1;
        std::wstring warning;
        const fs::path target = namer.MakeName(NamingPathOf(source.path), int(i), &warning);
        if (!warning.empty()) report.Warning(i, source.path, warning);
        std::unique_ptr<IFrameEditStage> edit = m_editFactory ? m_editFactory() : nullptr;
        if (!edit) edit = std::make_unique<CPassThroughEdit>();
        ++busy;
        auto finished = std::make_shared<std::atomic<bool>>(false);
        running.reserve(running.size() + 1);  // no throw between making a thread and holding it
        auto run = [&, i, target, finished, stage = std::shared_ptr<IFrameEditStage>(std::move(edit))]() mutable {
            bool stopped = false;
            ConvertOne(i, target, namer, *stage, report, ledger, stopped);
            stage.reset();
            *finished = true;
            --busy;
            if (m_hooks.beforeFileEnd) m_hooks.beforeFileEnd(i);
            report.End(i, stopped);
        };
        try {
            std::thread t([run, i]() mutable {
                const std::string name = "km-convert-" + std::to_string(i % 100);
                pthread_setname_np(pthread_self(), name.c_str());
                run();
            });
            running.push_back(Lane{std::move(t), finished});
        } catch (const std::system_error&) {
            run();  // no thread to be had: this file on the worker itself
        }
    }
    report.PumpUntilEnded(started);
    if (m_hooks.afterLastLine) m_hooks.afterLastLine();
    SetReport(nullptr);
    for (Lane& lane : running) lane.thread.join();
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
    if (COperationBatch::Needed(m_settings))
        COperationBatch(m_settings, m_control, m_editFactory, msg, ledger).Run();
    else
        ConvertPlain(msg, ledger);
    const bool stopped = m_control.IsStopped();
    if (!stopped) msg.Progress(1.0);

    // The last message may make the handler release our owner: keep it alive
    // until the state is final, and touch nothing after that.
    IUnknown* keep = m_keepAlive;
    if (keep) keep->AddRef();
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
