/*
 * Implements the reference-counted source entry. The factories create entries holding one
 * reference and register their settings keys, and ReleaseEntry deletes the entry when the count
 * reaches zero. The grab counter is raised and lowered together with an ordinary reference. Trim
 * ranges live in m_timelines, with m_currentTimeline as an index that is clamped on use. With no
 * range, the getters fall back to 0 and m_duration and the setters create the first range. The
 * stream-flag helpers leave at most one switch per media list set on a settings node.
 */
#include "model/source/KMFile.h"
#include "engine/MediaSourceGraph.h"
#include "model/source/PropertyAccess.h"
#include <algorithm>
#include <cstring>

void CKMFileReleaser::operator()(CKMFile* entry) const
{
    // A null entry is ignored.
    if (entry) entry->ReleaseEntry();
}

CKMFilePtr CKMFile::Create() { return CKMFilePtr(new CKMFile()); }

CKMFilePtr CKMFile::Create(const std::wstring& path, int sourceType)
{
    return CKMFilePtr(new CKMFile(path, sourceType));
}

CKMFilePtr CKMFile::Create(IUnknown* media) { return CKMFilePtr(new CKMFile(media)); }

CKMFile::CKMFile()
{
    RegisterKeys();
}

CKMFile::CKMFile(const std::wstring& path, int sourceType)
{
    m_fileName = path;
    m_sourceType = sourceType;
    RegisterKeys();
}

CKMFile::CKMFile(IUnknown* media)
{
    // The media becomes the own source before the keys are registered. The unique id is read only
    // when the property exists.
    SetSource(media);
    RegisterKeys();
    CVariant id;
    GetSourcePropertyValue(media, L"unique_file_id", &id);
    if (id.vt != VT_EMPTY) m_uniqueId = id.AsInt();
}

CKMFile::~CKMFile() = default;

void CKMFile::RegisterKeys()
{
    AddParam(this, L"file_name", 2, &m_fileName, 0);
    AddParam(this, L"timeline_behavior", 0, &m_timelineBehavior, 0);
    AddParam(this, L"chapter_id", 0, &m_chapterId, 0);
    AddParam(this, L"unique_file_id", 0, &m_uniqueId, 0);
    // Each media list registers one key per slot, named by StreamSwitch(prefix, n) and bound to
    // that slot of its flags array.
    const struct {
        const wchar_t* prefix;
        int32_t* flags;
    } lists[] = {
        {sourcekey::IsAudio, m_audioFlags}, {sourcekey::IsVideo, m_videoFlags}, {sourcekey::IsImage, m_imageFlags}};
    for (const auto& list : lists)
        for (int n = 0; n < kStreamSlots; ++n)
            AddParam(this, sourcekey::StreamSwitch(list.prefix, n), 0, &list.flags[n], 0);
    AddGroup(this, 1, &m_timelines);
}

void CKMFile::AddRefEntry()
{
    // Adding may be relaxed. Release uses acq_rel so that the thread deleting the entry sees every
    // write made before the other holders let go.
    m_refs.fetch_add(1, std::memory_order_relaxed);
}

