/*
 * Keeps the titles of one opened DVD in m_titles, and title file names to exclude in m_excluded.
 * LoadTitles opens the disc through a fresh CKMFile, clears every title's keep mark, marks again
 * the titles MatchTitles finds, and purges the rest, so a title that reappears keeps its entry
 * with its trims and choices. A failed open returns before the purge, leaving the list as it was.
 * NeedsReading compares the CDiscStamp taken before the read with a current one, and DiscNote asks
 * the opened source graph for its last message.
 */
#include "model/source/InputDVD.h"
#include "engine/EngineNode.h"
#include "engine/MediaSourceGraph.h"
#include "engine/MediaSourceKeys.h"
#include "model/source/PropertyAccess.h"
#include "model/source/SourceName.h"

CInputDVD::~CInputDVD()
{
    // The list's reference to the DVD entry is let go, then every title entry is removed.
    m_dvd.reset();
    m_titles.RemoveFiles(-1);
}

HRESULT CInputDVD::RegisterParams(CConfigMng* node)
{
    CConfigMng::AddParam(node, L"path_dvd", 2, &m_path, 0);
    CConfigMng::AddParam(node, L"join", 0, &m_join, 0);
    return S_OK;
}

void CInputDVD::SetPath(const std::wstring& path)
{
    m_path = path;
    // The exclusions are title file names of the old disc, so a new path empties them.
    m_excluded.RemoveFiles(-1);
}

bool CInputDVD::IsOpen(const std::wstring& path) const
{
    // A DVD whose open failed does not count as open, so it can be tried again.
    return m_dvd && m_dvd->m_fileName == path && m_dvd->HasOwnSource() && m_dvd->m_infoRead;
}

HRESULT CInputDVD::LoadTitles(std::wstring path, int reuseOpen)
{
    // Without reuseOpen, a path that is already open returns S_FALSE and nothing is read. With
    // reuseOpen, the open DVD's own file name replaces path, so the disc is read again even when
    // the caller passes an empty path. With neither a DVD nor a path, S_OK is returned and nothing
    // changes.
    if (!reuseOpen && IsOpen(path)) return S_FALSE;
    if (reuseOpen && m_dvd) path = m_dvd->m_fileName;
    if (path.empty()) return S_OK;

    m_dvd.reset();
    // Every title's keep mark is cleared here, so only the titles matched below survive
    // PurgeUnmarked.
    m_titles.ClearMarks();
    m_dvd = CKMFile::Create(path, 1);
    m_dvd->m_owner = m_owner;
    // Taken before the read: a change while it reads is seen by the next look.
    m_readStamp = CDiscStamp::Of(path);
    HRESULT status = m_dvd->OpenMediaSource(m_dvd->m_fileName);
    // A disc that cannot be read leaves the titles as they are: their trims
    // and choices come back when it is inserted again.
    if (FAILED(status)) return status;
    ComPtr<IUnknown> source = m_dvd->CurrentSource();
    ComPtr<IEngineCollection> subFiles = GetSubFiles(source.Get());
    // Without a source or its sub-file collection, the titles are neither matched nor purged and
    // stay, unmarked.
    if (!source || !subFiles) return status;
    MatchTitles(source.Get(), subFiles.Get());
    m_titles.PurgeUnmarked();
    return status;
}

void CInputDVD::MatchTitles(IUnknown* dvdSource, IEngineCollection* subFiles)
{
    int32_t count = 0;
    // A failed GetCount marks no title, so the purge that follows removes them all.
    if (FAILED(subFiles->GetCount(&count))) return;
    for (int32_t i = 0; i < count; ++i) {
        ComPtr<IUnknown> title;
        subFiles->GetItem(i, title.ReleaseAndGetAddressOf());
        if (!title) continue;
        CVariant name = GetSourceProperty(title.Get(), sourcekey::FileName);
        if (ComPtr<IMediaItem> item = QueryMediaItem(title.Get())) item->SetOwner(dvdSource);
        // A known title gets the new media object and shown name. An unknown one is added from the
        // media with chapter id i. Both get keep mark 1 so the purge keeps them.
        if (CKMFile* entry = m_titles.FindByTitle(title.Get(), i)) {
            entry->m_keepMark = 1;
            entry->SetSource(title.Get());
            entry->m_displayName = ShownSourceName(name.AsString());
        } else if (CKMFile* added = m_titles.AddFromMedia(title.Get())) {
            added->m_keepMark = 1;
            added->m_fileName = name.AsString();
            added->m_displayName = ShownSourceName(added->m_fileName);
            added->m_chapterId = i;
        }
    }
}

bool CInputDVD::NeedsReading() const
{
    if (!m_dvd || !m_dvd->m_infoRead || !m_readStamp.Known()) return true;
    return !(CDiscStamp::Of(m_dvd->m_fileName) == m_readStamp);
}

std::wstring CInputDVD::DiscNote() const
{
    if (!m_dvd || !m_dvd->m_infoRead) return {};
    ComPtr<IMediaSourceGraph> graph = m_dvd->CurrentSource().As<IMediaSourceGraph>();
    BSTR text = nullptr;
    std::wstring note;
    // Only an exact S_OK reads the text. SysFreeString accepts the null left when nothing was
    // returned.
    if (graph && graph->GetLastError(&text) == S_OK) note = BstrToWString(text);
    SysFreeString(text);
    return note;
}

HRESULT CInputDVD::Close()
{
    // With no DVD open, the titles are kept.
    if (m_dvd) {
        m_titles.RemoveFiles(-1);
        m_dvd->m_fileName.clear();
        m_dvd.reset();
    }
    return S_OK;
}

void CInputDVD::SelectTitle(CKMFile* title)
{
    // A null title is ignored, and a name already in m_excluded is not added a second time.
    if (title && !ContainsFileName(m_excluded, title->m_fileName)) m_excluded.AddFile(title->m_fileName);
}

void CInputDVD::UnselectTitle(CKMFile* title)
{
    if (title && ContainsFileName(m_excluded, title->m_fileName)) m_excluded.RemoveByPath(title->m_fileName);
}

int CInputDVD::IsNotSelected(const std::wstring& path)
{
    // A path that is in m_excluded gives 0; any other path gives 1.
    return ContainsFileName(m_excluded, path) ? 0 : 1;
}
