/*
 * Collects the files, or the folders, in a folder that match a semicolon-separated mask, sorts
 * them and hands them out one by one. Init walks the tree with an explicit stack, never enters
 * symlinked directories and skips one excluded path. It keeps sort keys in m_results and full
 * paths in m_paths at the same index. GetNext advances m_next through both and sets m_current.
 * Calling Init again resets the position.
 */
#include "engine/FolderFilesManager.h"
#include "platform/PathText.h"
#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Uses towlower, so which letters fold together depends on the current locale.
wchar_t Fold(wchar_t c) { return static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c))); }

// '*' any run, '?' one character; iterative with one backtrack point.
bool MatchOne(const std::wstring& name, const std::wstring& pattern)
{
    // starP and starN record the last '*' seen and the name position it began at. On a mismatch
    // the star takes one more character: "ab.txt" against "*.txt" retries '.' at n=1, then at n=2,
    // where it matches.
    size_t n = 0, p = 0, starP = std::wstring::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == L'?' || Fold(pattern[p]) == Fold(name[n]))) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == L'*') {
            starP = p++;
            starN = n;
        } else if (starP != std::wstring::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == L'*') ++p;
    return p == pattern.size();
}

bool IsRealDirectory(const fs::directory_entry& e)
{
    std::error_code ec;
    return !e.is_symlink(ec) && e.is_directory(ec);
}

}  // namespace

bool CFolderFilesManager::MatchMask(const std::wstring& name, const std::wstring& mask)
{
    // any stays false for an empty or all-blank mask, which then matches every name.
    bool any = false;
    size_t start = 0;
    // The <= lets a trailing ';' give one last empty part, which is ignored.
    while (start <= mask.size()) {
        size_t end = mask.find(L';', start);
        if (end == std::wstring::npos) end = mask.size();
        std::wstring part = mask.substr(start, end - start);
        // An all-space part becomes empty here, because find_first_not_of gives npos.
        part.erase(0, part.find_first_not_of(L' '));
        part.erase(part.find_last_not_of(L' ') + 1);
        if (!part.empty()) {
            any = true;
            // "*.*" names every file, also those without a dot.
            if (part == L"*.*" || MatchOne(name, part)) return true;
        }
        start = end + 1;
    }
    return !any;
}

bool CFolderFilesManager::Init(const wchar_t* folder, const wchar_t* mask, const wchar_t* exclude, bool recursive,
                               bool folders)
{
    // The results are cleared before the folder is checked, so a failed Init leaves nothing to
    // hand out.
    m_results.clear();
    m_paths.clear();
    m_next = 0;
    m_current.clear();
    if (!folder || !*folder) return false;
    const std::wstring maskText = mask ? mask : L"";
    // The excluded path is compared by its lexically normal text only.
    const fs::path excluded = exclude && *exclude ? PathFromWide(exclude).lexically_normal() : fs::path();

    std::vector<std::pair<std::wstring, fs::path>> found;  // (sort key, path)
    std::vector<fs::path> pending{PathFromWide(folder)};
    bool readable = false;
    while (!pending.empty()) {
        fs::path dir = pending.back();
        pending.pop_back();
        std::error_code ec;
        // A directory that cannot be opened is skipped. Init returns false only when no directory
        // could be listed, the root included.
        fs::directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec);
        if (ec) continue;
        readable = true;
        for (; it != fs::directory_iterator(); it.increment(ec)) {
            // An error while advancing ends this directory's listing, and the entries found so far
            // are kept.
            if (ec) break;
            const fs::directory_entry& e = *it;
            if (!excluded.empty() && e.path().lexically_normal() == excluded) continue;
            const bool isDir = IsRealDirectory(e);
            // In folders mode only the top level is listed, whatever recursive says.
            if (isDir && recursive && !folders) pending.push_back(e.path());
            std::error_code fec;
            // The mask is tested on the file name. The key is the full path for files, but only
            // the name for folders.
            if (folders ? isDir : (!isDir && e.is_regular_file(fec) && MatchMask(WideFileName(e.path()), maskText)))
                found.emplace_back(WideFromPath(folders ? e.path().filename() : e.path()), e.path());
        }
    }
    // Keys "b", "A", "a" sort as "A", "a", "b": the first two tie case-blind, then exact order
    // puts 'A' first.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        // Case-blind first, then exact, so the order is stable and total.
        const std::wstring& x = a.first;
        const std::wstring& y = b.first;
        size_t n = std::min(x.size(), y.size());
        for (size_t i = 0; i < n; ++i)
            if (Fold(x[i]) != Fold(y[i])) return Fold(x[i]) < Fold(y[i]);
        // When one key is a case-blind prefix of the other, the shorter key comes first.
        if (x.size() != y.size()) return x.size() < y.size();
        return x < y;
    });
    for (auto& [key, path] : found) {
        m_results.push_back(key);
        m_paths.push_back(WideFromPath(path));
    }
    return readable;
}

bool CFolderFilesManager::GetNext(wchar_t* buffer, size_t size)
{
    while (m_next < m_results.size()) {
        const size_t i = m_next++;
        const std::wstring& text = m_results[i];
        // Entries that do not fit, with room for the terminator, are skipped, not truncated. With
        // a null buffer every entry is taken and only m_current changes.
        if (buffer && text.size() >= size) continue;
        if (buffer) std::wcscpy(buffer, text.c_str());
        // m_current always gets the full path, even when the buffer got only a folder's name.
        m_current = m_paths[i];
        return true;
    }
    return false;
}
