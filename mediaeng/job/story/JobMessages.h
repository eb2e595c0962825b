#pragma once
// The lines and events the conversion sends to the program's message handler:
// a start line per file, a link line to each finished output, warnings and
// errors naming the file, progress over the whole batch, and the end of the run.
#include "engine/MsgMng.h"
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace mediaeng::job {

// The flags (MSGF_*) and event ids (MSGE_*) are engine/MsgMng.h's. Progress
// goes out as MSGE_NEW_JOB (value: start position, extra: range of the bar)
// and MSGE_FILE_POS (value: position, extra: total).

// Progress units of one file at full weight; the whole batch is reported as
// one such file, so the bar runs 0 to 500 across the batch.
constexpr DWORD kProgressRange = 500;
constexpr DWORD kProgressScale = 1000000;

class CJobMessages {
public:
    explicit CJobMessages(IMsgHandler* handler) : m_handler(handler) {}

    void FileStart(const std::wstring& source) const;
    // The line names the source too when the output's name does not show it
    // (numbered outputs of files converted side by side).
    void FileSaved(const std::wstring& source, const std::wstring& output) const;
    void FileError(const std::wstring& source, const std::wstring& reason) const;
    void FileWarning(const std::wstring& source, const std::wstring& text) const;
    // After a stop, in file order and before Aborted: a file cut off while
    // converting with the files of it kept (none: nothing of it was), and one
    // the run never reached.
    void FileStopped(const std::wstring& source, const std::vector<std::wstring>& kept = {}) const;
    void FileNotStarted(const std::wstring& source) const;
    // A source of a join other than the one its "Saved" line names.
    void FileJoined(const std::wstring& source, const std::wstring& output) const;
    // The run's sources: a "Saved" line names its source whenever another
    // source of the run has the same name, as the output's name cannot tell
    // them apart.
    void SetRunSources(const std::vector<std::wstring>& sources);
    // Where the count of sources converted so far is read (the run's
    // ledger), and the run's total: a change goes out as MSGE_FILES_CONVERTED
    // before the next line, so the program counts sources, not outputs.
    void SetConvertedCount(std::function<int()> convertedSoFar, int total);
    void BatchStart() const;
    // share of the batch done, 0 to 1.
    void Progress(double share) const;
    // The counts go out as events (MSGE_RUN_COUNTS, MSGE_RUN_SHORTENED) just
    // before the finishing text, so the program can say what the run did.
    void Finished(int converted, int total, int shortened = 0) const;
    // A stopped run ends with the same counts: what was written before the stop.
    void Aborted(int converted, int total, int shortened = 0) const;

private:
    void Text(const std::wstring& text, DWORD flags) const;
    void Counts(int converted, int total, int shortened) const;
    void TellConverted() const;

    IMsgHandler* m_handler;
    std::function<int()> m_convertedSoFar;
    int m_total = 0;
    mutable int m_told = 0;  // the count last sent (the worker alone sends)
    std::set<std::wstring> m_sharedStems;  // names (no extension) two sources of the run share
};

// A resource text with a default when the resource library lacks it.
std::wstring JobText(unsigned id, const wchar_t* fallback);

}  // namespace mediaeng::job
