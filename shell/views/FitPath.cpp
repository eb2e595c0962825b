#include "shell/views/FitPath.h"

namespace {

constexpr wchar_t kEllipsis = L'\u2026';

bool IsSeparator(wchar_t c)
{
    return c == L'/' || c == L'\\';
}

// Where the name starts: after the last separator that has a name after it,
// so a folder written with a trailing slash keeps its own name.
size_t NameStart(const std::wstring& path)
{
    size_t end = path.size();
    while (end > 0 && IsSeparator(path[end - 1]))
        --end;
    while (end > 0 && !IsSeparator(path[end - 1]))
        --end;
    return end;
}

// The folder with only keep of its characters left, half from each end.
std::wstring Shortened(const std::wstring& folder, size_t keep, const std::wstring& name)
{
    const size_t head = keep / 2;
    const size_t tail = keep - head;
    return folder.substr(0, head) + kEllipsis + folder.substr(folder.size() - tail) + name;
}

}  // namespace

std::wstring FitPathToWidth(const std::wstring& path, int width, const TextMeasure& measure)
{
    if (measure(path) <= width)
        return path;
    const size_t start = NameStart(path);
    if (start == 0)
        return path;
    // The folder keeps its last separator, which stays in front of the name.
    const std::wstring folder = path.substr(0, start - 1);
    const std::wstring name = path.substr(start - 1);
    // The most characters of the folder that still fit (the text grows with them).
    size_t lo = 0;
    size_t hi = folder.size();
    while (lo < hi) {
        const size_t mid = (lo + hi + 1) / 2;
        if (measure(Shortened(folder, mid, name)) <= width)
            lo = mid;
        else
            hi = mid - 1;
    }
    return Shortened(folder, lo, name);
}
