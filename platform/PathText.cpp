/*
 * Converts between wide text and filesystem paths through the native byte string of the path, or
 * of its filename, stem or extension, and TextConv's UTF-8 functions, so no step uses the locale.
 */
#include "platform/PathText.h"
#include "platform/TextConv.h"

namespace fs = std::filesystem;

fs::path PathFromWide(std::wstring_view text)
{
    return fs::path(WideToUtf8(text));
}

std::wstring WideFromPath(const fs::path& path)
{
    return Utf8ToWide(path.native());
}

std::wstring WideFileName(const fs::path& path)
{
    return Utf8ToWide(path.filename().native());
}

std::wstring WideStem(const fs::path& path)
{
    return Utf8ToWide(path.stem().native());
}

std::wstring WideExtension(const fs::path& path)
{
    return Utf8ToWide(path.extension().native());
}
