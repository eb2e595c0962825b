#include "mediaeng/job/story/JobMessages.h"
#include "mediaeng/core/EngineText.h"
#include "mediaeng/job/source/JobInput.h"
#include "platform/DiscTitleName.h"
#include "platform/LogLinkText.h"
#include "platform/PathText.h"
#include "platform/TextConv.h"
#include "platform/ResourceLibrary.h"
#include <algorithm>
#include <vector>
#include <filesystem>

namespace mediaeng::job {

using mediaeng::TextArg;

namespace {
std::wstring Format(unsigned id, const wchar_t* fallback, const std::vector<CMsgArg>& args)
{
    return FormatMessageSafe(JobText(id, fallback), args);
}

std::wstring FileNameOf(const std::wstring& path)
{
    const size_t slash = path.find_last_of(L"/\\");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

enum class EShown { kPath, kName };

// A source as a log line shows it, whole or its name alone, escaped for the
// line: a disc's title as the lists name it ("/m/disc.iso#2"), not by the
// path the engine opens it with; any other source as it stands, stray bytes
// of its name kept.
std::wstring ShownSource(const std::wstring& source, EShown how = EShown::kPath)
{
    const std::wstring shown = ShownDiscTitleName(source);
    return EscapeLogText(how == EShown::kPath ? shown : FileNameOf(shown));
}

// Letters, digits and "_" of any script make up a word of a name, whatever
// the locale: "clip" in "clip_01" is not the whole word.
bool IsNameChar(wchar_t c)
{
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'_' || c >= 0x80;
}

std::wstring MadeFrom(const std::wstring& source)
{
    return WideStem(NamingPathOf(PathFromWide(source)));
}

// Whether the output's name shows the name it was made from ("movie_title3"
// in "movie_title3.avi", "clip" in "2026-12-12 clip.mp4"), as a whole word.
bool NameShowsSource(const std::wstring& output, const std::wstring& source)
{
    const std::wstring made = MadeFrom(source);
    const std::wstring name = WideStem(PathFromWide(output));
    if (made.empty()) return true;
    for (size_t at = name.find(made); at != std::wstring::npos; at = name.find(made, at + 1)) {
        const size_t end = at + made.size();
        if ((at == 0 || !IsNameChar(name[at - 1])) && (end == name.size() || !IsNameChar(name[end]))) return true;
    }
    return false;
}
}  // namespace

std::wstring JobText(unsigned id, const wchar_t* fallback)
{
    std::wstring text = LoadResString(id);
    return text.empty() ? fallback : text;
}

void CJobMessages::SetConvertedCount(std::function<int()> convertedSoFar, int total)
{
    m_convertedSoFar = std::move(convertedSoFar);
    m_total = total;
    m_told = 0;
}

void CJobMessages::TellConverted() const
{
    if (!m_convertedSoFar || !m_handler) return;
    const int now = m_convertedSoFar();
    if (now == m_told) return;
    m_told = now;
    m_handler->OnNotifyMessage(MSGE_FILES_CONVERTED, DWORD(std::max(now, 0)), DWORD(std::max(m_total, 0)));
}

void CJobMessages::Text(const std::wstring& text, DWORD flags) const
{
    TellConverted();
    if (m_handler) m_handler->OnTextMessage(text.c_str(), flags);
}

void CJobMessages::FileStart(const std::wstring& source) const
{
    Text(Format(7101, L"Converting %ls", {TextArg(ShownSource(source))}), MSGF_START);
}

void CJobMessages::FileSaved(const std::wstring& source, const std::wstring& output) const
{
    const std::wstring name = FileNameOf(output);
    // File names are any text: escaped, so none can end the link or forge one.
    // The link ends the line, so the source goes before it.
    const CMsgArg nameArg = TextArg(EscapeLogLinkField(name)), outputArg = TextArg(EscapeLogLinkField(output));
    const bool shared = m_sharedStems.count(MadeFrom(source)) != 0;
    if (!shared && NameShowsSource(output, source))
        Text(Format(7102, L"Saved #*link*#%ls#*#%ls#*#0", {nameArg, outputArg}), MSGF_ENGINE_TEXT);
    else
        // Sources of one name are told apart by their whole path.
        Text(Format(7107, L"Saved (from %ls) #*link*#%ls#*#%ls#*#0",
                    {TextArg(ShownSource(source, shared ? EShown::kPath : EShown::kName)),
                     nameArg, outputArg}),
             MSGF_ENGINE_TEXT);
    Text(output, MSGF_FILE_DONE);
}

void CJobMessages::SetRunSources(const std::vector<std::wstring>& sources)
{
    std::set<std::wstring> seen;
    m_sharedStems.clear();
    for (const std::wstring& source : sources)
        if (!seen.insert(MadeFrom(source)).second) m_sharedStems.insert(MadeFrom(source));
}

void CJobMessages::FileStopped(const std::wstring& source, const std::vector<std::wstring>& kept) const
{
    const CMsgArg sourceArg = TextArg(ShownSource(source));
    if (kept.empty()) {
        Text(Format(7108, L"%ls: stopped while converting; nothing of it was kept.", {sourceArg}),
             MSGF_WARNING | MSGF_STOP_REPORT);
        return;
    }
    std::wstring names;
    for (const std::wstring& file : kept) names += (names.empty() ? L"" : L", ") + FileNameOf(file);
    Text(Format(7110, L"%ls: stopped while converting; kept %ls.", {sourceArg, TextArg(EscapeLogText(names))}),
         MSGF_WARNING | MSGF_STOP_REPORT);
}

void CJobMessages::FileJoined(const std::wstring& source, const std::wstring& output) const
{
    Text(Format(7111, L"%ls: joined into %ls.",
                {TextArg(ShownSource(source)), TextArg(EscapeLogText(FileNameOf(output)))}),
         MSGF_ENGINE_TEXT);
}

void CJobMessages::FileNotStarted(const std::wstring& source) const
{
    Text(Format(7109, L"%ls: not started.", {TextArg(ShownSource(source))}),
         MSGF_WARNING | MSGF_STOP_REPORT);
}

void CJobMessages::FileError(const std::wstring& source, const std::wstring& reason) const
{
    Text(Format(7103, L"Cannot convert %ls: %ls", {TextArg(ShownSource(source)), TextArg(EscapeLogText(reason))}), MSGF_ERROR);
}

void CJobMessages::FileWarning(const std::wstring& source, const std::wstring& text) const
{
    Text(Format(7104, L"%ls: %ls", {TextArg(ShownSource(source, EShown::kName)), TextArg(EscapeLogText(text))}), MSGF_WARNING);
}

void CJobMessages::BatchStart() const
{
    if (m_handler) m_handler->OnNotifyMessage(MSGE_NEW_JOB, 0, kProgressRange);
}

void CJobMessages::Progress(double share) const
{
    const double s = std::clamp(share, 0.0, 1.0);
    if (m_handler) m_handler->OnNotifyMessage(MSGE_FILE_POS, DWORD(s * kProgressScale), kProgressScale);
}

void CJobMessages::Counts(int converted, int total, int shortened) const
{
    TellConverted();
    if (m_handler) {
        m_handler->OnNotifyMessage(MSGE_RUN_COUNTS, DWORD(std::max(converted, 0)), DWORD(std::max(total, 0)));
        m_handler->OnNotifyMessage(MSGE_RUN_SHORTENED, DWORD(std::max(shortened, 0)), 0);
    }
}

void CJobMessages::Finished(int converted, int total, int shortened) const
{
    Counts(converted, total, shortened);
    Text(Format(7105, L"Conversion finished: %d of %d files converted.", {TextArg(converted), TextArg(total)}), MSGF_FINISHED);
}

void CJobMessages::Aborted(int converted, int total, int shortened) const
{
    Counts(converted, total, shortened);
    Text(Format(7106, L"Conversion stopped: %d of %d files converted.", {TextArg(converted), TextArg(total)}),
         MSGF_ABORTED);
}

}  // namespace mediaeng::job
