/*
 * Tracks a chosen folder, a sub-path below it browsed by name, a file mask and a recursion switch.
 * ScanFolder lists the current directory's files in m_listed and, when recursive, its sub-folders
 * in m_subFolders. ScanFolder remembers the settings of its last run and does nothing while they
 * are unchanged and m_dirty is 0. Exclusions are full paths held in m_excluded, and sub-folders
 * are excluded under their path with a trailing separator.
 */
#include "model/source/InputFolder.h"
#include "platform/PathText.h"
#include "engine/FolderFilesManager.h"
#include "model/source/SourceStrings.h"
#include <filesystem>

namespace {
constexpr size_t kWalkBufferUnits = 4096;

// Joins without doubling a separator the left part already ends with.
std::wstring JoinPath(const std::wstring& left, const std::wstring& right)
{
    // An empty left part gives the right part unchanged, with no leading separator.
    if (left.empty()) return right;
    if (left.back() == CInputFolder::kSeparator) return left + right;
    return left + CInputFolder::kSeparator + right;
}

bool IsDirectory(const std::wstring& path)
{
    std::error_code ec;
    // The error_code overload does not throw: a missing or unreadable path counts as not a
    // directory.
    return !path.empty() && std::filesystem::is_directory(PathFromWide(path), ec);
}
}

CInputFolder::~CInputFolder() = default;

HRESULT CInputFolder::RegisterParams(CConfigMng* node)
{
    CConfigMng::AddParam(node, L"folder", 2, &m_folder, 0);
    CConfigMng::AddParam(node, L"recursive", 0, &m_recursive, 0);
    CConfigMng::AddParam(node, L"keep_heirarchy", 0, &m_keepHierarchy, 0);
    CConfigMng::AddParam(node, L"file_mask", 2, &m_fileMask, 0);
    return S_OK;
}

void CInputFolder::SetFolder(const std::wstring& path)
{
    m_folder = path;
    // A new folder returns browsing to its root and empties the exclusions. A path that is not a
    // directory is still stored, and an error message is sent.
    ChangeFolder(nullptr, L"");
    m_excluded.RemoveFiles(-1);
    if (!IsDirectory(path)) SendMsgError(SourceText::IDS_FOLDER_MISSING, path.c_str());
}

HRESULT CInputFolder::ChangeFolder(std::wstring* outName, const std::wstring& name)
{
    // Going to the parent drops the last part of m_subPath and reports it through outName. For
    // example, "a" then separator then "b" gives outName "b" and leaves "a". "a" alone gives "a"
    // and leaves the root. At the root, outName is empty and nothing changes.
    if (name == kParentName) {
        size_t cut = m_subPath.rfind(kSeparator);
        std::wstring last = cut == std::wstring::npos ? m_subPath : m_subPath.substr(cut + 1);
        if (outName) *outName = last;
        m_subPath = cut == std::wstring::npos ? std::wstring() : m_subPath.substr(0, cut);
    } else if (name.empty()) {
        m_subPath.clear();
    } else {
        // Any other name goes one level down.
        m_subPath = m_subPath.empty() ? name : m_subPath + kSeparator + name;
    }
    return S_OK;
}

void CInputFolder::SetFileMask(const std::wstring& mask)
{
    m_fileMask = mask;
}

std::wstring CInputFolder::CurrentDir() const
{
    return m_subPath.empty() ? m_folder : JoinPath(m_folder, m_subPath);
}

std::wstring CInputFolder::SubFolderPath(const std::wstring& name) const
{
    // The trailing separator makes this the form under which sub-folders are stored and excluded.
    return JoinPath(CurrentDir(), name) + kSeparator;
}

HRESULT CInputFolder::ScanFolder()
{
    // The scan runs again only when folder, mask, recursion or sub-path differ from the last run,
    // or when m_dirty is set.
    if (m_folder == m_lastFolder && m_fileMask == m_lastMask && m_recursive == m_lastRecursive
        && m_subPath == m_lastSubPath && m_dirty == 0)
        return S_OK;
    m_dirty = 0;
    // The lists are emptied before the walk, so a folder that is not a directory leaves both
    // empty.
    m_listed.RemoveFiles(-1);
    m_subFolders.clear();

    if (IsDirectory(m_folder)) {
        const std::wstring dir = CurrentDir();
        // Room for any path this system allows, so no result is skipped.
        std::vector<wchar_t> buffer(kWalkBufferUnits);
        // The first walk, whose results become sub-folder records, runs only when m_recursive is
        // set.
        if (m_recursive) {
            CFolderFilesManager folders;
            folders.Init(dir.c_str(), m_fileMask.c_str(), nullptr, false, true);
            while (folders.GetNext(buffer.data(), buffer.size())) {
                auto record = std::make_unique<SubFolder>();
                record->name = buffer.data();
                record->path = SubFolderPath(record->name);
                m_subFolders.push_back(std::move(record));
            }
        }
        CFolderFilesManager files;
        // Every name the second walk yields is added to m_listed.
        files.Init(dir.c_str(), m_fileMask.c_str(), nullptr, false, false);
        while (files.GetNext(buffer.data(), buffer.size())) m_listed.AddFile(buffer.data());
    }
    // The settings are stored even when the folder was missing, so scanning again does nothing
    // until a setting changes or m_dirty is set.
    m_lastMask = m_fileMask;
    m_lastFolder = m_folder;
    m_lastRecursive = m_recursive;
    m_lastSubPath = m_subPath;
    return S_OK;
}

int CInputFolder::IsNotSelected(const std::wstring& path)
{
    return ContainsFileName(m_excluded, path) ? 0 : 1;
}

void CInputFolder::Exclude(const std::wstring& path)
{
    // Excluding twice must not need two inclusions to undo.
    if (IsNotSelected(path)) m_excluded.AddFile(path);
}

void CInputFolder::SelectFile(const std::wstring& path)
{
    // SelectFile adds the path to m_excluded, and UnselectFile removes it.
    Exclude(path);
}

void CInputFolder::UnselectFile(const std::wstring& path)
{
    m_excluded.RemoveByPath(path);
}

void CInputFolder::SelectSubFolder(const std::wstring& name)
{
    // Sub-folder names become paths under the current directory with a trailing separator,
    // matching SubFolder::path.
    Exclude(SubFolderPath(name));
}

void CInputFolder::UnselectSubFolder(const std::wstring& name)
{
    m_excluded.RemoveByPath(SubFolderPath(name));
}
