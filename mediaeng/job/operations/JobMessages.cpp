/*
 * Builds the job's user-facing messages and passes them to an optional handler. Text messages look
 * up a resource string by id, fall back to the English text given inline, and fill it with
 * arguments. Source paths, reasons and file names are escaped before they go into the text.
 * Progress, run counts and batch start go out as numeric notifications instead of text. Every call
 * is dropped when no handler is set.
 */
#include "mediaeng/job/operations/JobMessages.h"
#include "mediaeng/core/EngineText.h"
#include "mediaeng/dvd/DvdDisc.h"
#include "platform/LogLinkText.h"
#include "platform/TextConv.h"
#include "platform/ResourceLibrary.h"
#include <algorithm>
#include <vector>
#include <filesystem>

namespace mediaeng::job {

using mediaeng::TextArg;

namespace {
// The resource text is chosen first, with the inline fallback, and only then filled with the
// arguments.
std::wstring Format(unsigned id, const wchar_t* fallback, const std::vector<CMsgArg>& args)
{
    return FormatMessageSafe(JobText(id, fallback), args);
}

std::wstring FileNameOf(const std::wstring& path)
{
    const size_t slash = path.find_last_of(L"/\\");
    // Keeps what follows the last slash or backslash, so "C:\v\a.mp4" gives "a.mp4". A path with
    // no separator is kept whole, and one ending in a separator gives an empty name.
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

// A disc's title as the lists name it ("/m/disc.iso#2"), not by the path the
// engine opens it with; any other source as it stands.
std::wstring ShownSource(const std::wstring& source)
{
    std::string disc;
    int title = 0;
    // Any source that does not parse as a DVD title path is returned unchanged.
    if (!ParseDvdTitlePath(WideToUtf8(source), &disc, &title)) return source;
    return Utf8ToWide(disc) + L"#" + std::to_wstring(title);
}
}  // namespace

std::wstring JobText(unsigned id, const wchar_t* fallback)
{
    std::wstring text = LoadResString(id);
    // An empty resource string counts as missing, so the inline text is used.
    return text.empty() ? fallback : text;
}

void CJobMessages::Text(const std::wstring& text, DWORD flags) const
{
    // With no handler set, the message is discarded.
    if (m_handler) m_handler->OnTextMessage(text.c_str(), flags);
}

void CJobMessages::FileStart(const std::wstring& source) const
{
    Text(Format(7101, L"Converting %ls", {TextArg(EscapeLogText(ShownSource(source)))}), MSGF_START);
}

void CJobMessages::FileSaved(const std::wstring& output) const
{
    const std::wstring name = FileNameOf(output);
    // File names are any text: escaped, so none can end the link or forge one.
    Text(Format(7102, L"Saved #*link*#%ls#*#%ls#*#0", {TextArg(EscapeLogLinkField(name)), TextArg(EscapeLogLinkField(output))}),
         MSGF_ENGINE_TEXT);
    // The raw output path follows as its own message, unformatted and flagged as a finished file.
    Text(output, MSGF_FILE_DONE);
}

void CJobMessages::FileError(const std::wstring& source, const std::wstring& reason) const
{
    Text(Format(7103, L"Cannot convert %ls: %ls", {TextArg(EscapeLogText(ShownSource(source))), TextArg(EscapeLogText(reason))}), MSGF_ERROR);
}

void CJobMessages::FileWarning(const std::wstring& source, const std::wstring& text) const
{
    Text(Format(7104, L"%ls: %ls", {TextArg(EscapeLogText(FileNameOf(ShownSource(source)))), TextArg(EscapeLogText(text))}), MSGF_WARNING);
}

void CJobMessages::BatchStart() const
{
    if (m_handler) m_handler->OnNotifyMessage(MSGE_NEW_JOB, 0, kProgressRange);
}

void CJobMessages::Progress(double share) const
{
    const double s = std::clamp(share, 0.0, 1.0);
    // Out-of-range shares are clamped first: -0.2 is sent as 0 and 1.3 as the full scale. The
    // scaled value is truncated by the DWORD cast.
    if (m_handler) m_handler->OnNotifyMessage(MSGE_FILE_POS, DWORD(s * kProgressScale), kProgressScale);
}

void CJobMessages::Counts(int converted, int total, int shortened) const
{
    if (m_handler) {
        // Negative counts are sent as 0, because casting them straight to DWORD would wrap to huge
        // values.
        m_handler->OnNotifyMessage(MSGE_RUN_COUNTS, DWORD(std::max(converted, 0)), DWORD(std::max(total, 0)));
        m_handler->OnNotifyMessage(MSGE_RUN_SHORTENED, DWORD(std::max(shortened, 0)), 0);
    }
}

void CJobMessages::Finished(int converted, int total, int shortened) const
{
    // The counts go out before the closing text, both here and in Aborted.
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
