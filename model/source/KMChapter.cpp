/*
 * Opens a chapter entry against its source's collection of sub-files. An entry with a chapter id
 * attaches itself to that sub-file and passes the other sub-files to siblings found in the owning
 * list by file name and index. An entry without one, opened with noSplit 0, becomes chapter 0 of a
 * file with several sub-files and adds a copy through m_owner for each further sub-file. Attach
 * stores the sources, the shown name, the chapter id, the unique id and the media info.
 */
#include "model/source/KMChapter.h"
#include "engine/EngineNode.h"
#include "engine/MediaSourceKeys.h"
#include "model/source/Files.h"
#include "model/source/PropertyAccess.h"
#include "model/source/SourceName.h"
#include "model/source/SourceShell.h"
#include "platform/DiscTitleName.h"

CKMChapter::CKMChapter() = default;

CKMChapter::~CKMChapter() = default;

std::wstring CKMChapter::GetDisplayName()
{
    // Titles are counted from 1, as the disc names them once attached: a
    // project opened again shows the names it was saved with.
    if (m_chapterId >= 0 && m_displayName.empty())
        m_displayName = DiscTitleName(m_fileName, m_chapterId + 1);
    return m_displayName.empty() ? m_fileName : m_displayName;
}

HRESULT CKMChapter::Open(int noSplit)
{
    // The wait cursor stays up for the whole open. A chapter id takes precedence over noSplit. A
    // nonzero noSplit on an entry without a chapter id opens nothing and returns S_OK.
    CWaitCursorScope busy;
    if (m_chapterId >= 0) return OpenChapter();
    if (noSplit == 0) return OpenWholeFile();
    return S_OK;
}

int CKMChapter::HasError() const
{
    return (!m_openError.empty() || !m_lastError.empty()) ? 1 : 0;
}

void CKMChapter::Attach(IUnknown* source, IUnknown* subFile, int chapterIndex)
{
    SetSources(source, subFile);
    CVariant name = GetSourceProperty(subFile, sourcekey::FileName);
    // The shown name changes only when the source gives its file name as a BSTR, and the unique id
    // only when the property exists.
    if (name.vt == VT_BSTR) m_displayName = ShownSourceName(BstrToWString(name.bstrVal));
    m_chapterId = chapterIndex;
    m_infoRead = 1;
    CVariant id;
    GetSourcePropertyValue(subFile, L"unique_file_id", &id);
    if (id.vt != VT_EMPTY) m_uniqueId = id.AsInt();
    // Media info is read only when an override source is present.
    if (IUnknown* current = OverrideSource()) ReadMediaInfo(current);
}

namespace {
ComPtr<IUnknown> SubFileAt(IEngineCollection* subFiles, int index)
{
    ComPtr<IUnknown> item;
    subFiles->GetItem(index, item.ReleaseAndGetAddressOf());
    return item;
}

int SubFileCount(IEngineCollection* subFiles)
{
    int32_t count = 0;
    // A failed or negative count gives 0, so the callers' loops do nothing.
    if (FAILED(subFiles->GetCount(&count)) || count < 0) return 0;
    return count;
}
}

HRESULT CKMChapter::OpenWholeFile()
{
    ComPtr<IUnknown> source = CurrentSource();
    if (!source) return S_OK;
    ComPtr<IEngineCollection> subFiles = GetSubFiles(source.Get());
    if (!subFiles) return S_OK;
    int count = SubFileCount(subFiles.Get());
    // Without a list to take the other chapters the file stays whole rather
    // than losing them.
    if (count <= 1 || !m_owner) return S_OK;
    // Example: three sub-files make this entry chapter 0 and add two copies, attached as chapters
    // 1 and 2. A null sub-file is skipped, but kSplitIntoChapters is still returned.
    for (int i = 0; i < count; ++i) {
        ComPtr<IUnknown> subFile = SubFileAt(subFiles.Get(), i);
        if (!subFile) continue;
        if (i == 0)
            Attach(source.Get(), subFile.Get(), 0);
        else
            AddSubFileEntry(source.Get(), subFile.Get(), i);
    }
    return kSplitIntoChapters;
}

void CKMChapter::AddSubFileEntry(IUnknown* source, IUnknown* subFile, int index)
{
    // The copy is placed right after the file's entries. When AddCopyOf returns null, that
    // sub-file gets no entry.
    if (CKMFile* entry = m_owner->AddCopyOf(this))
        entry->Attach(source, subFile, index);
}

HRESULT CKMChapter::OpenChapter()
{
    ComPtr<IUnknown> source = CurrentSource();  // held while the chapters attach
    ComPtr<IEngineCollection> subFiles = GetSubFiles(source.Get());
    if (!subFiles) return S_OK;
    int count = SubFileCount(subFiles.Get());
    for (int i = 0; i < count; ++i) {
        ComPtr<IUnknown> subFile = SubFileAt(subFiles.Get(), i);
        if (!subFile) continue;
        if (i == m_chapterId) {
            Attach(source.Get(), subFile.Get(), i);
        } else if (m_owner) {
            // Only siblings already in the list are attached; no entry is created for a sub-file
            // without one.
            if (CKMFile* sibling = m_owner->FindByName(m_fileName, i))
                sibling->Attach(source.Get(), subFile.Get(), i);
        }
    }
    return S_OK;
}
