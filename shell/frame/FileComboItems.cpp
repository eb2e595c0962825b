/*
 * Builds the file combo's entries from the project's current source: its listed files, a folder's
 * listed files, or a disc's checked titles, capped at kMaxFileComboItems. Each item pairs the
 * shown text with the entry pointer, and FileComboIndexOf finds an entry's position by comparing
 * that pointer.
 */
#include "shell/frame/FileComboItems.h"
#include "model/project/Project.h"
#include "model/source/KMFile.h"
#include "platform/TextConv.h"

namespace {

std::wstring FileNamePart(const std::wstring& name)
{
    // Both slash kinds are cut, so "a/b\c.mp4" gives "c.mp4"; a name with neither is kept whole.
    const size_t slash = name.find_last_of(L"/\\");
    return slash == std::wstring::npos ? name : name.substr(slash + 1);
}

void AddEntries(CFiles& files, std::vector<FileComboItem>& items)
{
    // Stops at the cap; null entries are skipped and do not count toward it.
    for (uint32_t i = 0; i < files.GetCount() && items.size() < kMaxFileComboItems; ++i)
        if (CKMFile* entry = files.GetAt(i))
            items.push_back({ShownText(FileNamePart(entry->GetDisplayName())), entry});
}

// A disc's titles carry their own names; only the checked ones are offered.
void AddTitles(CInputDVD& dvd, std::vector<FileComboItem>& items)
{
    for (uint32_t i = 0; i < dvd.m_titles.GetCount() && items.size() < kMaxFileComboItems; ++i) {
        CKMFile* title = dvd.m_titles.GetAt(i);
        // A title is kept only where IsNotSelected returns exactly 1.
        if (title && dvd.IsNotSelected(title->m_fileName) == 1)
            items.push_back({title->m_displayName, title});
    }
}

}  // namespace

std::vector<FileComboItem> BuildFileComboItems(CProject* project)
{
    std::vector<FileComboItem> items;
    if (!project)
        return items;
    switch (project->m_sourceType) {
    case CParametersTransfer::kSourceFiles: AddEntries(project->InputFiles(), items); break;
    case CParametersTransfer::kSourceFolder: AddEntries(project->InputFolder().m_listed, items); break;
    case CParametersTransfer::kSourceDVD: AddTitles(project->InputDVD(), items); break;
    // Any other source type gives an empty list.
    default: break;
    }
    return items;
}

int FileComboIndexOf(const std::vector<FileComboItem>& items, const CKMFile* entry)
{
    // Null, or an entry not in the list, gives -1.
    if (!entry)
        return -1;
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].entry == entry)
            return static_cast<int>(i);
    return -1;
}
