/*
 * Looks up named children of engine job nodes through GetNodeItem and casts each to the wanted
 * interface, so a missing child or interface gives null. OpenFormatsNode and CloseFormatsNode
 * bracket a holder's use: opening first closes whatever the holder had and then sets the new
 * collection's mode, and closing, which the destructor also does, puts the collection back to mode
 * 0.
 */
#include "model/job/JobTreeAccess.h"
#include "engine/JobTreeKeys.h"
#include "model/source/PropertyAccess.h"

namespace {

// Does nothing when the collection is null or has no IFormatsMode interface.
void SetFormatsMode(IEngineCollection* formats, LONG mode)
{
    if (!formats) return;
    if (ComPtr<IFormatsMode> m = ComPtr<IUnknown>(formats).As<IFormatsMode>()) m->SetMode(mode);
}

}  // namespace

ComPtr<IFilesNode> GetFilesNode(IUnknown* job)
{
    return GetNodeItem(job, jobkey::Files).As<IFilesNode>();
}

ComPtr<IEngineProperty> GetNamedProperty(IUnknown* object, const wchar_t* name, VARIANT* value)
{
    ComPtr<IEngineProperty> property = GetNodeItem(object, name).As<IEngineProperty>();
    // *value is filled only when the child exists, so a missing child leaves it untouched.
    if (property && value) property->GetValue(value);
    return property;
}

ComPtr<IEngineCollection> GetProfilesNode(IUnknown* object)
{
    return GetNodeItem(object, jobkey::Profiles).As<IEngineCollection>();
}

void ResetGalleryData(IUnknown* object, const wchar_t* name)
{
    ComPtr<IEngineProperty> property = GetNamedProperty(object, name, nullptr);
    if (ComPtr<IGalleryData> data = property.As<IGalleryData>()) data->Update(0, 0, 1);
}

void OpenFormatsNode(CFormatsNodeHolder& holder, IUnknown* node, int gallery)
{
    // A collection held from an earlier node goes back to mode 0 before it is replaced.
    CloseFormatsNode(holder);
    holder.m_node = ComPtr<IUnknown>(node);
    holder.m_formats = GetNodeItem(node, jobkey::Formats).As<IEngineCollection>();
    LONG mode = 0;
    if (gallery) {
        // Example: gallery 1 with GalleryType 1 gives mode 3; gallery 1 with GalleryType 2, or
        // gallery 0, gives mode 0.
        if (GetSourceProperty(node, jobkey::GalleryType).AsInt() == 1) mode = 3;
    }
    SetFormatsMode(holder.m_formats.Get(), mode);
    holder.m_gallery = gallery;
}

void CloseFormatsNode(CFormatsNodeHolder& holder)
{
    if (holder.m_node) {
        // The collection is looked up again from the held node rather than taken from m_formats,
        // so a holder without a node resets nothing.
        ComPtr<IEngineCollection> formats = GetNodeItem(holder.m_node.Get(), jobkey::Formats).As<IEngineCollection>();
        SetFormatsMode(formats.Get(), 0);
    }
    holder.m_node = nullptr;
    holder.m_formats = nullptr;
    holder.m_gallery = 0;
}

CFormatsNodeHolder::~CFormatsNodeHolder()
{
    CloseFormatsNode(*this);
}

int AllowsTwoPass(const std::wstring& codec)
{
    // The comparison is exact and case-sensitive: "screen video" gives 1.
    return codec == L"Screen video" ? 0 : 1;
}
