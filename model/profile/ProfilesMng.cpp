/*
 * Builds the flat list of profile entries for the project's output category: a "Custom" entry
 * first, then the shipped folder's files and groups merged with the user's own group folder and
 * sorted by name, each group header followed by its files. Reload picks the category from the
 * project and rescans only when the category or project changes or when forced. Selecting an entry
 * applies it and records its backslash-separated relative path on the active output. Saving and
 * deleting touch only files inside the user's group folder, and only for user-defined entries that
 * are listed.
 */
#include "model/profile/ProfilesMng.h"

#include "model/project/Project.h"
#include "model/util/FileDirTools.h"
#include "platform/TextConv.h"
#include <algorithm>
#include <cctype>
#include <climits>
#include <cwchar>
#include <cwctype>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Message ids for SendMsgError; the constructor registers each one as taking a single string
// argument.
enum : UINT {
    IDS_PROFILE_SAVE_FAILED = 5301,
    IDS_PROFILE_BAD_NAME = 5302,
    IDS_PROFILE_DELETE_FAILED = 5303,
};

// Every filesystem call in this file takes its path through this UTF-8 conversion.
fs::path GroupPath(const std::wstring& path)
{
    return fs::path(WideToUtf8(path));
}

std::wstring Join(const std::wstring& folder, const std::wstring& name)
{
    // No slash is added after an empty folder or one that already ends in '/': Join(L"a/", L"b")
    // gives "a/b", and Join(L"", L"b") gives "b".
    if (folder.empty() || folder.back() == L'/') return folder + name;
    return folder + L"/" + name;
}

bool EndsWithNoCase(const std::wstring& text, const std::wstring& suffix)
{
    // The length check comes first, so substr is never asked for a start past the end.
    return text.size() >= suffix.size() && EqualsNoCase(text.substr(text.size() - suffix.size()), suffix);
}

// A profile name names one file inside its group folder, nothing else.
bool IsValidProfileName(const std::wstring& name)
{
    // Any "..", even inside a plain name such as "a..b", is rejected, as is any forward or back
    // slash.
    return !name.empty() && name.find_first_of(L"/\\") == std::wstring::npos &&
           name.find(L"..") == std::wstring::npos;
}

struct FolderItem {
    std::wstring name;
    std::wstring path;  // the folder itself for a group, the holding folder for a file
    bool group = false;
    // Copied onto the entries of a group's files, so the user's group marks its profiles as
    // user-defined.
    DWORD userDefined = 0;
};

bool ByName(const FolderItem& a, const FolderItem& b)
{
    std::string x = WideToUtf8(a.name), y = WideToUtf8(b.name);
    auto lower = [](unsigned char c) { return static_cast<char>(std::tolower(c)); };
    std::transform(x.begin(), x.end(), x.begin(), lower);
    std::transform(y.begin(), y.end(), y.begin(), lower);
    // Case-folded bytes decide first and the exact wide names break ties, so "Abc" sorts before
    // "abc" and the order is total.
    return x != y ? x < y : a.name < b.name;
}

// The names in a folder, sorted; nothing when it cannot be listed.
std::vector<FolderItem> ListFolder(const std::wstring& folder)
{
    std::vector<FolderItem> items;
    std::error_code ec;
    // A folder that cannot be opened sets ec and yields an empty list; a failed increment ends the
    // listing but keeps the items read so far.
    fs::directory_iterator it(GroupPath(folder), ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        FolderItem item;
        item.name = Utf8ToWide(it->path().filename().string());
        // An entry whose type cannot be read counts as a file; the next increment clears ec, so
        // the listing goes on.
        item.group = it->is_directory(ec);
        // A group's path ends in '/', so a later Join adds no second slash.
        item.path = item.group ? Join(folder, item.name) + L"/" : folder;
        items.push_back(std::move(item));
    }
    std::sort(items.begin(), items.end(), ByName);
    return items;
}

