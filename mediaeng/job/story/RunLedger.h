#pragma once
// The run's account of every source the user listed: the sources handed to
// it in order, then those left out before it. Each route of the run records
// what became of a source (converted and the files kept of it, cut by a stop
// and what of it was kept, failed, joined into a file); the end of the run,
// stopped or not, reports from it once and takes its counts from it, so every
// route tells the same story. Sources joined into one file are converted
// with it.
//
// Threads: entries are made before the run starts; an entry is written by one
// thread at a time (the file's own while it converts, or the one that writes
// the sheet its picture joined) and read by the worker only once every
// file's thread has been joined.
#include "mediaeng/job/story/JobMessages.h"
#include "mediaeng/job/settings/JobSettings.h"
#include <atomic>
#include <functional>
#include <string>
#include <vector>

namespace mediaeng::job {

enum class EFate {
    kNotStarted,  // the run never reached it
    kConverted,   // every output of it written
    kFailed,      // an error ended it (said when it happened)
    kStopped,     // a stop cut it off; `written` holds what of it was kept
    kLeftOut,     // refused before the run (said by the program)
};

struct CLedgerEntry {
    std::wstring source;
    EFate fate = EFate::kNotStarted;
    bool shortened = false;            // converted, but its source ended early
    std::vector<std::wstring> written;  // files of it kept
};

class CRunLedger {
public:
    explicit CRunLedger(const CJobSettings& settings);

    // Source number `source` of the run (its place in settings.sources).
    void Kept(size_t source, const std::wstring& output);
    void Converted(size_t source, bool shortened = false);
    // One file made of sources (one, or several joined): said, with the
    // first source on its "Saved" line and each other one joined into it.
    void Saved(const std::vector<size_t>& sources, const std::wstring& output, const CJobMessages& msg,
               bool shortened = false);
    // The same, for a route whose lines wait their turn: say(source, output,
    // joined) gives each line.
    using SaidLine = std::function<void(const std::wstring& source, const std::wstring& output, bool joined)>;
    void Saved(const std::vector<size_t>& sources, const std::wstring& output, const SaidLine& say,
               bool shortened = false);
    // The lines of Saved as the batch's messages say them.
    static SaidLine SaidBy(const CJobMessages& msg);
    void Failed(size_t source);
    // The files kept of source so far (none for a number out of the run).
    std::vector<std::wstring> KeptOf(size_t source) const;
    void Stopped(size_t source);

    int ConvertedCount() const;
    // The same while the run goes: safe to read from any thread.
    int ConvertedSoFar() const { return m_convertedNow.load(); }
    int ShortenedCount() const;
    int Total() const { return int(m_entries.size()); }

    // The end of the run: after a stop, what became of each source cut off or
    // never reached, in order; then the counts and the finishing line.
    void Report(const CJobMessages& msg, bool stopped) const;

private:
    void SetFate(size_t source, EFate fate);

    std::vector<CLedgerEntry> m_entries;
    std::atomic<int> m_convertedNow{0};
};

}  // namespace mediaeng::job
