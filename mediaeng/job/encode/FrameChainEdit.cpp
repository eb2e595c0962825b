#include "mediaeng/job/encode/FrameChainEdit.h"
#include "mediaeng/job/encode/DecodedPicture.h"
#include "mediaeng/job/encode/TurnFirstEdit.h"
#include "mediaeng/av/FramePool.h"
#include "engine/JobTreeKeys.h"
#include "engine/EngineNode.h"
#include "engine/EditChainRunner.h"
#include "mediaeng/frame/FrameBuffer.h"
#include "mediaeng/frame/FrameFilterSettingsObj.h"
#include "mediaeng/watermark/WatermarkNodeReader.h"
#include <cstring>

namespace mediaeng::job {

namespace {

int IntOf(IEngineNode* node, const wchar_t* name, int fallback)
{
    CVariant raw, v;
    if (!node || FAILED(node->GetValue(name, &raw)) || raw.vt == VT_EMPTY) return fallback;
    return SUCCEEDED(VariantChangeType(&v, &raw, VT_I4)) ? v.lVal : fallback;
}

ComPtr<IUnknown> FirstFilterItem(IEngineNode* format)
{
    ComPtr<IUnknown> filters;
    if (FAILED(format->GetItem(jobkey::Filters, filters.ReleaseAndGetAddressOf())) || !filters) return nullptr;
    ComPtr<IEngineCollection> list;
    filters->QueryInterface(IID_IEngineCollection, reinterpret_cast<void**>(list.ReleaseAndGetAddressOf()));
    LONG count = 0;
    if (!list || FAILED(list->GetCount(&count)) || count < 1) return nullptr;
    ComPtr<IUnknown> item;
    list->GetItem(0, item.ReleaseAndGetAddressOf());
    return item;
}

}  // namespace

EditChain ReadEditChain(IEngineNode* n)
{
    EditChain s;
    if (!n) return s;
    CSchemaLock lock;
    const tag_ERASEPARAM none;
    s.rotateDegrees = IntOf(n, jobkey::Rotate, 0) * 90;
    s.flipH = IntOf(n, jobkey::FlipH, 0);
    s.flipV = IntOf(n, jobkey::FlipV, 0);
    s.crop = RECT{IntOf(n, jobkey::Crop_Left, 0), IntOf(n, jobkey::Crop_Top, 0), IntOf(n, jobkey::Crop_Right, 0),
                  IntOf(n, jobkey::Crop_Bottom, 0)};
    s.eraser.nType = IntOf(n, jobkey::EraserType, none.nType);
    s.eraser.nLeft = IntOf(n, jobkey::EraserLeft, none.nLeft);
    s.eraser.nRight = IntOf(n, jobkey::EraserRight, none.nRight);
    s.eraser.nTop = IntOf(n, jobkey::EraserTop, none.nTop);
    s.eraser.nBottom = IntOf(n, jobkey::EraserBottom, none.nBottom);
    s.eraser.nStrength = IntOf(n, jobkey::EraserStrength, none.nStrength);
    s.eraser.nCell = IntOf(n, jobkey::EraserCell, none.nCell);
    if (ComPtr<IUnknown> item = FirstFilterItem(n)) mediaeng::frame::ReadFilterObject(item.Get(), s.filters);
    mediaeng::watermark::ReadWatermarkItems(n, s.watermarks);
    return s;
}

std::vector<std::wstring> WatermarkFiles(const EditChain& chain)
{
    std::vector<std::wstring> files;
    for (const WatermarkEntry& w : chain.watermarks)
        if ((w.desc.kind == WATERMARK_PICTURE || w.desc.kind == WATERMARK_MEDIA) && !w.desc.path.empty())
            files.push_back(w.desc.path);
    return files;
}

std::unique_ptr<IFrameEditStage> MakeEditStage(const EditChain& chain)
{
    if (chain.IsIdentity()) return std::make_unique<CPassThroughEdit>();
    if (chain.Turns()) return std::make_unique<CTurnFirstEdit>(chain);
    return std::make_unique<CFrameChainEdit>(chain);
}

struct CFrameChainEdit::Impl {
    CEditChainRunner chain{CEditChainRunner::Use::Conversion};
    mediaeng::frame::CFrameOutput rgb;  // the RGB working picture: later steps change it where it is
    av::CFramePool pool;          // the pictures handed on

