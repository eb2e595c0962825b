#include "model/source/ComFile.h"
#include "engine/MediaSourceKeys.h"
#include "model/source/MediaKind.h"
#include "model/source/PropertyAccess.h"

namespace {

// The named value as a 32-bit integer; *out stays as it is when the object
// has no such value.
void ReadInt(IUnknown* object, const wchar_t* name, int32_t* out)
{
    CVariant v;
    GetSourcePropertyValue(object, name, &v);
    if (v.vt != VT_EMPTY) *out = v.AsInt();
}

}  // namespace

CComFile& CComFile::operator=(IUnknown* object)
{
    // A new object at the address of one released before must not pass for
    // it: the cache is for the object held.
    if (object != m_object.Get()) m_cachedFor = nullptr;
    m_object = ComPtr<IUnknown>(object);
    return *this;
}

HRESULT CComFile::FetchParams()
{
    IUnknown* object = m_object.Get();
    if (!object || object == m_cachedFor) return S_OK;
    m_cachedFor = object;
    m_aspectRatio = 1.0;
    m_width = m_height = m_displayWidth = m_displayHeight = 0;
    ReadInt(object, sourcekey::Width, &m_width);
    ReadInt(object, sourcekey::Height, &m_height);
    ReadInt(object, sourcekey::DisplayWidth, &m_displayWidth);
    ReadInt(object, sourcekey::DisplayHeight, &m_displayHeight);
    CVariant aspect;
    GetSourcePropertyValue(object, sourcekey::AspectRatio, &aspect);
    if (aspect.vt != VT_EMPTY) m_aspectRatio = aspect.AsDouble(1.0);
    m_image = IsImageSource(object) ? 1 : 0;
    m_audioOnly = IsAudioOnlySource(object) ? 1 : 0;
    m_video = IsVideoSource(object) ? 1 : 0;
    return S_OK;
}

HRESULT CComFile::GetResolution(int32_t* width, int32_t* height)
{
    FetchParams();
    if (width) *width = m_width;
    if (height) *height = m_height;
    return S_OK;
}

HRESULT CComFile::GetDisplayResolution(int32_t* width, int32_t* height)
{
    FetchParams();
    if (width) *width = m_displayWidth;
    if (height) *height = m_displayHeight;
    return S_OK;
}

HRESULT CComFile::GetAspectRatio(double* ratio)
{
    FetchParams();
    if (ratio) *ratio = m_aspectRatio;
    return S_OK;
}

BOOL CComFile::IsImageFile()
{
    FetchParams();
    return m_image;
}

BOOL CComFile::IsVideoFile()
{
    FetchParams();
    return m_video;
}

BOOL CComFile::IsAudioFile()
{
    FetchParams();
    return m_audioOnly;
}
