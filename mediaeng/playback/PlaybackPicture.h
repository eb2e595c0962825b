#pragma once
// Turns decoded pictures into the frame record the preview draws: a 40-byte
// BITMAPINFOHEADER format block and 24-bit bottom-up rows padded to 4 bytes.
#include "mediaeng/av/FrameScaler.h"
#include "mediaeng/av/PaddedBuffer.h"
#include "mediaeng/frame/AlphaFlatten.h"
#include "mediaeng/playback/PlaybackFFmpeg.h"
#include "platform/Bitmap.h"

namespace mediaeng::playback {

class CPlaybackPicture {
public:
    // Converts one frame; the blocks stay valid until the next call. A
    // transparent picture is shown over white, as a picture output shows it.
    HRESULT Convert(const AVFrame* frame);

    const BITMAPINFOHEADER& Header() const { return m_header; }
    DWORD FormatSize() const { return sizeof(BITMAPINFOHEADER); }
    BYTE* Format() { return reinterpret_cast<BYTE*>(&m_header); }
    DWORD DataSize() const { return static_cast<DWORD>(m_data.size()); }
    BYTE* Data() { return m_data.data(); }
    // The picture's block, for a sink that takes it (IFrameTake); call
    // BlockReturned after, so that a block not of the picture's size is
    // made anew with the next frame.
    av::CPaddedBuffer& Block() { return m_data; }
    void BlockReturned()
    {
        if (m_data.size() != m_header.biSizeImage) m_width = m_height = 0;
    }

private:
    HRESULT ConvertOpaque(const AVFrame& frame);

    av::CFrameScaler m_scaler;
    CAlphaFlattener m_flattener;
    int m_width = 0, m_height = 0;
    BITMAPINFOHEADER m_header;
    av::CPaddedBuffer m_data;   // libswscale writes it, bottom row first
    av::CPaddedBuffer m_roomy;  // rows with room for whole blocks, when m_data's have none
};

}  // namespace mediaeng::playback