    const EditChain& Edits() const { return chain.Chain(); }
    // Every step can work on the decoder's YUV picture. A cut through a
    // chroma sample would shift colour against luma by half a pixel: such a
    // crop goes through RGB as the preview's does.
    bool PlanarRoute(const AVFrame& f) const
    {
        const mediaeng::frame::Margins m = CropMargins(Edits().crop, f.width, f.height);
        return IsPlanarYuv(AVPixelFormat(f.format)) && ChromaAligned(f, m.left, m.top) && !Edits().Turns() &&
               (!Edits().Erases() || chain.Eraser().WorksOnPlanar()) && chain.Filters().WorksOnPlanar();
    }

    // Runs the RGB chain on a record; header-only when data is null. The crop
    // is left out when the picture came cut already.
    HRESULT Run(FRAME_RECORD& r, double time, bool cropped)
    {
        const HRESULT hr = chain.Reshape(r, cropped);
        return SUCCEEDED(hr) ? chain.Finish(r, REFERENCE_TIME(time * 1e7)) : hr;
    }

    HRESULT ProcessPlanar(av::FramePtr& frame, double time);
    HRESULT ProcessRgb(av::FramePtr& frame, double time);
    HRESULT ToOutput(const FRAME_RECORD& r, AVPixelFormat inFormat, av::FramePtr& out);
};

HRESULT CFrameChainEdit::Impl::ProcessPlanar(av::FramePtr& frame, double time)
{
    av::FramePtr view = CroppedView(*frame, CropMargins(Edits().crop, frame->width, frame->height));
    if (!view) return E_OUTOFMEMORY;
    if (Edits().Erases() || !Edits().filters.IsIdentity() || !Edits().watermarks.empty()) {
        // The decoder keeps its pictures for reference: edits go to a picture of our own.
        av::FramePtr out = pool.Get(view->width, view->height, AVPixelFormat(view->format));
        if (!out) return E_OUTOFMEMORY;
        av_frame_copy_props(out.get(), view.get());
        const PlanarView dst = PlanarOf(*out);
        // Erase, filter, then mark, as in RGB and in the preview: a curve (gamma,
        // a midtone, hue) of a blur's or a cell's mean is not the mean of the
        // curve, so the eraser must see the picture as it came.
        HRESULT hr = S_OK;
        if (Edits().Erases()) {
            if (av_frame_copy(out.get(), view.get()) < 0) return E_FAIL;
            hr = chain.Eraser().ErasePlanar(dst);
            if (SUCCEEDED(hr)) hr = chain.Filters().FilterPlanar(dst, dst);
        } else {
            hr = chain.Filters().FilterPlanar(PlanarOf(*view), dst);
        }
        if (SUCCEEDED(hr)) hr = chain.Filters().DrawMarksPlanar(dst, REFERENCE_TIME(time * 1e7), chain.DurationTime());
        if (FAILED(hr)) return hr;
        view = std::move(out);
    }
    frame = std::move(view);
    return S_OK;
}

HRESULT CFrameChainEdit::Impl::ProcessRgb(av::FramePtr& frame, double time)
{
    const auto inFormat = AVPixelFormat(frame->format);
    // Cut the YUV picture before it becomes RGB when nothing turns it first
    // and the cut keeps chroma samples whole: less to convert, nothing to copy.
    const mediaeng::frame::Margins m = CropMargins(Edits().crop, frame->width, frame->height);
    const bool cropFirst = Edits().HasCrop() && !Edits().Turns() && IsPlanarYuv(inFormat) && ChromaAligned(*frame, m.left, m.top);
    av::FramePtr view = cropFirst ? CroppedView(*frame, m) : av::FramePtr();
    if (cropFirst && !view) return E_OUTOFMEMORY;
    const AVFrame& src = cropFirst ? *view : *frame;
    const int w = src.width, h = src.height;

    const BITMAPINFOHEADER hdr = mediaeng::frame::MakeRgbHeader(w, h, 3, false);
    const mediaeng::frame::PixelView pic = rgb.Prepare(hdr, true, nullptr);
    mediaeng::frame::PlaneSet dst;
    dst.data[0] = pic.top;
    dst.stride[0] = int(pic.stride);
    if (!mediaeng::frame::ConvertInBands(PlanesOf(src), AVPixelFormat(src.format), dst, AV_PIX_FMT_BGR24, w, h, SWS_POINT))
        return E_FAIL;
    FRAME_RECORD r;
    rgb.Publish(&r.cbFormat, &r.pbFormat, &r.cbData, &r.pbData);
    const HRESULT hr = Run(r, time, cropFirst);
    if (FAILED(hr) || !r.pbFormat || !r.pbData) return FAILED(hr) ? hr : E_FAIL;
    av::FramePtr out;
    const HRESULT made = ToOutput(r, inFormat, out);
    if (FAILED(made)) return made;
    av_frame_copy_props(out.get(), frame.get());
    frame = std::move(out);
    return S_OK;
}

// The chain's RGB result as the picture handed on: back in the decoder's YUV
// format when it came in one (so the encoder takes it as it is), else RGB.
HRESULT CFrameChainEdit::Impl::ToOutput(const FRAME_RECORD& r, AVPixelFormat inFormat, av::FramePtr& out)
{
    const auto* hdr = reinterpret_cast<const BITMAPINFOHEADER*>(r.pbFormat);
    const int ow = hdr->biWidth, oh = std::abs(hdr->biHeight);
    const int bytes = hdr->biBitCount / 8;
    if (ow <= 0 || oh <= 0 || (bytes != 3 && bytes != 4) || hdr->biCompression != BI_RGB) return E_FAIL;
    if (r.cbData < DibStride(ow, hdr->biBitCount) * DWORD(oh)) return E_FAIL;
    const mediaeng::frame::PixelView v = mediaeng::frame::ViewOf(*hdr, r.pbData);
    const AVPixelFormat rgbFormat = bytes == 3 ? AV_PIX_FMT_BGR24 : AV_PIX_FMT_BGR0;
    const AVPixelFormat outFormat = IsPlanarYuv(inFormat) ? inFormat : rgbFormat;
    out = pool.Get(ow, oh, outFormat);
    if (!out) return E_OUTOFMEMORY;
    mediaeng::frame::PlaneSet src;
    src.data[0] = v.top;
    src.stride[0] = int(v.stride);
    if (!mediaeng::frame::ConvertInBands(src, rgbFormat, PlanesOf(*out), outFormat, ow, oh, SWS_BILINEAR)) return E_FAIL;
    return S_OK;
}

CFrameChainEdit::CFrameChainEdit(const EditChain& chain) : m_impl(std::make_unique<Impl>())
{
    m_impl->chain.SetChain(chain);
}

CFrameChainEdit::~CFrameChainEdit() = default;

void CFrameChainEdit::OutputFormat(int& width, int& height, AVPixelFormat& format) const
{
    Impl& s = *m_impl;
    BITMAPINFOHEADER h;
    h.biWidth = width;
    h.biHeight = height;
    h.biSizeImage = DibStride(width, 24) * DWORD(height);
    FRAME_RECORD r{sizeof h, reinterpret_cast<BYTE*>(&h), 0, nullptr};
    if (SUCCEEDED(s.Run(r, 0, false)) && r.pbFormat) {
        const auto* out = reinterpret_cast<const BITMAPINFOHEADER*>(r.pbFormat);
        width = out->biWidth;
        height = std::abs(out->biHeight);
    }
    if (!IsPlanarYuv(format)) format = AV_PIX_FMT_BGR24;
}

HRESULT CFrameChainEdit::Process(av::FramePtr& frame, double time)
{
    Impl& s = *m_impl;
    if (!frame || frame->width <= 0 || frame->height <= 0) return E_INVALIDARG;
    if (s.PlanarRoute(*frame)) return s.ProcessPlanar(frame, time);
    return s.ProcessRgb(frame, time);
}

void CFrameChainEdit::SetDuration(double seconds)
{
    m_impl->chain.SetDuration(seconds);
}

}  // namespace mediaeng::job
