/*
 * Gives the preview the frame for an entry. A video at position 0 shows the first frame kept in
 * its stream info, other positions go through RequestFrame, and a picture comes from the picture
 * reader. Anything else, or an entry with a frame error, gives no frame.
 */
#include "player/PlayerImpl.h"

HRESULT CPlayerImpl::GetFrame(CKMFile* entry, FRAME_RECORD** r)
{
    // Nothing of the file shown before stays in the preview.
    auto noPicture = [r] {
        if (r)
            *r = nullptr;
        return 0;
    };
    if (!entry || entry->m_frameError)
        return noPicture();
    if (entry->m_hasVideo) {
        const CStreamInfo* info = entry->GetStreamInfo();
        if (entry->m_currentPosition == 0 && r && info && info->dataSize) {
            m_streamRecord.cbFormat = info->formatSize;
            m_streamRecord.pbFormat = const_cast<BYTE*>(info->format.data());
            m_streamRecord.cbData = info->dataSize;
            m_streamRecord.pbData = const_cast<BYTE*>(info->data.data());
            *r = &m_streamRecord;
            return 0;
        }
        return RequestFrame(entry, r);
    }
    if (!IsPicture(entry))
        return noPicture();  // a sound
    // A call without r forgets a failed read, so the next Get reads the picture again.
    if (!r)
        m_pictures.Retry(entry);
    m_pictures.Get(entry, r);  // null until read
    return 0;
}
