#pragma once
// The picture facts of an engine object (a media source): its sizes, aspect
// ratio and whether it is an image, a video or sound only, read once for each
// object and then answered from the cache.
#include "platform/Types.h"
#include "platform/Unknown.h"

class CComFile {
public:
    CComFile() = default;
    explicit CComFile(IUnknown* object) : m_object(object) {}

    CComFile& operator=(IUnknown* object);
    CComFile& operator=(const ComPtr<IUnknown>& object) { return *this = object.Get(); }
    IUnknown* Get() const { return m_object.Get(); }

    // Reads the facts unless they are those of the object held already.
    HRESULT FetchParams();
    HRESULT GetResolution(int32_t* width, int32_t* height);
    HRESULT GetDisplayResolution(int32_t* width, int32_t* height);
    HRESULT GetAspectRatio(double* ratio);
    BOOL IsImageFile();
    BOOL IsVideoFile();
    BOOL IsAudioFile();  // sound and no video

private:
    ComPtr<IUnknown> m_object;
    int32_t m_width = 0, m_height = 0;
    int32_t m_displayWidth = 0, m_displayHeight = 0;
    double m_aspectRatio = 1.0;
    BOOL m_image = 0, m_video = 0, m_audioOnly = 0;
    // Compared only, never used: the object the facts were read from.
    const IUnknown* m_cachedFor = nullptr;
};