// "user<n>" as the C library's "user%d" reads it; 0 when it does not.
long long UserNumber(const std::wstring& stem)
{
    // Examples: "user12" gives 12, "user -3" gives -3, "user" and "userx" give 0, and a huge
    // number is clamped to INT_MAX.
    if (stem.compare(0, 4, L"user") != 0) return 0;
    size_t i = 4;
    while (i < stem.size() && std::iswspace(stem[i])) ++i;
    bool negative = false;
    if (i < stem.size() && (stem[i] == L'+' || stem[i] == L'-')) negative = stem[i++] == L'-';
    if (i >= stem.size() || !std::iswdigit(stem[i])) return 0;
    long long n = 0;
    // The loop stops once n passes INT_MAX, so n stays near 2.2e10 at most and fits a long long.
    for (; i < stem.size() && std::iswdigit(stem[i]) && n <= INT_MAX; ++i) n = n * 10 + (stem[i] - L'0');
    return negative ? -n : std::min<long long>(n, INT_MAX);
}

}  // namespace

CProfilesMng::CProfilesMng()
    : m_shippedRoot(CFileDirTools::GetAppPath() + L"Profiles/"),
      m_userRoot(CFileDirTools::GetAppDataPath() + L"Profiles/")
{
    SetMessageArgs(IDS_PROFILE_SAVE_FAILED, "s");
    SetMessageArgs(IDS_PROFILE_BAD_NAME, "s");
    SetMessageArgs(IDS_PROFILE_DELETE_FAILED, "s");
}

CProfilesMng::~CProfilesMng() = default;

void CProfilesMng::SetFolders(const std::wstring& shippedRoot, const std::wstring& userRoot)
{
    // Entries already loaded are not rescanned here; Reload only picks up the new roots when the
    // category or project changes or force is set.
    m_shippedRoot = shippedRoot;
    m_userRoot = userRoot;
}

std::wstring CProfilesMng::CategoryName() const
{
    switch (m_category) {
    case kCategoryVideo: return L"Video";
    case kCategoryAudio: return L"Audio";
    case kCategoryImage: return L"Image";
    default: return {};  // the "Profiles" folder itself
    }
}

std::wstring CProfilesMng::ShippedCategoryFolder() const
{
    std::wstring name = CategoryName();
    // With root "/app/Profiles/" and the video category this gives "/app/Profiles/Video/"; with no
    // category it gives the root itself.
    return name.empty() ? m_shippedRoot : Join(m_shippedRoot, name) + L"/";
}

std::wstring CProfilesMng::UserGroupFolder() const
{
    std::wstring name = CategoryName();
    std::wstring category = name.empty() ? m_userRoot : Join(m_userRoot, name) + L"/";
    // For example "<userRoot>Video/<kUserGroup>/", always ending in '/'.
    return Join(category, kUserGroup) + L"/";
}

void CProfilesMng::Reload(CProject* project, int force)
{
    if (project) {
        // Video wins over image, and image over audio; with no output created, the previous
        // category stays.
        if (project->GetVideoOutput()->is_create)
            m_category = kCategoryVideo;
        else if (project->GetImageOutput()->is_create)
            m_category = kCategoryImage;
        else if (project->GetAudioOutput()->is_create)
            m_category = kCategoryAudio;
    }
    // Another project (a new or loaded document) always rebuilds: the entries
    // must never keep pointing at the project that was replaced.
    if (static_cast<int32_t>(m_category) == m_loadedCategory && !force && project == m_project) return;
    Clear();
    // Set before any AddEntry, because each entry is built with m_project.
    m_project = project;
    // Index 0 is always "Custom"; it has no folder, so nothing is loaded for it.
    AddEntry(L"Custom", L"", 0, 0, 0);
    ScanCategoryFolder();
    // Recorded only after the scan, so the next Reload can skip the same category.
    m_loadedCategory = static_cast<int32_t>(m_category);
}

void CProfilesMng::AddEntry(const std::wstring& name, const std::wstring& folder, DWORD userDefined,
                            DWORD groupHeader, DWORD inGroup)
{
    auto entry = std::make_unique<CProfileEntry>(name, m_project, userDefined, groupHeader, inGroup);
    // The name never carries the extension, so a name with a dot of its own
    // still reads its ".vlprofile" file.
    if (!folder.empty()) entry->Load(Join(folder, name + kExtension));
    // List order is the index that SelectProfile takes.
    m_entries.push_back(std::move(entry));
}

void CProfilesMng::OnProjectReplacing(CProject* oldProject, CProject*)
{
    // A replacement of some other project leaves the list alone.
    if (oldProject != m_project)
        return;
    Clear();
    m_project = nullptr;
    // -1 stands for no loaded category.
    m_loadedCategory = -1;
}

void CProfilesMng::Clear()
{
    m_entries.clear();
}

