/*
 * Keeps the batch's ordered entries in m_items, with m_members holding the same raw pointers for
 * membership checks. Entries leave the list in two ways. Removal marks an entry removed and parks
 * it in m_removed until the list is destroyed. Purging marks it removed and not alive and drops it
 * at once. Every path that drops an entry from m_items must also Forget it, so that m_members
 * keeps matching m_items.
 */
#include "model/source/Files.h"
#include "platform/PathText.h"
#include "model/source/PropertyAccess.h"
#include "model/source/SourceShell.h"
#include "platform/Settings.h"
#include <algorithm>
#include <filesystem>

CFiles::~CFiles()
{
    // Everything is moved to m_removed first, so the loop below marks every entry the list ever
    // held.
    RemoveFiles(-1);
    // The list lets go; an entry the frame grabber still holds is deleted
    // when the grabber lets go of it.
    for (CKMFilePtr& entry : m_removed) entry->MarkNotAlive();
    m_removed.clear();
}

uint32_t CFiles::GetCount()
{
    return static_cast<uint32_t>(m_items.size());
}

CKMFile* CFiles::GetAt(uint32_t index)
{
    // Null for an index that is out of range.
    return index < m_items.size() ? m_items[index].get() : nullptr;
}

CKMFile* CFiles::Append(CKMFilePtr entry)
{
    // The pointer is taken before the move, which empties entry.
    m_members.insert(entry.get());
    m_items.push_back(std::move(entry));
    return m_items.back().get();
}

CKMFile* CFiles::CreateItem()
{
    // Starts with no file name; DropIncompleteItems removes it if the name is still empty.
    return Append(CKMFile::Create());
}

DWORD CFiles::DropIncompleteItems()
{
    const size_t before = m_items.size();
    // The predicate also forgets each dropped entry, and those entries skip m_removed. For
    // example, five entries, two of them nameless, return 2.
    m_items.erase(std::remove_if(m_items.begin(), m_items.end(),
                                 [this](const CKMFilePtr& entry) {
                                     if (!entry->m_fileName.empty()) return false;
                                     Forget(entry.get());
                                     return true;
                                 }),
                  m_items.end());
    return static_cast<DWORD>(before - m_items.size());
}

CKMFile* CFiles::AddFile(const std::wstring& path)
{
    // A path that is already listed is added again as a second entry.
    return Append(CKMFile::Create(path, 0));
}

HRESULT CFiles::AddFiles(const std::vector<std::wstring>& paths)
{
    for (const std::wstring& path : paths) AddFile(path);
    return S_OK;
}

HRESULT CFiles::AddFilesFromDialog()
{
    std::vector<std::wstring> paths;
    // Cancelling or having no file browser gives S_FALSE and adds nothing.
    if (ChooseFilesFromDialog(paths) != S_OK) return S_FALSE;
    return AddFiles(paths);
}

HRESULT CFiles::ChooseFilesFromDialog(std::vector<std::wstring>& paths)
{
    paths.clear();
    IFileBrowser* browser = SourceShell::GetFileBrowser();
    if (!browser) return S_FALSE;
    CSettingsStore& settings = CSettingsStore::Instance();
    std::wstring initDir = settings.GetString(L"Settings", L"InitDir", L"");
    browser->BrowseFile(paths, initDir.empty() ? nullptr : initDir.c_str(), DialogFilter().c_str(), true);
    if (paths.empty()) return S_FALSE;
    // Remembers the folder of the first chosen file as the next starting folder.
    settings.SetString(L"Settings", L"InitDir", WideFromPath(PathFromWide(paths[0]).parent_path()));
    return S_OK;
}

void CFiles::MoveToRemoved(size_t index)
{
    // The entry is marked and forgotten while its slot still holds it; only then is it moved and
    // the emptied slot erased.
    m_items[index]->MarkRemoved();
    Forget(m_items[index].get());
    m_removed.push_back(std::move(m_items[index]));
    m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(index));
}

void CFiles::RemoveFiles(int index)
{
    // -1 means all; m_members is cleared at once instead of forgetting each entry.
    if (index == -1) {
        for (CKMFilePtr& entry : m_items) {
            entry->MarkRemoved();
            m_removed.push_back(std::move(entry));
        }
        m_items.clear();
        m_members.clear();
        return;
    }
    // Any other index that is out of range is ignored.
    if (index >= 0 && static_cast<size_t>(index) < m_items.size()) MoveToRemoved(static_cast<size_t>(index));
}

