/*
 * Builds row texts: trailing separators trimmed for the clipboard, the same text lower-cased for
 * duplicate checks, and for display the name plus an error suffix set off by an em dash.
 */
#include "shell/views/SourceRowText.h"
#include <cwctype>

std::wstring ClipboardRowText(const std::wstring& text)
{
    std::wstring out = text;
    // Every trailing separator goes, e.g. "/mnt/dvd//" becomes "/mnt/dvd", and "/" becomes empty.
    while (!out.empty() && (out.back() == L'\\' || out.back() == L'/'))
        out.pop_back();
    return out;
}

std::wstring NormalisedRowText(const std::wstring& text)
{
    std::wstring out = ClipboardRowText(text);
    for (wchar_t& c : out)
        c = static_cast<wchar_t>(std::towlower(c));
    return out;
}

namespace {
std::wstring ErrorSuffix(const std::wstring& error)
{
    return error.empty() ? std::wstring() : L"  \u2014  " + error;
}
}  // namespace

std::wstring SourceRowFullText(const std::wstring& name, const std::wstring& error)
{
    return name + ErrorSuffix(error);
}

std::wstring SourceRowLabel(const std::wstring& name, const std::wstring& error, int width,
                            const TextMeasure& measure)
{
    const std::wstring suffix = ErrorSuffix(error);
    // The suffix is measured first and kept whole; only the name is fitted into what is left of
    // the width.
    const int room = suffix.empty() ? width : width - measure(suffix);
    return FitPathToWidth(name, room, measure) + suffix;
}
