/*
 * Forwards the engine's frame calls to the player's protected hooks. QueryInterface hands out this
 * object as either frame interface without counting a reference. DrawFrame and UpdatePosition drop
 * their reserved argument. TakeFrame goes to OnTakeFrame, whose default copies through
 * OnDrawFrame.
 */
#include "player/FrameDrawImpl.h"

HRESULT CFrameDrawImpl::QueryInterface(REFIID iid, void** out)
{
    if (!out) return E_POINTER;
    if (iid == IID_IFrameDraw) {
        *out = static_cast<IFrameDraw*>(this);
        return S_OK;
    }
    if (iid == IID_IFrameTake) {
        *out = static_cast<IFrameTake*>(this);
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

HRESULT CFrameDrawImpl::DrawFrame(DWORD formatSize, BYTE* format, DWORD dataSize, BYTE* data, REFERENCE_TIME* time,
                                  DWORD)
{
    return OnDrawFrame(formatSize, format, dataSize, data, time);
}

HRESULT CFrameDrawImpl::UpdatePosition(REFERENCE_TIME* time, DWORD)
{
    return OnUpdatePosition(time);
}

HRESULT CFrameDrawImpl::TakeFrame(DWORD formatSize, BYTE* format, CPaddedBuffer& data, REFERENCE_TIME* time)
{
    return OnTakeFrame(formatSize, format, data, time);
}
