/*
 * Splits the edit of a turned or flipped picture into two routes. Planar YUV pictures whose chroma
 * is subsampled alike in both directions are turned and flipped here by a plane copy into a pooled
 * picture. The rest of the chain then runs with no rotation or flips. Every other picture takes
 * the whole chain in one stage.
 */
#include "mediaeng/job/encode/TurnFirstEdit.h"
#include "mediaeng/frame/PlanarTurn.h"
#include "mediaeng/job/encode/DecodedPicture.h"
extern "C" {
#include <libavutil/pixdesc.h>
}

namespace mediaeng::job {

namespace {

// A turn swaps the two directions of chroma subsampling: only pictures whose
// chroma is subsampled alike in both stay in their format.
bool TurnsOnPlanes(const AVFrame& f)
{
    const AVPixFmtDescriptor* d = av_pix_fmt_desc_get(AVPixelFormat(f.format));
    return IsPlanarYuv(AVPixelFormat(f.format)) && d && d->log2_chroma_w == d->log2_chroma_h;
}

}  // namespace

// The rotation is folded to quarter turns 0 to 3, with negatives wrapped: -90 gives ((-1)%4+4)%4 =
// 3.
CTurnFirstEdit::CTurnFirstEdit(const EditChain& settings)
    : m_quarter(((settings.rotateDegrees / 90) % 4 + 4) % 4),
      m_flipH(settings.flipH != 0),
      m_flipV(settings.flipV != 0),
      m_whole(std::make_unique<CFrameChainEdit>(settings))
{
    // The second stage gets the same settings minus the turn and flips, so they are not applied
    // twice.
    EditChain rest = settings;
    rest.rotateDegrees = 0;
    rest.flipH = rest.flipV = 0;
    m_rest = MakeEditStage(rest);
}

HRESULT CTurnFirstEdit::Process(av::FramePtr& frame, double time)
{
    if (!frame || frame->width <= 0 || frame->height <= 0) return E_INVALIDARG;
    if (!TurnsOnPlanes(*frame)) return m_whole->Process(frame, time);
    int w = 0, h = 0;
    frame::TurnedSize(m_quarter, frame->width, frame->height, w, h);
    // The copy has the turned size in the same pixel format. The properties are copied so that
    // timestamps and colour tags carry over.
    av::FramePtr turned = m_pool.Get(w, h, AVPixelFormat(frame->format));
    if (!turned) return E_OUTOFMEMORY;
    av_frame_copy_props(turned.get(), frame.get());
    if (!frame::TurnPlanar(PlanarOf(*frame), PlanarOf(*turned), m_quarter, m_flipH, m_flipV)) return E_FAIL;
    frame = std::move(turned);
    return m_rest->Process(frame, time);
}

void CTurnFirstEdit::OutputFormat(int& width, int& height, AVPixelFormat& format) const
{
    // The size and format come from the whole chain, which includes the turn.
    m_whole->OutputFormat(width, height, format);
}

void CTurnFirstEdit::SetDuration(double seconds)
{
    // Both stages get the duration, since either one may process a given picture.
    m_rest->SetDuration(seconds);
    m_whole->SetDuration(seconds);
}

}  // namespace mediaeng::job
