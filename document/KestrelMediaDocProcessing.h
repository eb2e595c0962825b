#pragma once
// The document's lower layer: runs the project's conversion job (start,
// pause, resume, stop), turns the engine's messages and events into log
// lines and progress, keeps the elapsed run time, and broadcasts all of it to
// the listeners in the order they registered. No window code: the converting
// marker of the preview player and the clock are handed in.
//
// Threads: everything here runs on the user-interface thread; the message
// manager brings the engine's messages there.
#include <algorithm>
#include "model/job/RunSummary.h"
#include "model/project/Project.h"
#include "document/ConvertedLines.h"
#include "document/MessageMng.h"
#include "document/MessageMngHandler.h"
#include "document/RunClock.h"
#include <functional>
#include <memory>
#include <vector>

class CKestrelMediaDocProcessing : public ITextMessageMngHandler {
public:
    // Sets the preview player's "converting" marker.
    using ConvertingSetter = std::function<void(bool)>;

    // Installs itself as the handler of messageMng (which may be null) and
    // stays installed; clock null means the system clock.
    CKestrelMediaDocProcessing(CMessageMng* messageMng, IRunClock* clock = nullptr);
    virtual ~CKestrelMediaDocProcessing();
    CKestrelMediaDocProcessing(const CKestrelMediaDocProcessing&) = delete;
    CKestrelMediaDocProcessing& operator=(const CKestrelMediaDocProcessing&) = delete;

    void SetConvertingSetter(ConvertingSetter setter) { m_setConverting = std::move(setter); }

    // ITextMessageMngHandler
    HRESULT OnTextMessage(const wchar_t* text, DWORD flags) override;
    HRESULT OnNotifyMessage(DWORD id, DWORD value, DWORD extra) override;
    HRESULT OnNotifyText(DWORD id, const wchar_t* text, DWORD flags) override;

    // Starts from idle or resumes from paused; a negative result when the job
    // could not be made or run (the run state is then as before, and the log
    // says why). S_FALSE and nothing done while running, or while a stopped
    // run is still ending.
    HRESULT StartConversion();
    // Running: pause; paused: resume; idle: nothing.
    void PauseConversion();
    // Asks a held job to stop and returns at once. When a run was under way,
    // the log ends it as a finished run ends: the stop and elapsed lines, then
    // the files the stop cut off or never reached, in file order, then the
    // counts; a run still ending says these when its last messages come,
    // and the window stays converting until then.
    void StopConversion();
    // Whether a stopped run has not yet said its end: a start waits for it.
    bool IsStoppedRunEnding();
    // For a project about to go: a stopped run still ending is waited for
    // (it answers between two frames) and its end is heard now.
    void HearStoppedRunEnd();

    // Appends unless already registered. Listeners live as long as the document.
    void AddListener(IMessageMngHandler* listener);
    // A window that goes before the document takes itself off the list.
    void RemoveListener(IMessageMngHandler* listener);
    bool IsListening(const IMessageMngHandler* listener) const
    {
        return std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end();
    }
    // Shows an error text to the listeners (code 8).
    void ReportError(std::wstring text);

    void NotifyListeners(const std::wstring& text, DWORD code);
    void BroadcastProgressRange(int range);
    void BroadcastProgressPos(int pos);
    void BroadcastClearMessages();
    void BroadcastFilesDone(int count);
    // The run's count of sources converted so far, told to the listeners when it changes.
    void SetFilesDone(int count);
    void BroadcastAborted();
    void BroadcastFinished();
    void BroadcastCurrentFileChanged();

    CProject* GetProject() const { return m_pProject.get(); }
    DWORD GetRunState() const { return m_pProject ? m_pProject->m_runState : CRunManager::kIdle; }
    int GetFilesDone() const { return m_nFilesDone; }
    // What the last finished run did (the engine's counts at its end).
    const CRunSummary& GetRunSummary() const { return m_runSummary; }

protected:
    // 1 when handled (the caller then broadcasts nothing more).
    int OnEngineMessage(const wchar_t* text, DWORD flags);
    void HandleNotifyMessage(DWORD id, DWORD value, DWORD extra);

    std::unique_ptr<CProject> m_pProject;

private:
    void WriteLine(UINT id, DWORD code, const std::vector<CMsgArg>& args = {});
    void WriteStartLine();
    void WritePauseLine();
    void WriteResumeLine();
    void WriteElapsedLine();
    void WriteSummaryLine();
    // The end of a stopped run in the log, after its stop line.
    void WriteStopEnd();
    // Ends a stopped run in the log and the window.
    void EndStoppedRun();
    void OnFileProgress(DWORD value, DWORD extra);
    void EndOfRun();
    // A finished run that left files out ends its bar at the converted share.
    void ShowConvertedShare();
    void SetConverting(bool on);
    // Drops what the engine queued for the job that just went.
    void ForgetQueuedMessages();

    CMessageMng* m_messageMng;
    std::unique_ptr<IRunClock> m_ownClock;
    IRunClock* m_clock;
    ConvertingSetter m_setConverting;

    std::tm m_stStart{};
    uint32_t m_dwStartTick = 0;
    uint32_t m_dwRunMs = 0;
    int32_t m_nFilesDone = 0;
    CConvertedLines m_convertedLines;  // the "File converted." lines said this run
    int32_t m_nProgressRange = 0;      // the bar's range, as last told
    int64_t m_llFileTotal = 0;
    int32_t m_nPassDivisor = 1;
    int64_t m_llPartProgress = 0;
    double m_dPassWeight = 1.0;
    int64_t m_llJobBase = 0;
    int64_t m_llPartBase = 0;
    int64_t m_llPassesDone = 0;
    std::vector<IMessageMngHandler*> m_listeners;
    CRunSummary m_runSummary;
    // The engine's lines on the files a stop cut off or never reached: said
    // after the stop line.
    std::vector<std::wstring> m_stopReport;
    bool m_stopping = false;  // StopConversion hears the job's last messages
    bool m_runEnded = false;  // the engine's end of this run was heard
    bool m_stopAnswered = false;  // the job's answer to the stop was heard
    bool m_awaitingStopEnd = false;  // stopped, its last messages still to come
};
