#include "mediaeng/job/run/BatchRunner.h"
#include "mediaeng/job/story/JobMessages.h"
#include "mediaeng/job/story/OrderedReport.h"
#include "mediaeng/job/story/RunLedger.h"
#include "mediaeng/job/routes/JoinRoute.h"
#include "mediaeng/job/routes/OutputSink.h"
#include "mediaeng/job/routes/PicturesRoute.h"
#include "mediaeng/job/routes/SplitRoute.h"
#include "mediaeng/job/routes/StreamCopyRoute.h"
#include "mediaeng/job/run/RouteAccount.h"
#include "mediaeng/job/run/RoutePlan.h"
#include "mediaeng/watermark/FontChoice.h"
#include "platform/PathText.h"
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

std::unique_ptr<IRoute> CBatchRunner::MakeRoute(const CRouteItem& item, CPictureRoutes* pictures) const
{
    switch (item.kind) {
    case ERouteKind::kPictures:
        return pictures->Route();
    case ERouteKind::kStreamCopy:
        return std::make_unique<CStreamCopyRoute>();
    case ERouteKind::kSplit:
        return std::make_unique<CSplitRoute>();
    case ERouteKind::kJoin:
        return std::make_unique<CJoinRoute>();
    case ERouteKind::kTranscode:
        break;
    }
    // Tests put their own converter on the plain batch's lanes.
    return std::make_unique<CTranscodeRoute>(RunsSideBySide(m_settings) ? m_converter : CTranscodeRoute::Converter());
}

CRouteContext CBatchRunner::ContextFor(const std::vector<size_t>& members, CRouteLines lines,
                                       std::function<void(double)> progress, COutputSink& sink, CRunLedger& ledger)
{
    std::vector<fs::path> paths;
    for (size_t i : members) paths.push_back(m_paths[i]);
    auto settle = [this, &sink, &ledger, lines](const std::vector<size_t>& of, const CRouteOutcome& o) {
        AccountRoute(m_settings, ledger, sink, lines, of, o);
    };
    return CRouteContext{m_settings, m_control, sink, std::move(lines), members, std::move(paths), std::move(progress),
                         [this] { return MakeEdit(); }, std::move(settle)};
}

namespace {
CRouteLines LinesOf(const CJobMessages& msg)
{
    return {[&msg](const std::wstring& source, const std::wstring& text) { msg.FileWarning(source, text); },
            [&msg](const std::wstring& source, const std::wstring& reason) { msg.FileError(source, reason); },
            [&msg](const std::wstring& source, const std::wstring& output, bool joined) {
                if (joined)
                    msg.FileJoined(source, output);
                else
                    msg.FileSaved(source, output);
            }};
}

CRouteLines LinesOf(COrderedReport& report, size_t file)
{
    return {[&report, file](const std::wstring& source, const std::wstring& text) { report.Warning(file, source, text); },
            [&report, file](const std::wstring& source, const std::wstring& reason) { report.Error(file, source, reason); },
            [&report, file](const std::wstring& source, const std::wstring& output, bool joined) {
                if (joined)
                    report.Joined(file, source, output);
                else
                    report.Saved(file, source, output);
            }};
}
}  // namespace

void CBatchRunner::RunSideBySide(const CJobMessages& msg, COutputSink& sink, CRunLedger& ledger)
{
    const std::vector<CJobSource>& sources = m_settings.sources;
    const bool pictures = m_settings.operations.image.enabled;
    std::vector<double> weights;
    for (const CJobSource& s : sources) weights.push_back(pictures ? 1.0 : WeightOf(s));
    COrderedReport report(msg, weights);
    std::unique_ptr<CPictureRoutes> images = pictures ? std::make_unique<CPictureRoutes>(m_settings, m_control, sink) : nullptr;
    const std::vector<CRouteItem> items = PlanRoutes(m_settings);
    // Items are named and given their edit stage in order on the worker; each
    // name is kept off every source before the first file starts, so a file
    // converting beside another never writes over what that one reads.
    RunLanes(report, [&](size_t i) -> CFileLanes::Work {
        report.Start(i, sources[i].path);
        auto ctx = std::make_shared<CRouteContext>(ContextFor(
            items[i].members, LinesOf(report, i), [&report, i](double share) { report.Progress(i, share); }, sink,
            ledger));
        std::shared_ptr<IRoute> route = MakeRoute(items[i], images.get());
        route->Prepare(*ctx);
        return [this, &sink, &ledger, ctx, route] {
            return AccountRoute(m_settings, ledger, sink, ctx->lines, ctx->members, route->Run(*ctx));
        };
    });
    // Every lane has ended and said all: the rest goes straight out.
    if (images) {
        CRouteContext ctx = ContextFor({}, LinesOf(msg), [](double) {}, sink, ledger);
        images->Finish(ctx);
    }
}

void CBatchRunner::RunInOrder(const CJobMessages& msg, COutputSink& sink, CRunLedger& ledger)
{
    const double total = std::max<double>(1, double(m_settings.sources.size()));
    double done = 0, shown = 0;  // sources done; the share last shown
    const auto progress = [&](double share) {
        // The bar only moves forward, and only by visible steps.
        share = std::min(1.0, share);
        if (share < shown + 0.005) return;
        shown = share;
        msg.Progress(share);
    };
    for (const CRouteItem& item : PlanRoutes(m_settings)) {
        if (m_control.IsStopped()) break;
        for (size_t i : item.members) msg.FileStart(m_settings.sources[i].path);
        const double weight = double(item.members.size());
        CRouteContext ctx = ContextFor(item.members, LinesOf(msg),
                                       [&, weight](double s) { progress((done + s * weight) / total); }, sink, ledger);
        const std::unique_ptr<IRoute> route = MakeRoute(item, nullptr);
        route->Prepare(ctx);
        AccountRoute(m_settings, ledger, sink, ctx.lines, ctx.members, route->Run(ctx));
        done += weight;
        progress(done / total);
    }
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
    m_paths.clear();
    for (const CJobSource& s : m_settings.sources) m_paths.push_back(PathFromWide(s.path));
    COutputSink sink(m_settings, ledger, std::time(nullptr));
    if (RunsSideBySide(m_settings))
        RunSideBySide(msg, sink, ledger);
    else
        RunInOrder(msg, sink, ledger);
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