HRESULT CFiles::RemoveByPath(const std::wstring& path)
{
    // Only the first entry with that path goes, even when chapters of the same file share it.
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i]->m_fileName == path) {
            MoveToRemoved(i);
            break;
        }
    }
    return S_OK;
}

CKMFile* CFiles::FindByName(const std::wstring& name, int chapterIndex)
{
    // Both the file name and the chapter index must match.
    for (CKMFilePtr& entry : m_items)
        if (entry->m_fileName == name && entry->m_chapterId == chapterIndex) return entry.get();
    return nullptr;
}

CKMFile* CFiles::FindByTitle(IUnknown* title, int chapterIndex)
{
    CVariant id;
    GetSourcePropertyValue(title, L"unique_file_id", &id);
    // A title without unique_file_id reads as 0 and then matches entries whose m_uniqueId is 0.
    int32_t uniqueId = id.vt != VT_EMPTY ? id.AsInt() : 0;
    for (CKMFilePtr& entry : m_items)
        if (entry->m_chapterId == chapterIndex && entry->m_uniqueId == uniqueId) return entry.get();
    return nullptr;
}

CKMFile* CFiles::AddCopyOf(const CKMChapter* entry)
{
    if (!entry) return nullptr;
    // After the last entry of the file (the file itself, then its titles so
    // far), so a disc's titles keep the disc's place in the batch.
    auto at = m_items.end();
    // For [A, B, A-title, C], a copy of A goes in after A-title, at index 3; with no entry for the
    // file, it goes at the end.
    for (auto it = m_items.begin(); it != m_items.end(); ++it)
        if ((*it)->m_fileName == entry->m_fileName) at = it + 1;
    // The new entry gets only the file name and 0, none of the chapter's other fields.
    CKMFile* added = m_items.insert(at, CKMFile::Create(entry->m_fileName, 0))->get();
    // Added to the set by hand because Append only appends at the end.
    m_members.insert(added);
    return added;
}

CKMFile* CFiles::AddFromMedia(IUnknown* media)
{
    return Append(CKMFile::Create(media));
}

void CFiles::ClearMarks()
{
    // PurgeUnmarked drops every entry whose mark is 0, so marks are cleared first and then set on
    // the entries to keep.
    for (CKMFilePtr& entry : m_items) entry->m_keepMark = 0;
}

void CFiles::PurgeUnmarked()
{
    // Dropped entries go through the same release as removed ones, so an
    // entry the frame grabber still holds outlives the purge.
    auto unmarked = [](const CKMFilePtr& entry) { return entry->m_keepMark == 0; };
    // Marking and forgetting run in their own pass, because remove_if may leave moved-from
    // pointers behind.
    for (CKMFilePtr& entry : m_items) {
        if (unmarked(entry)) {
            entry->MarkRemoved();
            entry->MarkNotAlive();
            Forget(entry.get());
        }
    }
    m_items.erase(std::remove_if(m_items.begin(), m_items.end(), unmarked), m_items.end());
}

HRESULT CFiles::ReleaseOtherSources(CKMFile* keep)
{
    // Every listed entry except keep is asked to drop its graph; keep may be null, in which case
    // all of them are.
    for (CKMFilePtr& entry : m_items)
        if (entry.get() != keep) entry->ReleaseGraph();
    return S_OK;
}

void CFiles::AddChild(CKMFile* entry)
{
    // Null or already a member is ignored, so this never lists an entry twice.
    if (!entry || m_members.count(entry)) return;
    // AddRefEntry runs before the raw pointer is wrapped into the list.
    entry->AddRefEntry();
    m_members.insert(entry);
    m_items.emplace_back(entry);
}

bool ContainsFileName(CFiles& list, const std::wstring& name)
{
    // Linear scan; true on the first entry whose name matches exactly.
    for (uint32_t i = 0; i < list.GetCount(); ++i)
        if (list.GetAt(i)->m_fileName == name) return true;
    return false;
}

