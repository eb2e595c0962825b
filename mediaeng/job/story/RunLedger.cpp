/*
 * Records what became of each source of the run and which outputs were kept of it, then reports
 * from that record at the run's end. The constructor lays out the listed sources in order,
 * followed by the left-out ones. Saved, Converted, Failed and Stopped change an entry's fate
 * through SetFate, which keeps an atomic count of converted sources in step for readers on other
 * threads. Report, called last, names each stopped or unstarted source after a stop, then sends
 * the counts.
 */
#include "mediaeng/job/story/RunLedger.h"
#include <algorithm>

namespace mediaeng::job {

CRunLedger::CRunLedger(const CJobSettings& settings)
{
    for (const CJobSource& s : settings.sources) {
        CLedgerEntry e;
        e.source = s.path;
        m_entries.push_back(std::move(e));
    }
    // The program may give the count alone.
    const size_t leftOut = std::max(size_t(std::max(settings.leftOut, 0)), settings.leftOutFiles.size());
    for (size_t i = 0; i < leftOut; ++i) {
        CLedgerEntry e;
        if (i < settings.leftOutFiles.size()) e.source = settings.leftOutFiles[i];
        e.fate = EFate::kLeftOut;
        m_entries.push_back(std::move(e));
    }
}

void CRunLedger::Kept(size_t source, const std::wstring& output)
{
    if (source < m_entries.size()) m_entries[source].written.push_back(output);
}

void CRunLedger::SetFate(size_t source, EFate fate)
{
    // No bounds check here: each caller checks source first. Only a change into or out of
    // kConverted moves the running count, so setting the same fate twice leaves it unchanged.
    EFate& now = m_entries[source].fate;
    if (now != EFate::kConverted && fate == EFate::kConverted) ++m_convertedNow;
    if (now == EFate::kConverted && fate != EFate::kConverted) --m_convertedNow;
    now = fate;
}

void CRunLedger::Converted(size_t source, bool shortened)
{
    if (source >= m_entries.size()) return;
    SetFate(source, EFate::kConverted);
    m_entries[source].shortened = shortened;
}

void CRunLedger::Saved(const std::vector<size_t>& sources, const std::wstring& output, const CJobMessages& msg,
                       bool shortened)
{
    Saved(sources, output, SaidBy(msg), shortened);
}

CRunLedger::SaidLine CRunLedger::SaidBy(const CJobMessages& msg)
{
    // The function holds msg by reference, so msg must outlive it.
    return [&msg](const std::wstring& source, const std::wstring& file, bool joined) {
        if (joined)
            msg.FileJoined(source, file);
        else
            msg.FileSaved(source, file);
    };
}

void CRunLedger::Saved(const std::vector<size_t>& sources, const std::wstring& output, const SaidLine& say,
                       bool shortened)
{
    if (sources.empty() || sources.front() >= m_entries.size()) return;
    say(m_entries[sources.front()].source, output, false);
    // Only the first source's entry keeps the output; the joined ones are marked converted but
    // keep nothing.
    Kept(sources.front(), output);
    for (size_t i : sources) {
        Converted(i, shortened);
        if (i != sources.front() && i < m_entries.size()) say(m_entries[i].source, output, true);
    }
}

void CRunLedger::Failed(size_t source)
{
    if (source < m_entries.size()) SetFate(source, EFate::kFailed);
}

std::vector<std::wstring> CRunLedger::KeptOf(size_t source) const
{
    return source < m_entries.size() ? m_entries[source].written : std::vector<std::wstring>{};
}

void CRunLedger::Stopped(size_t source)
{
    if (source < m_entries.size()) SetFate(source, EFate::kStopped);
}

int CRunLedger::ConvertedCount() const
{
    return int(std::count_if(m_entries.begin(), m_entries.end(),
                             [](const CLedgerEntry& e) { return e.fate == EFate::kConverted; }));
}

int CRunLedger::ShortenedCount() const
{
    return int(std::count_if(m_entries.begin(), m_entries.end(), [](const CLedgerEntry& e) {
        return e.fate == EFate::kConverted && e.shortened;
    }));
}

void CRunLedger::Report(const CJobMessages& msg, bool stopped) const
{
    // Converted, failed and left-out entries get no line of their own here.
    if (stopped)
        for (const CLedgerEntry& e : m_entries) {
            if (e.fate == EFate::kStopped) msg.FileStopped(e.source, e.written);
            if (e.fate == EFate::kNotStarted) msg.FileNotStarted(e.source);
        }
    if (stopped)
        msg.Aborted(ConvertedCount(), Total(), ShortenedCount());
    else
        msg.Finished(ConvertedCount(), Total(), ShortenedCount());
}

}  // namespace mediaeng::job
