// Gallery timing of the sources, or the gallery-data reset when splitting.
#include "engine/GalleriesMng.h"
#include "engine/JobTreeKeys.h"
#include "model/job/JobMessages.h"
#include "model/job/JobTreeAccess.h"
#include "model/job/ParametersTransfer.h"
#include "model/schema/ParametersObj.h"
#include "model/util/FormatProfile.h"
#include <unordered_map>

// False when no output is active, its advanced settings are missing, or it is the image output.
bool CParametersTransfer::SplitsOutput()
{
    const EOutputKind kind = ActiveOutputKind();
    const CParametersObj* advanced = kind == kNoOutput ? nullptr : AdvancedSettings(kind);
    // The image output's advanced settings keep no split switch.
    return advanced && kind != kImageOutput && advanced->adv_enable_split != 0;
}

HRESULT CParametersTransfer::TransferGalleries(const CJobSourceList& sources)
{
    const bool split = SplitsOutput();

    ComPtr<IUnknown> format;
    GetFormatNode(format.ReleaseAndGetAddressOf());
    // Without a format node nothing is done, not even the split reset.
    if (!format) return S_OK;
    ComPtr<IUnknown> profile;
    // A failed profile lookup counts as no profile: a split still resets the sources, but timing
    // is not transferred.
    if (FAILED(GetFormatProfile(format.Get(), profile.ReleaseAndGetAddressOf()))) profile = nullptr;

    if (split) {
        if (profile) ResetGalleryData(profile.Get(), jobkey::GalleryData);
        bool trimmed = false;
        for (const CJobSource& s : sources) {
            // Sources without an entry are still reset; the warning goes out once if any entry has
            // ranges.
            if (s.entry && s.entry->m_timelines.GetCount() > 0) trimmed = true;
            ResetGalleryData(s.media.Get(), jobkey::GalleryData);
        }
        if (trimmed) SendMsgWarning(kMsgTrimWithSplit);
        return S_OK;
    }
    if (profile) TransferGalleryTiming(format.Get(), profile.Get(), sources);
    return S_OK;
}

void CParametersTransfer::TransferGalleryTiming(IUnknown* formatNode, IUnknown* profile, const CJobSourceList& sources)
{
    // The profile and objects must be set up before the format, or there are no items to count.
    CGalleriesMng galleries;
    galleries.SetProfile(profile);
    galleries.CreateObjects();
    galleries.SetFormat(formatNode, 0);
    // One pass over the sources, not one per gallery item.
    const CJobSourceIndex index(sources);
    for (int k = 0; k < galleries.CountItemsAll(); ++k) {
        CGalleryItemBase* item = galleries.ItemByIndex(k);
        if (!item) continue;
        CKMFile* entry = index.Find(item->GetSourceObject());
        // Gallery items whose source is not among the job's sources keep their own timing.
        if (!entry) continue;
        for (uint32_t j = 0; j < entry->m_timelines.GetCount(); ++j) {
            const CTimelineObj* range = entry->m_timelines.GetAt(j);
            item->SetDisplayTime(range->m_startTime, range->m_endTime, 0);
            // The first range becomes the item's display time and each later one a new timeline:
            // ranges 0..10 and 20..30 give the item 0..10 plus a timeline 20..30.
            if (j == 0)
                galleries.SetDisplayTime(item);
            else
                galleries.CreateNewTimeline(item, range->m_startTime, range->m_endTime);
        }
    }
}
