#pragma once
// One run of the engine's conversion job for the project: creates and fills
// the job, runs, resumes and stops it, and keeps the system awake meanwhile.
// The document also reads and writes m_runState and m_job directly (pause,
// end of run).
#include "model/job/ParametersTransfer.h"

class CRunManager : public CParametersTransfer {
public:
    enum : DWORD { kIdle = 0, kRunning = 1, kPaused = 2 };
    // How long closing the project waits for a stopped run to end, which it
    // does between two frames; a run that gives no answer is let go.
    static constexpr DWORD kStopAnswerMs = 60000;

    CRunManager();
    // Stops a held job.
    ~CRunManager() override;

    // Creates the job, initialises it and fills it from the project. A failure
    // of any step (also a job with no source or no output to write) leaves no
    // job held; the transfer's reason is in the log.
    HRESULT CreateJob();
    // Starts (from idle) or resumes (from paused) the job with the registered
    // message handler, keeping the system awake; S_FALSE and nothing done while
    // running. A failed start releases the job and the keep-awake request.
    // E_UNEXPECTED and nothing done while a stopped run is still ending (Ending).
    HRESULT Run();
    // Asks a held job to stop and lets go of it at once, back to idle, lets the
    // system sleep. S_OK. Never waits for the run: it answers between two
    // frames with its last messages (the files cut off, "stopped", its
    // counts), which reach the handler after this returns; the job keeps
    // itself alive until its worker has ended.
    HRESULT Stop();
    // Whether a stopped run has not yet ended.
    bool Ending();
    // Waits up to ms for a stopped run to end (for a project about to go).
    void AwaitEnd(DWORD ms);

    DWORD m_runState = kIdle;

protected:
    // In-process server and handler, local and remote server.
    static constexpr DWORD kJobClassContext = 23;

    // Makes the engine's job object; tests put a double here.
    virtual HRESULT CreateJobObject(ComPtr<IConversionJob>& job);

private:
    void ReleaseJob();

    // The job of a stopped run until its run has ended.
    ComPtr<IConversionJob> m_ending;
};