void CProfilesMng::ScanCategoryFolder()
{
    std::vector<FolderItem> items;
    // A group in the shipped folder named like the user's group is skipped.
    for (FolderItem& item : ListFolder(ShippedCategoryFolder())) {
        // The user's group lives in the user's folder, never beside the program.
        if (item.group && EqualsNoCase(item.name, kUserGroup)) continue;
        items.push_back(std::move(item));
    }
    std::error_code ec;
    // The user's group is added only when its folder exists, and with userDefined set to 1.
    if (fs::is_directory(GroupPath(UserGroupFolder()), ec)) items.push_back({kUserGroup, UserGroupFolder(), true, 1});
    // The sort is done again so that the user's group takes its place among the shipped items by
    // name.
    std::sort(items.begin(), items.end(), ByName);
    for (const FolderItem& item : items) {
        // Top-level files belong to no group and are never user-defined.
        if (item.group)
            ScanGroupFolder(item.name, item.path, item.userDefined);
        else
            AddProfileFile(item.name, item.path, 0, 0);
    }
}

void CProfilesMng::ScanGroupFolder(const std::wstring& groupName, const std::wstring& groupFolder,
                                   DWORD userDefined)
{
    // The header entry has no folder, so it loads no file.
    AddEntry(groupName, L"", 0, 1, 0);
    // Subfolders of a group are not descended into, and files without the extension are skipped.
    for (const FolderItem& item : ListFolder(groupFolder))
        if (!item.group && EndsWithNoCase(item.name, kExtension))
            AddProfileFile(item.name, groupFolder, userDefined, 1);
}

void CProfilesMng::AddProfileFile(const std::wstring& fileName, const std::wstring& folder, DWORD userDefined,
                                  DWORD inGroup)
{
    // Only the last dot is cut: "a.b.vlprofile" gives "a.b", and AddEntry adds kExtension back.
    size_t dot = fileName.rfind(L'.');
    AddEntry(dot == std::wstring::npos ? fileName : fileName.substr(0, dot), folder, userDefined, 0, inGroup);
}

std::wstring CProfilesMng::CurrentProfileName() const
{
    // Empty when there is no project or no active output.
    COutputFileObj* active = m_project ? m_project->GetActiveOutput() : nullptr;
    return active ? active->profile_name : std::wstring();
}

const CProfileEntry* CProfilesMng::FindByRelativePath(const std::wstring& relativePath) const
{
    // Linear search; the first entry whose path matches is returned.
    for (const auto& entry : m_entries)
        if (entry->m_relativePath == relativePath) return entry.get();
    return nullptr;
}

HRESULT CProfilesMng::SelectProfile(size_t index)
{
    // An index that is out of range gives E_INVALIDARG, and a group header gives S_FALSE without
    // applying anything.
    if (index >= m_entries.size()) return E_INVALIDARG;
    const CProfileEntry& entry = *m_entries[index];
    if (entry.m_groupHeader) return S_FALSE;
    entry.Apply();
    COutputFileObj* active = m_project ? m_project->GetActiveOutput() : nullptr;
    // The path is recorded only when there is an active output, but the entry is applied either
    // way.
    if (active) active->profile_name = entry.GetRelativePath();
    return S_OK;
}

DWORD CProfilesMng::IsSavableName(const std::wstring& relativePath) const
{
    // An empty path (Custom or nothing chosen) counts as savable; an unlisted path gives 0.
    if (relativePath.empty()) return 1;
    const CProfileEntry* entry = FindByRelativePath(relativePath);
    return entry ? entry->m_userDefined : 0;
}

DWORD CProfilesMng::IsCurrentProfileListed() const
{
    if (!m_project || !m_project->GetActiveOutput()) return 0;
    // Also 1 when the current name is empty, because IsSavableName treats empty as savable.
    return IsSavableName(CurrentProfileName()) ? 1 : 0;
}

DWORD CProfilesMng::FindCurrentProfile() const
{
    std::wstring name = CurrentProfileName();
    // Unlike IsSavableName, an empty name gives 0 here.
    if (name.empty()) return 0;
    const CProfileEntry* entry = FindByRelativePath(name);
    return entry ? entry->m_userDefined : 0;
}

