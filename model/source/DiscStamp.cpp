/*
 * Builds a CDiscStamp by listing each file's name, size and last-write time in nanoseconds, then
 * sorting by name so the listing order never affects equality. An IFO or BUP file stands for its
 * folder; a folder contributes its own regular files and those of its VIDEO_TS subfolder.
 */
#include "model/source/DiscStamp.h"
#include "platform/PathText.h"
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

void AddFile(CDiscStamp& stamp, const fs::path& file)
{
    std::error_code ec;
    CDiscStamp::Entry e;
    e.name = file.string();
    e.size = fs::file_size(file, ec);
    // A file whose size or time cannot be read is left out rather than stamped with zeros.
    if (ec) return;
    const fs::file_time_type when = fs::last_write_time(file, ec);
    if (ec) return;
    e.modified = std::chrono::duration_cast<std::chrono::nanoseconds>(when.time_since_epoch()).count();
    stamp.entries.push_back(std::move(e));
}

// The regular files of a folder, not its subfolders.
void AddFolder(CDiscStamp& stamp, const fs::path& folder)
{
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec)) AddFile(stamp, it->path());
}

bool IsTableFile(const fs::path& file)
{
    std::string ext = file.extension().string();
    for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return ext == ".IFO" || ext == ".BUP";
}

}  // namespace

CDiscStamp CDiscStamp::Of(const std::wstring& discPath)
{
    CDiscStamp stamp;
    if (discPath.empty()) return stamp;
    fs::path path = PathFromWide(discPath);
    std::error_code ec;
    // Errors are ignored; a path that cannot be checked counts as not a file.
    if (fs::is_regular_file(path, ec) && IsTableFile(path)) path = path.parent_path();
    if (fs::is_regular_file(path, ec)) {
        AddFile(stamp, path);
    } else if (fs::is_directory(path, ec)) {
        AddFolder(stamp, path);
        // On a filesystem that ignores case, both spellings match, so the files are listed twice;
        // this repeats the same way every time.
        for (const char* sub : {"VIDEO_TS", "video_ts"})
            if (fs::is_directory(path / sub, ec)) AddFolder(stamp, path / sub);
    }
    std::sort(stamp.entries.begin(), stamp.entries.end(),
              [](const Entry& a, const Entry& b) { return a.name < b.name; });
    return stamp;
}
