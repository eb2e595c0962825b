#pragma once
// File-system names and the program's wide text. Names on this system are
// UTF-8 bytes; the conversions here never go through the locale, because
// libstdc++ turns a wide path into bytes (and back) with the classic "C"
// locale and throws on any letter beyond ASCII. Every wide <-> path step of
// the program goes through these functions.
#include <filesystem>
#include <string>
#include <string_view>

// The path whose bytes are the UTF-8 form of the text.
std::filesystem::path PathFromWide(std::wstring_view text);

// The text of a path's bytes read as UTF-8. A name that is not valid UTF-8
// (an old disk written in Latin-1) gives U+FFFD for each stray byte.
std::wstring WideFromPath(const std::filesystem::path& path);

// The same for the path's parts, which callers often want on their own.
std::wstring WideFileName(const std::filesystem::path& path);  // the last part
std::wstring WideStem(const std::filesystem::path& path);
std::wstring WideExtension(const std::filesystem::path& path);  // with its dot

// True when the bytes are valid UTF-8, so WideFromPath and PathFromWide
// give the same name back.
bool IsUtf8Name(std::string_view bytes);
bool IsUtf8Name(const std::filesystem::path& path);

// Says on the diagnostic stream that a name was left out because its bytes
// are not UTF-8; `where` names the operation ("folder scan").
void ReportNonUtf8Name(const std::filesystem::path& path, const char* where);
