/*
 * Reads a conversion job's engine tree into CJobSettings while a CSchemaLock is held. The sources
 * come from the files node, and the trim ranges from the gallery data of the profile whose first
 * format is used. The output settings come from that format node, with ReadJobOperations filling
 * in the operations last. Each value is read by name with a fallback, so a missing or
 * unconvertible property takes its default rather than failing the read.
 */
#include "mediaeng/job/settings/JobTreeReader.h"
#include "engine/JobTreeKeys.h"
#include "engine/MediaSourceKeys.h"
#include "mediaeng/core/EngineTexts.h"
#include "mediaeng/core/FormatTable.h"
#include "mediaeng/job/settings/OperationsReader.h"
#include "mediaeng/probe/StreamNumbering.h"
#include "platform/TextConv.h"
#include <algorithm>
#include <cmath>
#include <cwchar>

using mediaeng::EngineText;
using mediaeng::EngineTextUtf8;

namespace mediaeng::job {

namespace {

// Null when unknown is null or lacks the interface; the callers chain these, so one missing link
// leaves every later step with null.
ComPtr<IEngineNode> NodeOf(IUnknown* unknown)
{
    ComPtr<IEngineNode> node;
    if (unknown) unknown->QueryInterface(IID_IEngineNode, reinterpret_cast<void**>(node.ReleaseAndGetAddressOf()));
    return node;
}

ComPtr<IEngineCollection> CollectionOf(IUnknown* unknown)
{
    ComPtr<IEngineCollection> c;
    if (unknown) unknown->QueryInterface(IID_IEngineCollection, reinterpret_cast<void**>(c.ReleaseAndGetAddressOf()));
    return c;
}

// An absent item, or a null node, gives an empty pointer, which NodeOf and CollectionOf pass on as
// null.
ComPtr<IUnknown> Child(IEngineNode* node, const wchar_t* name)
{
    ComPtr<IUnknown> item;
    if (node) node->GetItem(name, item.ReleaseAndGetAddressOf());
    return item;
}

// True with out holding the value as vt. False on a null node, a failed read or an empty value,
// which makes Int, Real and Text return their fallbacks.
bool Read(IEngineNode* node, const wchar_t* name, VARTYPE vt, CVariant& out)
{
    CVariant raw;
    if (!node || FAILED(node->GetValue(name, &raw)) || raw.vt == VT_EMPTY) return false;
    if (raw.vt == VT_BSTR && vt == VT_R8) {
        // Times come as texts of seconds too; parse them without the locale.
        const std::wstring text = BstrToWString(raw.bstrVal);
        wchar_t* end = nullptr;
        const double v = std::wcstod(text.c_str(), &end);
        // Only a text with no number at its start fails; what follows a number is ignored, so
        // "12.5s" reads as 12.5.
        if (end == text.c_str()) return false;
        out = CVariant(v);
        return true;
    }
    // Any other pair, texts included, is converted by VariantChangeType, and a failed conversion
    // counts as a missing value.
    return SUCCEEDED(VariantChangeType(&out, &raw, vt));
}

int Int(IEngineNode* node, const wchar_t* name, int fallback)
{
    CVariant v;
    return Read(node, name, VT_I4, v) ? v.lVal : fallback;
}

double Real(IEngineNode* node, const wchar_t* name, double fallback)
{
    CVariant v;
    return Read(node, name, VT_R8, v) ? v.dblVal : fallback;
}

std::wstring Text(IEngineNode* node, const wchar_t* name, const std::wstring& fallback)
{
    CVariant v;
    return Read(node, name, VT_BSTR, v) ? BstrToWString(v.bstrVal) : fallback;
}

// Takes item 0 of the first profile, in order, whose "Formats" holds at least one item; profiles
// with an empty or unreadable collection are skipped. profileOut is set only on success.
ComPtr<IEngineNode> FirstFormatNode(IConversionJob* job, ComPtr<IEngineNode>* profileOut = nullptr)
{
    ComPtr<IEngineCollection> profiles;
    if (FAILED(job->GetProfiles(profiles.ReleaseAndGetAddressOf())) || !profiles) return nullptr;
    LONG count = 0;
    profiles->GetCount(&count);
    for (LONG i = 0; i < count; ++i) {
        ComPtr<IUnknown> profile;
        profiles->GetItem(i, profile.ReleaseAndGetAddressOf());
        ComPtr<IEngineCollection> formats = CollectionOf(Child(NodeOf(profile.Get()).Get(), jobkey::Formats).Get());
        LONG n = 0;
        if (!formats || FAILED(formats->GetCount(&n)) || n < 1) continue;
        ComPtr<IUnknown> format;
        formats->GetItem(0, format.ReleaseAndGetAddressOf());
        if (ComPtr<IEngineNode> node = NodeOf(format.Get())) {
            if (profileOut) *profileOut = NodeOf(profile.Get());
            return node;
        }
    }
    return nullptr;
}

// The "Items" collection under the "GalleryData" property of a node.
ComPtr<IEngineCollection> GalleryItems(IEngineNode* node)
{
    // A null at any step flows to the next, and the result is then null.
    ComPtr<IEngineProperty> data;
    if (ComPtr<IUnknown> item = Child(node, jobkey::GalleryData))
        item->QueryInterface(IID_IEngineProperty, reinterpret_cast<void**>(data.ReleaseAndGetAddressOf()));
    ComPtr<IUnknown> holder;
    if (data) data->GetChildNode(holder.ReleaseAndGetAddressOf());
    return CollectionOf(Child(NodeOf(holder.Get()).Get(), jobkey::Items).Get());
}

// The trim ranges the gallery manager wrote: one item per range with the
// source's position in "Files" and its times in seconds, in order.
void ReadRanges(IEngineNode* profile, CJobSettings& settings)
{
    ComPtr<IEngineCollection> items = GalleryItems(profile);
    LONG count = 0;
    if (!items || FAILED(items->GetCount(&count))) return;
    for (LONG i = 0; i < count; ++i) {
        ComPtr<IUnknown> item;
        items->GetItem(i, item.ReleaseAndGetAddressOf());
        ComPtr<IEngineNode> range = NodeOf(item.Get());
        const int index = Int(range.Get(), L"SourceIndex", -1);
        // Items naming no source are dropped, as are ranges that end at or before their start or
        // that start before zero.
        if (index < 0 || size_t(index) >= settings.sources.size()) continue;
        const double start = Real(range.Get(), jobkey::StartTime, 0), end = Real(range.Get(), jobkey::EndTime, 0);
        if (end > start && start >= 0)
            settings.sources[size_t(index)].ranges.push_back({std::llround(start * 1e7), std::llround(end * 1e7)});
    }
}

// Paths each ended by a NUL, which no path holds.
std::vector<std::wstring> Paths(const std::wstring& names)
{
    // L"a\0\0b" gives {a, b}: empty pieces are skipped, a last path without its NUL is still
    // taken, and an empty text gives no paths.
    std::vector<std::wstring> paths;
    for (size_t at = 0, end; at < names.size(); at = end + 1) {
        end = names.find(L'\0', at);
        if (end == std::wstring::npos) end = names.size();
        if (end > at) paths.push_back(names.substr(at, end - at));
    }
    return paths;
}

void ReadSources(IConversionJob* job, CJobSettings& settings)
{
    ComPtr<IFilesNode> files;
    if (FAILED(job->GetFilesNode(files.ReleaseAndGetAddressOf())) || !files) return;
    LONG count = 0;
    files->GetCount(&count);
    for (LONG i = 0; i < count; ++i) {
        ComPtr<IUnknown> item;
        files->GetItem(i, item.ReleaseAndGetAddressOf());
        ComPtr<IEngineNode> node = NodeOf(item.Get());
        // An item that is not a node adds no source.
        if (!node) continue;
        CJobSource s;
        s.path = Text(node.Get(), sourcekey::FileName, L"");
        s.duration = Real(node.Get(), sourcekey::DurationByS, 0);
        s.virtualVideo = Int(node.Get(), sourcekey::IsVirtualVideoFile, 0) != 0;
        s.virtualDuration = Real(node.Get(), sourcekey::VirtualDuration, 0);
        s.videoStream = mediaeng::ChosenStream(node.Get(), sourcekey::IsVideo);
        s.audioStream = mediaeng::ChosenStream(node.Get(), sourcekey::IsAudio);
        s.addToJoin = Real(node.Get(), sourcekey::AddToJoin, 0) != 0;
        // Negative sizes count as unknown, 0.
        s.width = std::max(0, Int(node.Get(), sourcekey::Width, 0));
        s.height = std::max(0, Int(node.Get(), sourcekey::Height, 0));
        settings.sources.push_back(std::move(s));
    }
    ComPtr<IEngineNode> root = NodeOf(job);
    settings.leftOut = std::max(0, Int(root.Get(), jobkey::FilesLeftOut, 0));
    settings.leftOutFiles = Paths(Text(root.Get(), jobkey::FilesLeftOutNames, L""));
    settings.shownFiles = Paths(Text(root.Get(), jobkey::FilesShownNames, L""));
}

// The codec property of a format (its container's prefix), or null.
const wchar_t* CodecPrefix(int format)
{
    // Two ids can share a prefix (3 and 21, 5 and 6). An id with no case reads no codec names, and
    // EncoderFor then goes by the format's codec tags alone.
    switch (format) {
    case 1: return L"AVI";
    case 2: return L"WMV";
    case 3:
    case 21: return L"MPEG";
    case 4: return L"MOV";
    case 5:
    case 6: return L"FLASH";
    case 13: return L"MP4";
    case 14: return L"3GP";
    case 15: return L"3G2";
    case 16: return L"MKV";
    case 18: return L"F4V";
    default: return nullptr;
    }
}

std::string EncoderFor(const mediaeng::FormatInfo& f, const std::wstring& codecName, bool video)
{
    // The codec named in the tree wins when the format knows it and one of its encoders is
    // available. Otherwise the first of the format's video or audio tags with an available encoder
    // is taken. The result is empty when none is.
    if (!codecName.empty())
        if (const mediaeng::CodecInfo* c = mediaeng::FindCodecByName(f.id, codecName, video)) {
            std::string e = mediaeng::AvailableEncoder(*c);
            if (!e.empty()) return e;
        }
    for (int32_t tag : video ? f.videoTags : f.audioTags) {
        const mediaeng::CodecInfo* c = video ? mediaeng::FindVideoCodec(tag) : mediaeng::FindAudioCodec(tag);
        if (c) {
            std::string e = mediaeng::AvailableEncoder(*c);
            if (!e.empty()) return e;
        }
    }
    return {};
}

}  // namespace

ComPtr<IEngineNode> FirstFormatNodeOf(IConversionJob* job)
{
    // A null job gives null; the walk runs under a CSchemaLock, released on return.
    if (!job) return nullptr;
    CSchemaLock lock;
    return FirstFormatNode(job);
}

void FrameRateFromId(int id, int& num, int& den)
{
    // An id of 0 or below is the source's rate, 0/1.
    num = 0;
    den = 1;
    if (id <= 0) return;
    // 23976, 29970, 59940...: the NTSC rates, N x 1000/1001.
    const long long ntsc = std::llround(id * 1.001 / 1000.0) * 1000;
    // Only ids off a whole thousand qualify. For 23976, llround(23.999976) = 24, so ntsc = 24000,
    // and 24000 * 1000 / 1001 = 23976 is within 1, giving 24000/1001. For 12345, ntsc = 12000 and
    // 11988 is too far.
    if (id % 1000 != 0 && std::llabs(ntsc * 1000 / 1001 - id) <= 1) {
        num = int(ntsc);
        den = 1001;
        return;
    }
    // Any other id is in thousandths of a frame per second: 25000 gives 25000/1000.
    num = id;
    den = 1000;
}

double AspectFromId(int id)
{
    switch (id) {
    case 1: return 4.0 / 3.0;
    case 2: return 16.0 / 9.0;
    case 3: return 1.0;
    case 4: return 2.35;
    // Ids outside 1..4 mean the source's display aspect.
    default: return 0;
    }
}

HRESULT ReadJobTree(IConversionJob* job, CJobSettings& settings, std::wstring& error)
{
    if (!job) return E_POINTER;
    CSchemaLock lock;
    // The reset comes first, so nothing of an earlier read survives; on either failure below,
    // settings keep the sources and ranges already read.
    settings = CJobSettings();
    ReadSources(job, settings);

    ComPtr<IEngineNode> profile;
    ComPtr<IEngineNode> fmt = FirstFormatNode(job, &profile);
    // Called before the check: with no format the profile is null and nothing is read.
    ReadRanges(profile.Get(), settings);
    if (!fmt) {
        error = EngineText(text::kNoOutputFormat);
        return E_FAIL;
    }
    IEngineNode* n = fmt.Get();
    const int formatId = Int(n, jobkey::OutputFormatID, 0);
    const mediaeng::FormatInfo* f = mediaeng::FindFormat(formatId);
    // Same-as-source and picture formats pass without a muxer. Any other format fails without a
    // non-empty muxer name, as does an id FindFormat does not know.
    const bool special = f && (f->id == mediaeng::kSameAsSourceFormat || *f->imageEncoder);
    if (!f || (!special && (!f->muxer || !*f->muxer || *f->imageEncoder))) {
        error = EngineText(text::kFormatNotConvertible, formatId);
        return E_FAIL;
    }
    CJobOutput& o = settings.output;
    o.muxer = f->muxer;
    o.extension = Utf8ToWide(f->extension);

    const bool hasVideo = !f->videoTags.empty();
    CVideoOutput& v = o.video;
    // Video is on only when the format carries video tags and the tree does not turn it off.
    // Without tags no video encoder is picked.
    v.enabled = hasVideo && Int(n, jobkey::IncludeVideoStream, 1) != 0;
    const wchar_t* prefix = CodecPrefix(formatId);
    // Codec names live under keys built from the format's prefix; with no prefix both stay empty.
    const std::wstring videoCodec = prefix ? Text(n, jobkey::VideoCodecKey(prefix).c_str(), L"") : L"";
    const std::wstring audioCodec = prefix ? Text(n, jobkey::AudioCodecKey(prefix).c_str(), L"") : L"";
    if (hasVideo) v.encoder = EncoderFor(*f, videoCodec, true);
    v.bitrateMode = Int(n, jobkey::VideoBitrateMode, 0);
    v.bitrateKbps = Int(n, jobkey::VideoBitrate, 2000);
    v.quality = Int(n, jobkey::Quality, 75);
    v.keyFrames = Int(n, jobkey::KeyFrames, 100);
    v.profile = Int(n, jobkey::VideoProfile, 0);
    v.twoPass = Int(n, jobkey::TwoPass, 0) != 0;
    FrameRateFromId(Int(n, jobkey::FrameRateID, 0), v.frameRateNum, v.frameRateDen);
    v.displayAspect = AspectFromId(Int(n, jobkey::AspectRatioType, 0));
    v.resize = Text(n, jobkey::Resize, L"100%");
    v.resizeType = Int(n, jobkey::ResizeType, 0);
    // An absent "Resampling" reads as 1, bicubic.
    v.resampling = Int(n, jobkey::Resampling, 1);
    v.letterbox = Int(n, jobkey::CreateLitterbox, 0) != 0;
    v.letterboxColor = uint32_t(Int(n, jobkey::LitterboxColor, 0));

    CAudioOutput& a = o.audio;
    // Audio needs audio tags in the format and the tree's consent, but its encoder is picked
    // either way.
    a.enabled = !f->audioTags.empty() && Int(n, jobkey::IncludeAudioStream, 1) != 0;
    a.encoder = EncoderFor(*f, audioCodec, false);
    a.channels = Int(n, jobkey::Channels, 2);
    a.sampleRate = Int(n, jobkey::SamplingRate, 44100);
    a.bitrateKbps = Int(n, jobkey::AudioBitrate, 128);
    a.precision = Int(n, jobkey::AudioPrecision, 16);
    a.bitrateMode = Int(n, jobkey::AudioBitrateMode, 0);
    a.quality = Int(n, jobkey::AudioQuality, 75);

    CNamingSettings& nm = o.naming;
    nm.destinationFolder = Text(n, jobkey::DestinationFolder, L"");
    nm.pattern = Text(n, jobkey::FileNamePattern, L"*.*");
    nm.overwrite = Int(n, jobkey::IsOverwrite, 1) != 0;
    nm.duplicateFormat = Text(n, jobkey::FormatDublicateName, L"%02d");
    nm.numericFormat = Text(n, jobkey::FormatNumericVariable, L"%02d");
    nm.numericStart = Int(n, jobkey::NumericVarStartWidth, 0);
    nm.numericIncrement = Int(n, jobkey::NumericVarIncrement, 1);
    nm.webSafe = Int(n, jobkey::WebSafe, 0) != 0;
    nm.nameCase = Int(n, jobkey::NameCase, 0);
    nm.extensionCase = Int(n, jobkey::ExtensionCase, 0);
    nm.useFormatExtension = Int(n, jobkey::UseFormatExtension, 1) != 0;
    // Last, so the operations see the format and the sources already read; its gallery ranges
    // replace those of the sources they name.
    ReadJobOperations(job, n, *f, settings);
    return S_OK;
}

}  // namespace mediaeng::job