void CKMFile::ReleaseEntry()
{
    // Only the release that takes the count from 1 to 0 deletes the entry.
    if (m_refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}

void CKMFile::GrabAddRef()
{
    // Each grab is counted on top of an ordinary reference, so the entry outlives any grab
    // requests still held.
    AddRefEntry();
    m_grabRef.fetch_add(1);
}

void CKMFile::GrabRelease()
{
    m_grabRef.fetch_sub(1);
    ReleaseEntry();
}

void CKMFile::SetStreamInfo(uint32_t formatSize, const void* format, uint32_t dataSize, const void* data)
{
    auto info = std::make_unique<CStreamInfo>();
    info->formatSize = formatSize;
    info->format.resize(formatSize);
    // A null format leaves formatSize zeroed bytes.
    if (format && formatSize) std::memcpy(info->format.data(), format, formatSize);
    // Out of memory: no copy is kept, and the picture is grabbed again when asked for.
    if (!info->data.Assign(data, data ? dataSize : 0)) return;
    // The size is read back from the buffer, so a null data pointer gives 0.
    info->dataSize = static_cast<uint32_t>(info->data.size());
    m_streamInfo = std::move(info);
}

void CKMFile::FreeStreamInfo()
{
    m_streamInfo.reset();
}

void CKMFile::ResetStreamInfo()
{
    FreeStreamInfo();
    ComPtr<IUnknown> own(OwnSource());
    // The own source's graph is also released when that source is an IMediaSourceGraph.
    if (ComPtr<IMediaSourceGraph> graph = own.As<IMediaSourceGraph>()) graph->ReleaseGraph();
}

CTimelineObj* CKMFile::CurrentRange()
{
    int count = static_cast<int>(m_timelines.GetCount());
    if (count == 0) return nullptr;
    // The clamped index is written back. Example: with 2 ranges, 5 becomes 1 and -3 becomes 0.
    m_currentTimeline = std::clamp(m_currentTimeline, 0, count - 1);
    return m_timelines.GetAt(static_cast<uint32_t>(m_currentTimeline));
}

CTimelineObj* CKMFile::AppendRange(int64_t start, int64_t end)
{
    CTimelineObj* range = m_timelines.CreateItem();
    range->m_startTime = start;
    range->m_endTime = end;
    return range;
}

int64_t CKMFile::GetStartTime()
{
    CTimelineObj* range = CurrentRange();
    // With no range, the start is 0 and the end is m_duration.
    return range ? range->m_startTime : 0;
}

int64_t CKMFile::GetEndTime()
{
    CTimelineObj* range = CurrentRange();
    return range ? range->m_endTime : m_duration;
}

void CKMFile::SetStartTime(int64_t t)
{
    // On an empty list, SetStartTime creates the range [t, m_duration] and SetEndTime creates [0,
    // t].
    if (CTimelineObj* range = CurrentRange())
        range->m_startTime = t;
    else
        AppendRange(t, m_duration);
}

void CKMFile::SetEndTime(int64_t t)
{
    if (CTimelineObj* range = CurrentRange())
        range->m_endTime = t;
    else
        AppendRange(0, t);
}

void CKMFile::AddTimeline(int64_t start)
{
    // The first split keeps a whole range [0, m_duration] at index 0 and makes the new range
    // [start, m_duration] current at index 1. Otherwise the new range is appended and its index,
    // the old count, becomes current.
    if (m_timelines.GetCount() == 0) {
        AppendRange(0, m_duration);
        AppendRange(start, m_duration);
        m_currentTimeline = 1;
        return;
    }
    m_currentTimeline = static_cast<int32_t>(m_timelines.GetCount());
    AppendRange(start, m_duration);
}

void CKMFile::RemoveTimeline()
{
    // CurrentRange clamps the index first, so RemoveAt always gets a valid one.
    if (!CurrentRange()) return;
    m_timelines.RemoveAt(m_currentTimeline);
    int count = static_cast<int>(m_timelines.GetCount());
    // Example: removing the current range 2 of 3 leaves 2 ranges and current index 1.
    if (m_currentTimeline >= count) m_currentTimeline = std::max(count - 1, 0);
}

void CKMFile::CopyStreamFlags(CConfigMng* node, const std::wstring& key)
{
    // Each list acts only when key contains its prefix, so at most the matching list is touched.
    ClearOtherListFlags(node, sourcekey::IsImage, key);
    ClearOtherListFlags(node, sourcekey::IsAudio, key);
    ClearOtherListFlags(node, sourcekey::IsVideo, key);
}

void CKMFile::ClearOtherListFlags(CConfigMng* node, const std::wstring& list, const std::wstring& key)
{
    if (!node || key.find(list) == std::wstring::npos) return;
    CVariant value;
    node->GetParamValue(key, &value);
    // A key that was set to 0 changes nothing. When it was set, every other switch of its list is
    // set to 0, so only that one stays on.
    if (value.vt == VT_EMPTY || value.AsInt() == 0) return;
    for (int n = 0; n < kStreamSlots; ++n) {
        std::wstring name = sourcekey::StreamSwitch(list.c_str(), n);
        if (name != key) node->SetParamValue(name, CVariant(int32_t{0}));
    }
}
