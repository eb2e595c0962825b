/*
 * Connects the job interface to a CBatchRunner. Run reads the job tree into settings, builds the
 * edit chain from the first format node, notes its watermark files as inputs the run also reads,
 * and starts the batch. Pause, Stop, Wait and GetResult pass straight through, and the batch
 * states map onto the JOB_ constants.
 */
#include "mediaeng/job/run/ConversionRunner.h"
#include "mediaeng/core/EngineTexts.h"
#include "mediaeng/job/encode/FrameChainEdit.h"
#include "mediaeng/job/story/JobMessages.h"
#include "mediaeng/job/settings/JobTreeReader.h"

using mediaeng::EngineText;
using mediaeng::EngineTextUtf8;

namespace mediaeng::job {

std::unique_ptr<IConversionRunner> MakeConversionRunner(IConversionJob* job)
{
    return std::make_unique<CConversionRunner>(job);
}

// The job is also the batch's keep-alive owner, holding a reference from Start until the worker
// ends.
CConversionRunner::CConversionRunner(IConversionJob* job) : m_job(job), m_batch(job) {}

HRESULT CConversionRunner::Init(LONG)
{
    return S_OK;
}

HRESULT CConversionRunner::Run(LONG, LONG, LONG, IMsgHandler* handler)
{
    const EBatchState state = m_batch.State();
    // While a run is running or paused, Run only resumes it. Start ignores the empty settings in
    // that case, so the job tree is not read again.
    if (state == EBatchState::kPaused || state == EBatchState::kRunning) return m_batch.Start(CJobSettings(), handler);
    CJobSettings settings;
    std::wstring error;
    const HRESULT hr = ReadJobTree(m_job, settings, error);
    // If the job tree cannot be read, it is reported as an error against the job itself, and no
    // run starts.
    if (FAILED(hr)) {
        CJobMessages(handler).FileError(EngineText(text::kTheJob), error);
        return hr;
    }
    ComPtr<IEngineNode> format = FirstFormatNodeOf(m_job);
    EditChain chain = ReadEditChain(format.Get());
    settings.alsoReads = WatermarkFiles(chain);
    // The chain moves into the factory, which builds a fresh edit stage from it for each file.
    m_batch.SetEditFactory([chain = std::move(chain)] {
        return MakeEditStage(chain);
    });
    return m_batch.Start(settings, handler);
}

HRESULT CConversionRunner::Pause()
{
    return m_batch.Pause();
}

HRESULT CConversionRunner::Stop()
{
    return m_batch.Stop();
}

LONG CConversionRunner::GetState()
{
    switch (m_batch.State()) {
    case EBatchState::kRunning: return JOB_RUNNING;
    case EBatchState::kPaused: return JOB_PAUSED;
    case EBatchState::kDone: return JOB_DONE;
    // kIdle, and any state not listed, reports as JOB_IDLE.
    default: return JOB_IDLE;
    }
}

HRESULT CConversionRunner::Wait(DWORD ms)
{
    return m_batch.Wait(ms);
}

HRESULT CConversionRunner::GetResult()
{
    return m_batch.Result();
}

}  // namespace mediaeng::job
