#pragma once
// File-system names and the program's wide text. Names on this system are
// UTF-8 bytes; the conversions here never go through the locale, because
// libstdc++ turns a wide path into bytes (and back) with the classic "C"
// locale and throws on any letter beyond ASCII. Every wide <-> path step of
// the program goes through these functions.
#include <filesystem>
#include <string>
#include <string_view>

// The path whose bytes are the UTF-8 form of the text; an escaped byte (see
// TextConv.h) is that byte again.
std::filesystem::path PathFromWide(std::wstring_view text);

// The text of a path's bytes read as UTF-8. A name that is not valid UTF-8
// (an old disk written in Latin-1) keeps each stray byte escaped, so
// PathFromWide gives the same name back.
std::wstring WideFromPath(const std::filesystem::path& path);

// The same for the path's parts, which callers often want on their own.
std::wstring WideFileName(const std::filesystem::path& path);  // the last part
std::wstring WideStem(const std::filesystem::path& path);
std::wstring WideExtension(const std::filesystem::path& path);  // with its dot
