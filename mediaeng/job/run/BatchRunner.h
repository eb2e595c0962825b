#pragma once
// Runs a conversion batch on a worker thread of its own: each source to its
// own output, messages and progress to the handler. A plain batch and the
// picture route convert several files side by side, as many as the kind of
// work allows (LanesFor: one a core for pictures and sound, two or three for
// large video); the messages still come as one file after another would send
// them (COrderedReport). Start returns at once; Pause holds the work between
// frames and Start resumes it; Stop asks the run to end and returns at once
// (every loop that makes pictures or sound looks at it between frames), so
// the window's thread never waits on a worker; Wait or the destructor waits
// for the end.
//
// Threads: the caller's (Start, Pause, Stop, Wait), the worker "km-convert",
// which names and starts the files in order, a thread per file being
// converted (CFileLanes) and per file its reading thread. Lock order: m_mutex
// guards the state and the report's pointer; under it only the report's lock
// may be taken (to wake the worker). It is never held while calling the
// handler or joining; CRunControl's own lock is a leaf. The handler hears
// from the worker alone, which keeps sending while the batch is paused.
#include "mediaeng/job/run/FileLanes.h"
#include "mediaeng/job/run/LanePlan.h"
#include "mediaeng/job/routes/Route.h"
#include "mediaeng/job/routes/TranscodeRoute.h"
#include "mediaeng/job/encode/FrameEditStage.h"
#include "mediaeng/job/settings/JobSettings.h"
#include "mediaeng/job/settings/RunControl.h"
#include "mediaeng/job/routes/FileTranscoder.h"
#include "engine/MsgMng.h"
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace mediaeng::job {

enum class EBatchState { kIdle, kRunning, kPaused, kDone };

class CBatchRunner {
public:
    // Makes the edit stage of a run; null gives pictures unchanged.
    using EditFactory = std::function<std::unique_ptr<IFrameEditStage>()>;

    // keepAlive (optional) is held with a reference from Start until the
    // worker has ended: whoever stops the run may release the owner at once
    // (also from inside the final message) without pulling this object away
    // under the worker.
    explicit CBatchRunner(IUnknown* keepAlive = nullptr);
    ~CBatchRunner();
    CBatchRunner(const CBatchRunner&) = delete;
    CBatchRunner& operator=(const CBatchRunner&) = delete;

    void SetEditFactory(EditFactory factory) { m_editFactory = std::move(factory); }

    // Converts one file of a plain batch; the default is CFileTranscoder.
    // Tests put a converter of their own here to control when a file ends.
    using FileConverter = CTranscodeRoute::Converter;
    void SetFileConverter(FileConverter converter) { m_converter = std::move(converter); }

    // Seams for tests that force an order of threads (CFileLanes::Hooks).
    using Hooks = CFileLanes::Hooks;
    void SetHooks(Hooks hooks) { m_hooks = std::move(hooks); }
    // The machine the files are spread over; by default this one, as each run starts.
    void SetMachine(const CMachine& machine) { m_machine = machine; }

    // Starts a run of settings, or resumes a paused one (settings then unused).
    HRESULT Start(const CJobSettings& settings, IMsgHandler* handler);
    HRESULT Pause();
    HRESULT Stop();
    EBatchState State() const;
    // S_OK when no run is going (any more), S_FALSE when still running after ms.
    HRESULT Wait(unsigned ms);
    // S_OK after a run whose outputs were all written, S_FALSE when some failed,
    // E_ABORT after a stop.
    HRESULT Result() const;

private:
    void Work(IMsgHandler* handler);
    // The run's routes: each source on a lane of its own (a plain batch,
    // pictures), or the work items one after another; each item's outcome
    // into the ledger.
    void RunSideBySide(const class CJobMessages& msg, class COutputSink& sink, class CRunLedger& ledger);
    void RunInOrder(const class CJobMessages& msg, class COutputSink& sink, class CRunLedger& ledger);
    std::unique_ptr<IRoute> MakeRoute(const struct CRouteItem& item, class CPictureRoutes* pictures) const;
    // What an item's route may use; its lines go to lines.
    CRouteContext ContextFor(const std::vector<size_t>& members, CRouteLines lines, std::function<void(double)> progress,
                             class COutputSink& sink, class CRunLedger& ledger);
    unsigned FilesAtOnce() const;
    // The run's edit stage for one file; pictures unchanged without a factory.
    std::unique_ptr<IFrameEditStage> MakeEdit() const;
    // Runs the files on lanes with the report, which Pause, Start and Stop wake.
    void RunLanes(COrderedReport& report, const std::function<CFileLanes::Work(size_t)>& prepare);
    void JoinWorker();
    // Wakes the worker's sending loop after a pause, resume or stop.
    void WakeReport();
    void SetReport(class COrderedReport* report);

    IUnknown* m_keepAlive;
    EditFactory m_editFactory;
    FileConverter m_converter;
    Hooks m_hooks;
    std::optional<CMachine> m_machine;
    CJobSettings m_settings;
    std::vector<std::filesystem::path> m_paths;  // the sources' paths, made once a run
    CRunControl m_control;
    std::thread m_worker;
    // Set by the worker itself first thing too: a handler may stop the run
    // from the worker's first message, before Start has stored it.
    std::atomic<std::thread::id> m_workerId;
    mutable std::mutex m_mutex;
    std::condition_variable m_ended;
    EBatchState m_state = EBatchState::kIdle;
    bool m_running = false;  // the worker has not finished yet
    class COrderedReport* m_report = nullptr;  // a plain batch's, while it sends
    HRESULT m_result = S_OK;
};

}  // namespace mediaeng::job
