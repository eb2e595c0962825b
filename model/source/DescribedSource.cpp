#include "model/source/DescribedSource.h"
#include "engine/EngineIds.h"
#include "engine/EngineNode.h"
#include "engine/MediaSourceKeys.h"
#include "model/source/KMFile.h"
#include "model/source/PropertyAccess.h"
#include "platform/ClassRegistry.h"

ComPtr<IUnknown> DescribeSource(const CKMFile& entry)
{
    CoInitialize();
    ComPtr<IEngineNode> node;
    if (FAILED(CoCreate(CLSID_MediaSource, node)) || !node) return nullptr;
    IUnknown* source = node.Get();
    SetSourceProperty(source, sourcekey::FileName, CVariant(entry.m_fileName));
    SetSourceProperty(source, sourcekey::Type, CVariant(entry.m_sourceType));
    // What the run reads of a source it has not opened yet: the length weighs
    // its progress, the picture size plans its lanes.
    if (entry.m_duration > 0)
        SetSourceProperty(source, sourcekey::DurationByS, CVariant(static_cast<double>(entry.m_duration) / 1e7));
    if (entry.m_hasFrameSize) {
        SetSourceProperty(source, sourcekey::Width, CVariant(entry.m_width));
        SetSourceProperty(source, sourcekey::Height, CVariant(entry.m_height));
    }
    return ComPtr<IUnknown>(source);
}

bool IsDescribedStill(const CKMFile& entry)
{
    return entry.m_hasFrameSize != 0 && entry.m_hasVideo == 0;
}
