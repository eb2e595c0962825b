#pragma once
// Texts of the source lists' rows. The duplicate map compares a normalised
// form (trailing slashes and backslashes dropped, lower case); the clipboard
// gets the path with only the trailing separators dropped, because on this
// system a path's case is part of its name.
#include "shell/views/FitPath.h"
#include <string>

std::wstring NormalisedRowText(const std::wstring& text);
std::wstring ClipboardRowText(const std::wstring& text);

// A file row's whole text: the entry's name, then why it cannot be read.
std::wstring SourceRowFullText(const std::wstring& name, const std::wstring& error);
// The same in a column of width: the name fitted (FitPathToWidth) into what
// the reason leaves of the width.
std::wstring SourceRowLabel(const std::wstring& name, const std::wstring& error, int width,
                            const TextMeasure& measure);
