/*
 * Renames the finished temporary file to its final name, either replacing an existing file or,
 * with overwrite off, trying numbered names until one is free.
 */
#include "mediaeng/job/transcode/OutputPlace.h"
#include "mediaeng/job/settings/OutputNamer.h"
#include "platform/RenameNoReplace.h"
#include "platform/TextConv.h"
#include <cerrno>
#include <cstdio>

namespace mediaeng::job {
namespace fs = std::filesystem;

namespace {

// Builds stem, underscore, suffix and extension beside path: a suffix of 03 turns clip.mp4 into
// clip_03.mp4. A format that FormatNumber rejects falls back to %02d.
fs::path Numbered(const fs::path& path, const std::wstring& format, long long n)
{
    std::wstring suffix;
    if (!COutputNamer::FormatNumber(format, n, suffix)) COutputNamer::FormatNumber(L"%02d", n, suffix);
    const std::wstring stem = Utf8ToWide(path.stem().string());
    return path.parent_path() / WideToUtf8(stem + L"_" + suffix + Utf8ToWide(path.extension().string()));
}

}  // namespace

int PlaceOutput(const fs::path& temp, fs::path& finalPath, const CNamingSettings& naming)
{
    if (naming.overwrite) return std::rename(temp.c_str(), finalPath.c_str()) == 0 ? 0 : errno;
    int err = RenameNoReplace(temp, finalPath);
    // Only EEXIST moves on to the next number; any other error, or a million tries, ends the loop
    // and returns that error.
    for (long long n = 1; err == EEXIST && n < 1000000; ++n) {
        const fs::path next = Numbered(finalPath, naming.duplicateFormat, n);
        err = RenameNoReplace(temp, next);
        if (err == 0) finalPath = next;
    }
    return err;
}

}  // namespace mediaeng::job