const std::wstring& CFiles::DialogFilter()
{
    // Built once, on the first call, and reused afterwards.
    static const std::wstring filter = [] {
        static const wchar_t* const pairs[][2] = {
            {L"All supported formats",
             L"*.avi;*.wav;*.wave;*.mp3;*.mpeg;*.mpg;*.m1v;*.ts;*.m2t;*.h264;*.m2ts;*.m2v;*.mov;*.move;*.qt;"
             L"*.3gp;*.3g2;*.mp4;*.m4v;*.mkv;*.jpeg;*.jpg;*.bmp;*.gif;*.png;*.tiff;*.flv;*.swf;*.rm;*.ifo;"
             L"*.vob;*.asf;*.wmv;*.tga;*.pcx;*.ico;*.cur;*.wbmp;*.wbm;*.j2k;*.jp2;*.jpc;*.pgx;*.psd;*.ras;"
             L"*.mif;*.pgm;*.ppm;*.ogg;"
             // Formats the engine reads that camcorders, phones, browsers and discs write.
             L"*.webm;*.weba;*.mka;*.flac;*.opus;*.oga;*.ogv;*.m4a;*.aac;*.ac3;*.mp2;*.wma;*.mts;*.mod;*.tod;*.iso;"
             L"*.tif;*.webp;*.rmm"},
            {L"AVI(*.avi)", L"*.avi"},
            {L"MPEG(*.mpeg, *.mpg, *.m1v, *.m2v, *.ts, *.m2t, *.m2ts, *.mts, *.mod, *.tod, *.mp2)",
             L"*.mpeg;*.mpg;*.m1v;*.m2v;*.ts;*.m2t;*.m2ts;*.mts;*.mod;*.tod;*.mp2"},
            {L"H264(*.h264)", L"*.h264"},
            {L"QuickTime files(*.mov, *.move, *.qt, *.3gp, *.3g2, *.mp4, *.m4v, *.m4a)",
             L"*.mov;*.move;*.qt;*.3gp;*.3g2;*.mp4;*.m4v;*.m4a"},
            {L"MKV files(*.mkv, *.mka, *.webm, *.weba)", L"*.mkv;*.mka;*.webm;*.weba"},
            {L"RealMedia files(*.rm, *.rmm)", L"*.rm;*.rmm"},
            {L"Windows Media Files(*.wmv, *.asf, *.wma)", L"*.wmv;*.asf;*.wma"},
            {L"Flash Video(*.swf, *.flv)", L"*.swf;*.flv"},
            {L"DVD Video Files(*.vob, *.ifo, *.iso)", L"*.vob;*.ifo;*.iso"},
            {L"WAVE files(*.wav, *.wave)", L"*.wav;*.wave"},
            {L"MP3 files(*.mp3)", L"*.mp3"},
            {L"OGG files(*.ogg, *.oga, *.ogv, *.opus)", L"*.ogg;*.oga;*.ogv;*.opus"},
            {L"FLAC files(*.flac)", L"*.flac"},
            {L"AAC and AC-3 files(*.aac, *.ac3)", L"*.aac;*.ac3"},
            {L"PhotoShop Files (*.psd)", L"*.psd"},
            {L"JPEG files(*.jpeg, *.jpg)", L"*.jpeg;*.jpg;"},
            {L"JPEG 2000 files(*.j2k, *.jp2, *.jpc, *.pgx;)", L"*.j2k;*.jp2;*.jpc;*.pgx;"},
            {L"BMP Files(*.bmp)", L"*.bmp"},
            {L"Gif Files (*.gif)", L"*.gif"},
            {L"PNG Files (*.png)", L"*.png"},
            {L"WebP Files (*.webp)", L"*.webp"},
            {L"TIFF Files (*.tiff, *.tif)", L"*.tiff;*.tif"},
            {L"TGA Files (*.tga)", L"*.tga;"},
            {L"PCX Files (*.pcx)", L"*.pcx;"},
            {L"ICO Files (*.ico, *.cur)", L"*.ico;*.cur;"},
            {L"WBMP Files (*.wbmp, *.wbm)", L"*.wbmp;*.wbm;"},
            {L"Sun Raster Files (*.ras)", L"*.ras"},
            {L"My Image Format (*.mif)", L"*.mif"},
            {L"Portable Graymap (*.pgm, *.ppm)", L"*.pgm;*.ppm"},
            {L"All files(*.*)", L"*.*"},
        };
        std::wstring text;
        // Each pair is written as "label|pattern|".
        for (const auto& pair : pairs) {
            text += pair[0];
            text += L'|';
            text += pair[1];
            text += L'|';
        }
        // The extra '|' ends the text with "||", for example "...|All files(*.*)|*.*||".
        return text + L'|';
    }();
    return filter;
}