HRESULT CProfilesMng::AskNewProfileFile(std::wstring& fileName)
{
    // With no dialog factory, or a factory that makes no dialog, the user cannot name a file and
    // S_FALSE results.
    std::unique_ptr<CNewProfileNameDlg> dialog = m_nameDialog ? m_nameDialog() : nullptr;
    if (!dialog) return S_FALSE;
    // Prefilled with the next free "user<n>" name.
    dialog->m_name = ProposeUserName();
    if (dialog->DoModal() != CNewProfileNameDlg::kIdOk) return S_FALSE;
    const std::wstring& name = dialog->m_name;
    if (!IsValidProfileName(name)) {
        SendMsgError(IDS_PROFILE_BAD_NAME, name.c_str());
        return E_INVALIDARG;
    }
    // "Mine" becomes "Mine" plus kExtension; a name already ending in kExtension in any case is
    // kept as it is.
    fileName = EndsWithNoCase(name, kExtension) ? name : name + kExtension;
    return S_OK;
}

namespace {
// The file name of a user profile's relative path ("User Defined\x.vlprofile"),
// or empty when the path names anything else.
std::wstring UserProfileFile(const std::wstring& relativePath)
{
    // Relative paths use a backslash, while folder paths here use '/'.
    std::wstring prefix = std::wstring(CProfilesMng::kUserGroup) + L"\\";
    if (relativePath.compare(0, prefix.size(), prefix) != 0) return {};
    std::wstring file = relativePath.substr(prefix.size());
    // A remainder holding a slash or "..", such as "a\b", gives an empty result, so such a path
    // cannot be saved over or deleted.
    return IsValidProfileName(file) ? file : std::wstring();
}
}  // namespace

HRESULT CProfilesMng::SaveProfileAs(std::wstring* relativePath)
{
    if (!m_project || !m_project->GetActiveOutput()) return E_UNEXPECTED;
    std::wstring current = CurrentProfileName();
    std::wstring file;
    // With no current profile, a new name is asked for; otherwise only the current user-defined
    // entry in the user's group can be overwritten.
    if (current.empty()) {
        HRESULT hr = AskNewProfileFile(file);
        if (hr != S_OK) return hr;
    } else {
        // Only the user's own listed profiles are written over.
        file = FindCurrentProfile() ? UserProfileFile(current) : std::wstring();
        if (file.empty()) return E_ACCESSDENIED;
    }
    std::wstring written = std::wstring(kUserGroup) + L"\\" + file;
    std::wstring folder = UserGroupFolder();
    // The folder is made first; if that fails, DumpParams never runs, and both failures report the
    // same message.
    if (!CFileDirTools::CreateDirectoryW(folder) || !m_project->DumpParams(Join(folder, file))) {
        SendMsgError(IDS_PROFILE_SAVE_FAILED, written.c_str());
        return E_FAIL;
    }
    // The entry list is not rescanned here; a forced Reload lists the new file.
    if (relativePath) *relativePath = written;
    return S_OK;
}

HRESULT CProfilesMng::DeleteProfile(std::wstring* relativePath)
{
    if (!m_project || !m_project->GetActiveOutput()) return E_UNEXPECTED;
    std::wstring current = CurrentProfileName();
    // The same gate as overwriting in SaveProfileAs: listed, user-defined and inside the user's
    // group.
    std::wstring file = FindCurrentProfile() ? UserProfileFile(current) : std::wstring();
    if (file.empty()) return E_ACCESSDENIED;
    std::error_code ec;
    // fs::remove reports no error for a file that is already gone, so that case counts as success.
    fs::remove(GroupPath(Join(UserGroupFolder(), file)), ec);
    if (ec) {
        SendMsgError(IDS_PROFILE_DELETE_FAILED, current.c_str());
        return E_FAIL;
    }
    // Only the caller's string is cleared; the entries and the output's profile_name stay as they
    // are.
    if (relativePath) relativePath->clear();
    return S_OK;
}

std::wstring CProfilesMng::ProposeUserName() const
{
    // Starting at 0 means an empty or missing folder proposes "user1", and negative numbers never
    // win.
    long long largest = 0;
    for (const FolderItem& item : ListFolder(UserGroupFolder())) {
        if (item.group || !EndsWithNoCase(item.name, kExtension)) continue;
        // "user7" plus kExtension gives the stem "user7", which reads as 7, so "user8" is
        // proposed; "USER7" reads as 0 because the prefix match is case-sensitive.
        std::wstring stem = item.name.substr(0, item.name.size() - std::wcslen(kExtension));
        largest = std::max(largest, UserNumber(stem));
    }
    return L"user" + std::to_wstring(largest + 1);
}
