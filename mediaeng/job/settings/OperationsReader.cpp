/*
 * Fills the operations of CJobSettings from the chosen format node and from the profile that holds
 * it. Pictures and contact sheets come from the format, while split, join and the gallery's trim
 * ranges come from the profile. Values are read by name with fallbacks, so a missing or
 * unconvertible property takes its default. Without a profile only the format's part is filled.
 */
#include "mediaeng/job/settings/OperationsReader.h"
#include "engine/JobTreeKeys.h"
#include <algorithm>
#include <cmath>
#include <vector>

namespace mediaeng::job {

namespace {

// Null when unknown is null or lacks the interface iid names; iid must be the one of I.
template <class I>
ComPtr<I> As(IUnknown* unknown, const GUID& iid)
{
    ComPtr<I> p;
    if (unknown) unknown->QueryInterface(iid, reinterpret_cast<void**>(p.ReleaseAndGetAddressOf()));
    return p;
}

int NodeInt(IEngineNode* node, const wchar_t* name, int fallback)
{
    CVariant raw, out;
    // A null node, failed read or empty value gives fallback, as does a value VariantChangeType
    // cannot make an integer.
    if (!node || FAILED(node->GetValue(name, &raw)) || raw.vt == VT_EMPTY) return fallback;
    return SUCCEEDED(VariantChangeType(&out, &raw, VT_I4)) ? out.lVal : fallback;
}

// The profile whose "Formats" holds format.
ComPtr<IEngineNode> ProfileOf(IConversionJob* job, IEngineNode* format)
{
    ComPtr<IEngineCollection> profiles;
    if (FAILED(job->GetProfiles(profiles.ReleaseAndGetAddressOf())) || !profiles) return nullptr;
    LONG count = 0;
    profiles->GetCount(&count);
    for (LONG i = 0; i < count; ++i) {
        ComPtr<IUnknown> item;
        profiles->GetItem(i, item.ReleaseAndGetAddressOf());
        ComPtr<IEngineNode> profile = As<IEngineNode>(item.Get(), IID_IEngineNode);
        ComPtr<IUnknown> formatsItem;
        if (!profile || FAILED(profile->GetItem(jobkey::Formats, formatsItem.ReleaseAndGetAddressOf()))) continue;
        ComPtr<IEngineCollection> formats = As<IEngineCollection>(formatsItem.Get(), IID_IEngineCollection);
        LONG n = 0;
        if (!formats || FAILED(formats->GetCount(&n))) continue;
        for (LONG k = 0; k < n; ++k) {
            ComPtr<IUnknown> f;
            formats->GetItem(k, f.ReleaseAndGetAddressOf());
            // Matched by the IEngineNode pointer each item yields, so the first profile holding
            // that very node wins; null when none does.
            if (As<IEngineNode>(f.Get(), IID_IEngineNode).Get() == format) return profile;
        }
    }
    return nullptr;
}

double NodeReal(IEngineNode* node, const wchar_t* name, double fallback)
{
    CVariant raw, out;
    if (!node || FAILED(node->GetValue(name, &raw)) || raw.vt == VT_EMPTY) return fallback;
    return SUCCEEDED(VariantChangeType(&out, &raw, VT_R8)) ? out.dblVal : fallback;
}

// The display times the gallery manager keeps under the profile's
// "GalleryData": they are the trim ranges of the sources they name, and
// replace any ranges read from the sources themselves.
void ReadGalleryRanges(IEngineNode* profile, std::vector<CJobSource>& sources)
{
    ComPtr<IUnknown> dataItem, holder, itemsItem;
    if (FAILED(profile->GetItem(jobkey::GalleryData, dataItem.ReleaseAndGetAddressOf()))) return;
    ComPtr<IEngineProperty> data = As<IEngineProperty>(dataItem.Get(), IID_IEngineProperty);
    if (!data || FAILED(data->GetChildNode(holder.ReleaseAndGetAddressOf()))) return;
    ComPtr<IEngineNode> holderNode = As<IEngineNode>(holder.Get(), IID_IEngineNode);
    if (!holderNode || FAILED(holderNode->GetItem(jobkey::Items, itemsItem.ReleaseAndGetAddressOf()))) return;
    ComPtr<IEngineCollection> items = As<IEngineCollection>(itemsItem.Get(), IID_IEngineCollection);
    LONG count = 0;
    if (!items || FAILED(items->GetCount(&count))) return;
    // Ranges are gathered apart, so a source's list is replaced only when some item names it.
    std::vector<std::vector<CTrimRange>> ranges(sources.size());
    std::vector<bool> named(sources.size(), false);
    for (LONG i = 0; i < count; ++i) {
        ComPtr<IUnknown> item;
        items->GetItem(i, item.ReleaseAndGetAddressOf());
        ComPtr<IEngineNode> range = As<IEngineNode>(item.Get(), IID_IEngineNode);
        const int index = NodeInt(range.Get(), L"SourceIndex", -1);
        if (index < 0 || size_t(index) >= sources.size()) continue;
        // Marked before the range is checked: a source named only by invalid ranges ends with
        // none, which means the whole file.
        named[size_t(index)] = true;
        const double start = NodeReal(range.Get(), jobkey::StartTime, 0), end = NodeReal(range.Get(), jobkey::EndTime, 0);
        if (end > start && start >= 0) ranges[size_t(index)].push_back({std::llround(start * 1e7), std::llround(end * 1e7)});
    }
    for (size_t i = 0; i < sources.size(); ++i)
        if (named[i]) sources[i].ranges = std::move(ranges[i]);
}

}  // namespace

void ReadJobOperations(IConversionJob* job, IEngineNode* format, const mediaeng::FormatInfo& info,
                       CJobSettings& settings)
{
    CJobOperations& ops = settings.operations;
    // A reset, so nothing of an earlier read is kept.
    ops = CJobOperations();
    ops.streamCopy = info.id == mediaeng::kSameAsSourceFormat;
    // An empty imageEncoder marks a format that is not a picture one; the pointer is read, so it
    // must not be null.
    if (*info.imageEncoder) {
        ops.image.enabled = true;
        ops.image.encoder = info.imageEncoder;
        ops.image.sheet = NodeInt(format, jobkey::ScreenListEnable, 0) != 0;
        // Rows and columns below 1 become 1, and a negative start becomes 0.
        ops.image.rows = std::max(1, NodeInt(format, jobkey::ScreenListRows, 2));
        ops.image.cols = std::max(1, NodeInt(format, jobkey::ScreenListCols, 2));
        ops.image.startSeconds = std::max(0, NodeInt(format, jobkey::FrameShift, 0));
    }
    ComPtr<IEngineNode> profile = ProfileOf(job, format);
    // With no profile, split and join keep the defaults of CJobOperations.
    if (!profile) return;
    IEngineNode* p = profile.Get();
    ReadGalleryRanges(p, settings.sources);
    CSplitSettings& s = ops.split;
    s.use = NodeInt(p, jobkey::SplitUse, 0) != 0;
    s.type = NodeInt(p, jobkey::SplitType, 0);
    s.count = NodeInt(p, jobkey::SplitCountFrames, 2);
    s.stepSeconds = NodeInt(p, jobkey::SplitStep, 10);
    s.sizeMb = NodeInt(p, jobkey::SplitSize, 700);
    s.startSeconds = std::max(0, NodeInt(p, jobkey::SplitStartWith, 0));
    s.keepLast = NodeInt(p, jobkey::SplitLastVideo, 0) != 0;
    // A split wins over a join: the program never asks for both.
    ops.join.use = !s.use && NodeInt(p, jobkey::JoinType, 0) != 0;
    // Read whether or not a join is on.
    ops.join.imageSeconds = NodeInt(p, jobkey::JoinImageTime, 10);
}

}  // namespace mediaeng::job
