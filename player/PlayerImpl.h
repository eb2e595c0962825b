#pragma once
// The still picture of an entry: video from the grab cache or the entry's
// first-frame cache, pictures from the picture reader (read on its thread),
// nothing for sound.
#include "player/PictureReader.h"
#include "player/PlayVideoImpl.h"

class CPlayerImpl : public CPlayVideoImpl {
public:
    using CPlayVideoImpl::CPlayVideoImpl;

    // r may be null. Returns 0, or 1 when refused. A picture that is still
    // being read, or whose read failed, gives *r null: PictureState tells
    // which. A call without r is the entry's selection: a picture whose read
    // failed is read again.
    HRESULT GetFrame(CKMFile* entry, FRAME_RECORD** r);

    // Whether entry is a picture file (a frame size without video).
    static bool IsPicture(const CKMFile* entry) { return entry && !entry->m_hasVideo && entry->m_hasFrameSize; }
    // Where the picture of a picture entry stands, and why its read failed.
    CPictureReader::State PictureState(CKMFile* entry) { return m_pictures.Get(entry, nullptr); }
    std::wstring PictureError(CKMFile* entry) const { return m_pictures.Error(entry); }
    // See CPictureReader::SetBeforeRead.
    void SetBeforePictureRead(std::function<void()> hook) { m_pictures.SetBeforeRead(std::move(hook)); }

private:
    // A picture read: the window that asked for it paints again.
    void OnPictureRead()
    {
        if (m_hGrabNotify)
            m_hGrabNotify->OnPlayerMessage(kMsgGrabReady, 0, 0);
    }

    FRAME_RECORD m_streamRecord;  // a view of the entry's cached first frame
    CPictureReader m_pictures{m_poster, [this] { OnPictureRead(); }};
};
