/*
 * Picks and remembers the folder a chooser starts in, keeping one path per chooser kind under the
 * Choosers settings section. ChooserFolder tries the stored folder, then the Videos folder for
 * disc images, then the profile folder, and takes each only if it is an existing directory.
 * RememberChooserFolder stores the parent of a chosen path, but only when that parent exists.
 */
#include "controls/browse/ChooserFolders.h"
#include "model/util/FileDirTools.h"
#include "platform/PathText.h"
#include "platform/Settings.h"
#include <filesystem>
#include <system_error>

namespace {

constexpr const wchar_t* kSection = L"Choosers";

const wchar_t* KeyOf(EChooserKind kind)
{
    switch (kind) {
    case EChooserKind::Project: return L"ProjectFolder";
    case EChooserKind::DiscImage: return L"DiscImageFolder";
    case EChooserKind::SourceFolder: break;
    }
    // SourceFolder breaks out of the switch to share this return, which also covers any value
    // outside the enumeration.
    return L"SourceFolder";
}

bool IsFolder(const std::wstring& path)
{
    std::error_code ec;
    // With the error_code overload, a path that cannot be examined counts as not a folder instead
    // of throwing.
    return !path.empty() && std::filesystem::is_directory(PathFromWide(path), ec);
}

// The system's folders come with a trailing separator; the chooser is given none.
std::wstring Trimmed(std::wstring folder)
{
    // size() > 1 keeps a root "/" from being trimmed to an empty string.
    while (folder.size() > 1 && folder.back() == L'/')
        folder.pop_back();
    return folder;
}

}  // namespace

std::wstring ChooserFolder(EChooserKind kind)
{
    const std::wstring last = CSettingsStore::Instance().GetString(kSection, KeyOf(kind), L"");
    if (IsFolder(last))
        return last;
    if (kind == EChooserKind::DiscImage) {
        const std::wstring videos = CFileDirTools::GetSpecialFolderPath(CSIDL_MYVIDEO);
        if (IsFolder(videos))
            return Trimmed(videos);
    }
    const std::wstring home = CFileDirTools::GetSpecialFolderPath(CSIDL_PROFILE);
    return IsFolder(home) ? Trimmed(home) : std::wstring();
}

std::wstring ChooserStartFolder(EChooserKind kind, const std::wstring& given)
{
    return IsFolder(given) ? given : ChooserFolder(kind);
}

void RememberChooserFolder(EChooserKind kind, const std::wstring& chosenFile)
{
    const std::wstring folder = WideFromPath(PathFromWide(chosenFile).parent_path());
    if (IsFolder(folder))
        CSettingsStore::Instance().SetString(kSection, KeyOf(kind), folder);
}
