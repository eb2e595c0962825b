/*
 * Registers the argument kinds of the job messages, picks the active output and writes its
 * settings into the job's format node, indexes the handed sources by COM identity, and writes each
 * source's per-stream flags. TransferOutput needs both an active output and a format node. It
 * writes the common settings, then the kind's own settings, then the kind's split or join when
 * there is an advanced block, and the editing last.
 */
#include "model/job/ParametersTransfer.h"
#include "engine/MediaSourceKeys.h"
#include "model/job/JobMessages.h"
#include "model/schema/ParametersObj.h"
#include "model/source/PropertyAccess.h"
#include <string>

void RegisterJobMessageArgs()
{
    // Each letter stands for one argument in the order the texts use them: "s" for a %ls string
    // and "d" for a %d integer.
    CMsgMng::SetMessageArgs(kMsgSourceSkipped, "s");
    CMsgMng::SetMessageArgs(kMsgEmptyTrimRange, "s");
    CMsgMng::SetMessageArgs(kMsgSourceSkippedWhy, "ss");
    CMsgMng::SetMessageArgs(kMsgSourceLeftOutAsSaid, "s");
    CMsgMng::SetMessageArgs(kMsgRunConverted, "dd");
    CMsgMng::SetMessageArgs(kMsgRunLeftOut, "d");
    CMsgMng::SetMessageArgs(kMsgRunShortened, "d");
}

CParametersTransfer::CParametersTransfer()
{
    RegisterJobMessageArgs();
    // m_inputDVD is declared after m_inputFiles, so it is destroyed first and its owner pointer
    // never outlives the list.
    m_inputDVD.m_owner = &m_inputFiles;
}

CParametersTransfer::~CParametersTransfer()
{
    // The handed sources are released before the job they were handed to.
    m_handedSources.clear();
    m_job = nullptr;
}

CParametersTransfer::EOutputKind CParametersTransfer::ActiveOutputKind()
{
    // The walk order (video, image, audio) is not the enum order (0, 2, 1). With video and audio
    // both on, video is taken.
    for (EOutputKind kind : {kVideoOutput, kImageOutput, kAudioOutput}) {
        const CParametersObj* settings = OutputSettings(kind);
        if (settings && settings->is_create) return kind;
    }
    return kNoOutput;
}

HRESULT CParametersTransfer::TransferOutput()
{
    ComPtr<IUnknown> format;
    // The format node is fetched before the checks, so a missing active output is reported ahead
    // of a missing format node.
    GetFormatNode(format.ReleaseAndGetAddressOf());
    const EOutputKind kind = ActiveOutputKind();
    if (kind == kNoOutput) {
        SendMsgError(kMsgNoActiveOutput);
        return E_FAIL;
    }
    if (!format) {
        SendMsgError(kMsgNoFormatNode);
        return E_FAIL;
    }
    // This cannot be null: ActiveOutputKind returned this kind only after OutputSettings(kind)
    // gave a non-null block.
    CParametersObj& output = *OutputSettings(kind);
    const CParametersObj* advanced = AdvancedSettings(kind);
    TransferCommonOutput(output, format.Get());
    switch (kind) {
    case kVideoOutput:
        TransferVideoSettings(output, format.Get());
        // Without an advanced block only the split or join step is skipped.
        if (advanced) TransferVideoSplitJoin(*advanced, format.Get());
        break;
    case kAudioOutput:
        TransferAudioSettings(output, format.Get());
        if (advanced) TransferAudioSplitJoin(*advanced, format.Get());
        break;
    case kImageOutput:
        TransferImageSettings(output, format.Get());
        if (advanced) TransferImageSplit(*advanced, format.Get());
        break;
    default: break;
    }
    TransferEditing(kind, format.Get());
    return S_OK;
}

namespace {
// An object's identity: its IUnknown, whichever interface it was reached by.
ComPtr<IUnknown> Identity(IUnknown* object)
{
    ComPtr<IUnknown> id;
    // Asking for IID_IUnknown yields the object's canonical pointer, so two different interfaces
    // of one object compare equal.
    if (object) object->QueryInterface(IID_IUnknown, id.ReleaseAndGetVoidAddress());
    return id;
}
}  // namespace

CJobSourceIndex::CJobSourceIndex(const CJobSourceList& sources)
{
    m_entries.reserve(sources.size());
    for (const CJobSource& s : sources) {
        // A null media gives a null identity and is not indexed, so it is never found.
        ComPtr<IUnknown> id = Identity(s.media.Get());
        // The first source of an identity wins, as a walk in order finds it.
        if (id) m_entries.emplace(id.Get(), s.entry);
    }
}

CKMFile* CJobSourceIndex::Find(IUnknown* media) const
{
    // The look-up normalises in the same way, so any interface of a listed source finds its entry.
    const ComPtr<IUnknown> id = Identity(media);
    if (!id) return nullptr;
    const auto found = m_entries.find(id.Get());
    // The map keeps raw pointers; the temporary id is released here, and the list's sources keep
    // the objects alive.
    return found == m_entries.end() ? nullptr : found->second;
}

HRESULT CParametersTransfer::TransferStreamFlags(const CJobSourceList& sources)
{
    // Every source's entry must be non-null; it is read for each stream slot.
    for (const CJobSource& s : sources) {
        for (int n = 0; n < CKMFile::kStreamSlots; ++n) {
            const auto set = [&](const wchar_t* list, int32_t flag) {
                SetSourceProperty(s.media.Get(), sourcekey::StreamSwitch(list, n).c_str(), CVariant(flag));
            };
            set(sourcekey::IsAudio, s.entry->m_audioFlags[n]);
            set(sourcekey::IsVideo, s.entry->m_videoFlags[n]);
            set(sourcekey::IsImage, s.entry->m_imageFlags[n]);
        }
    }
    // Always S_OK.
    return S_OK;
}
