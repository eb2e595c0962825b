/*
 * Draws a list of watermark items onto RGB or planar YUV frames and records where each one landed.
 * SetItems or SetProperty replaces the items, and SetImageSize fixes the image area and scale.
 * Draw or DrawPlanar read the frame and call DrawItems with a blend callback. DrawItems fades each
 * item by transparency and timing, gets its sprite from SpriteFor and places it with
 * PlaceWatermark. SpriteFor renders again only when zoom, frame size or media time changed. One
 * mutex guards the items, image size and records, and is held while blending.
 */
#include "engine/WatermarkEngine.h"
#include "engine/MsgMng.h"
#include "mediaeng/frame/FrameBuffer.h"
#include "engine/PlanarView.h"
#include "mediaeng/watermark/FontChoice.h"
#include "mediaeng/watermark/MediaFrameSource.h"
#include "platform/TextConv.h"
#include "mediaeng/watermark/SpriteRender.h"
#include "mediaeng/watermark/WatermarkLayout.h"
#include "mediaeng/watermark/WatermarkNodeReader.h"
#include "mediaeng/watermark/WatermarkTiming.h"
#include <algorithm>
#include <cmath>
#include <functional>
#include <mutex>

using namespace mediaeng::watermark;
using mediaeng::frame::FrameIn;

namespace {

constexpr UINT IDS_WATERMARK_PICTURE_MISSING = 5901;
constexpr UINT IDS_WATERMARK_MEDIA_MISSING = 5902;
constexpr UINT IDS_WATERMARK_FONT_MISSING = 5903;
// The file messages carry the path; the font message the asked and the used family.
const bool g_argsRegistered = (CMsgMng::SetMessageArgs(IDS_WATERMARK_PICTURE_MISSING, "s"),
                               CMsgMng::SetMessageArgs(IDS_WATERMARK_MEDIA_MISSING, "s"),
                               CMsgMng::SetMessageArgs(IDS_WATERMARK_FONT_MISSING, "ss"), true);

// One item with what was rendered for it.
struct ItemState {
    WatermarkEntry entry;
    CSprite sprite;
    // The sprite fields record what the cached sprite was rendered for. A zoom of -1 never equals
    // the clamped zoom, so the first call always renders.
    double spriteZoom = -1;
    int spriteFrameW = -1, spriteFrameH = -1;
    double spriteTime = -1;
    std::unique_ptr<CMediaFrameSource> media;
    bool mediaTried = false;
    // Set after the first missing-file or font check, so each item warns at most once until the
    // items are replaced.
    bool reported = false;
};

}  // namespace

struct CWatermarkEngine::Impl {
    mutable std::mutex mutex;  // items, image size, records; Draw holds it throughout
    std::vector<ItemState> items;
    RECT image{};
    bool imageSet = false;
    double scale = 1.0;
    std::vector<WATERMARK_RECORD> records;
    std::vector<BYTE> copy;
    int extra = 0;

    // Hands each drawn item's sprite and its top-left in the picture to blend.
    using BlendFn = std::function<void(CSprite& sprite, int x, int y, int alpha)>;

    // Places every item on a width x height picture and blends those that show
    // (none without a blend); rebuilds the records.
    HRESULT DrawItems(const tag_DRAW_WATERMARK_INFO* info, int width, int height, const BlendFn& blend);
    CSprite& SpriteFor(ItemState& s, double zoom, int frameW, int frameH, double t);
    void Report(ItemState& s);
    void CheckFont(ItemState& s);
};

void CWatermarkEngine::Impl::CheckFont(ItemState& s)
{
    const std::wstring& asked = s.entry.desc.fontName;
    if (s.reported || asked.empty()) return;
    s.reported = true;
    // No warning when the family is drawn as asked, or when this run already noted it for another
    // item.
    if (DrawnFontFamily(asked) == asked || !FirstTimeMissing(asked)) return;
    // Names the family fontconfig resolves "Sans" to, falling back to the literal name when it
    // finds none.
    const std::wstring sans = ChosenFontFamily(L"Sans");
    CMsgMng msg;
    msg.SendMsgWarning(IDS_WATERMARK_FONT_MISSING, asked.c_str(), sans.empty() ? L"Sans" : sans.c_str());
}

void CWatermarkEngine::Impl::Report(ItemState& s)
{
    if (s.reported) return;
    s.reported = true;
    CMsgMng msg;
    msg.SendMsgWarning(s.entry.desc.kind == WATERMARK_MEDIA ? IDS_WATERMARK_MEDIA_MISSING
                                                            : IDS_WATERMARK_PICTURE_MISSING,
                       s.entry.desc.path.c_str());
}

CSprite& CWatermarkEngine::Impl::SpriteFor(ItemState& s, double zoom, int frameW, int frameH, double t)
{
    const WatermarkItemDesc& d = s.entry.desc;
    const bool moving = d.kind == WATERMARK_MEDIA && s.media && s.media->IsMoving();
    const bool stretches = (d.kind == WATERMARK_ROUNDRECT || d.kind == WATERMARK_RECT) && d.stretching != 0;
    // A cache hit needs the same zoom, plus the same time for moving media and the same frame size
    // for stretched shapes.
    if (!s.sprite.Empty() && s.spriteZoom == zoom && (!moving || s.spriteTime == t) &&
        (!stretches || (s.spriteFrameW == frameW && s.spriteFrameH == frameH)))
        return s.sprite;
    CSprite raw;
    switch (d.kind) {
    case WATERMARK_TEXT:
        CheckFont(s);
        raw = RenderText(d, zoom);
        break;
    case WATERMARK_ROUNDRECT:
    case WATERMARK_RECT: raw = RenderShape(d, zoom, frameW, frameH); break;
    case WATERMARK_PICTURE:
    case WATERMARK_MEDIA: {
        // The file is opened once per item, even when opening fails, so a missing file is not
        // reopened each frame.
        if (!s.mediaTried) {
            s.mediaTried = true;
            if (!d.path.empty()) s.media = std::make_unique<CMediaFrameSource>(d.path);
        }
        BgraPicture picture;
        // A failed open or frame leaves raw empty. An empty sprite never hits the cache, so
        // FrameAt is asked again on later calls, while Report warns only once.
        if (!s.media || !s.media->IsOpen() || !s.media->FrameAt(t, picture)) {
            Report(s);
            break;
        }
        raw = RenderPicture(picture, d, zoom);
        break;
    }
    default: break;
    }
    s.sprite = FinishSprite(std::move(raw), d, zoom);
    s.spriteZoom = zoom;
    s.spriteFrameW = frameW;
    s.spriteFrameH = frameH;
    s.spriteTime = t;
    return s.sprite;
}

CWatermarkEngine::CWatermarkEngine() : m_impl(std::make_unique<Impl>()) {}
CWatermarkEngine::~CWatermarkEngine() = default;

HRESULT CWatermarkEngine::SetItems(std::vector<WatermarkEntry> items)
{
    std::lock_guard<std::mutex> lk(m_impl->mutex);
    m_impl->items.clear();
    m_impl->records.clear();
    for (WatermarkEntry& e : items) {
        ItemState s;
        s.entry = std::move(e);
        m_impl->items.push_back(std::move(s));
    }
    return S_OK;
}

HRESULT CWatermarkEngine::SetImageSize(const RECT& image, double scale, SIZE)
{
    std::lock_guard<std::mutex> lk(m_impl->mutex);
    m_impl->image = image;
    m_impl->imageSet = image.right > image.left && image.bottom > image.top;
    m_impl->scale = (scale > 0 && std::isfinite(scale)) ? scale : 1.0;
    return S_OK;
}

HRESULT CWatermarkEngine::Impl::DrawItems(const tag_DRAW_WATERMARK_INFO* info, int width, int height,
                                           const BlendFn& blend)
{
    const tag_DRAW_WATERMARK_INFO defaults;
    const tag_DRAW_WATERMARK_INFO& di = info ? *info : defaults;
    std::lock_guard<std::mutex> lk(mutex);
    // Without an explicit zoom the inverse of the image scale is used, limited to 1/64..64, so
    // scale 2 gives zoom 0.5.
    double zoom = di.dZoom > 0 && std::isfinite(di.dZoom) ? di.dZoom : 1.0 / scale;
    zoom = std::clamp(zoom, 1.0 / 64, 64.0);
    // Without a set image size, the area is the frame itself at its origin.
    const RECT area = imageSet ? image : RECT{di.nOriginX, di.nOriginY, di.nOriginX + width, di.nOriginY + height};
    // Frame size in item units: a 1920-wide area at zoom 2 gives frameW 960, which stretched
    // shapes use.
    const int frameW = static_cast<int>(std::lround((area.right - area.left) / zoom));
    const int frameH = static_cast<int>(std::lround((area.bottom - area.top) / zoom));
    const double t = double(di.rtTime) / 1e7;
    const double duration = double(di.rtDuration) / 1e7;
    records.clear();
    for (ItemState& item : items) {
        const WatermarkItemDesc& d = item.entry.desc;
        double alpha = (100 - std::clamp(d.transparency, 0, 100)) / 100.0;
        // Transparency 30 gives alpha 0.7, times the timing fade. With bIgnoreTiming the fade is
        // skipped and media is sampled at time 0.
        if (!di.bIgnoreTiming) alpha *= TimingAlpha(d, t, duration);
        CSprite& sprite = SpriteFor(item, zoom, frameW, frameH, di.bIgnoreTiming ? 0.0 : t);
        if (sprite.Empty()) continue;
        const RECT& c = sprite.content;
        const RECT rc = PlaceWatermark(area, c.right - c.left, c.bottom - c.top, d.posType, d.posX, d.posY, zoom);
        // Records include every item with a sprite, even one faded to nothing and not blended.
        records.push_back(WATERMARK_RECORD{rc, item.entry.item.Get(), d.kind, item.entry.key});
        const int a = static_cast<int>(std::lround(alpha * 255));
        // The blend position is the placed rectangle minus the content's offset inside the sprite,
        // taken relative to the frame origin. This lets a shadow or stroke reach around the placed
        // box.
        if (blend && a > 0) blend(sprite, rc.left - c.left - di.nOriginX, rc.top - c.top - di.nOriginY, a);
    }
    return S_OK;
}

HRESULT CWatermarkEngine::Draw(DWORD* cbFormat, BYTE** pFormat, DWORD* cbData, BYTE** pData,
                               const tag_DRAW_WATERMARK_INFO* info)
{
    FrameIn in;
    HRESULT hr = mediaeng::frame::ReadRecord(cbFormat, pFormat, cbData, pData, in);
    if (FAILED(hr)) return hr;
    if (!mediaeng::frame::IsRgb(in.format)) return E_INVALIDARG;
    const mediaeng::frame::PixelView view = in.View();
    Impl::BlendFn blend;
    // Without pixel data, the items are still placed and recorded but not blended.
    if (in.hasData)
        blend = [&view](CSprite& sprite, int x, int y, int alpha) { BlendSprite(view, sprite, x, y, alpha); };
    return m_impl->DrawItems(info, in.Width(), in.Height(), blend);
}

HRESULT CWatermarkEngine::DrawPlanar(const PlanarView& pic, const tag_DRAW_WATERMARK_INFO* info)
{
    if (!pic.data[0] || !pic.data[1] || !pic.data[2]) return E_POINTER;
    if (!CanBlendPlanar(pic)) return E_INVALIDARG;
    return m_impl->DrawItems(info, pic.width, pic.height, [&pic](CSprite& sprite, int x, int y, int alpha) {
        // The sprite is prepared with the picture's range flag just before each planar blend.
        PrepareYuva(sprite, pic.fullRange);
        BlendSpritePlanar(pic, sprite, x, y, alpha);
    });
}

HRESULT CWatermarkEngine::FreeAll()
{
    std::lock_guard<std::mutex> lk(m_impl->mutex);
    m_impl->items.clear();
    m_impl->records.clear();
    return S_OK;
}

HRESULT CWatermarkEngine::SetDirtyAll()
{
    std::lock_guard<std::mutex> lk(m_impl->mutex);
    for (ItemState& s : m_impl->items) {
        // Clearing the sprite and its zoom forces every item to render again on the next draw.
        // Media sources and warning flags stay.
        s.sprite = CSprite{};
        s.spriteZoom = -1;
    }
    return S_OK;
}

bool CWatermarkEngine::IsEmpty() const
{
    std::lock_guard<std::mutex> lk(m_impl->mutex);
    return m_impl->items.empty();
}

std::vector<WATERMARK_RECORD> CWatermarkEngine::GetRecords() const
{
    std::lock_guard<std::mutex> lk(m_impl->mutex);
    return m_impl->records;
}

HRESULT CWatermarkEngine::CopyBuffer(BYTE** data, DWORD size)
{
    if (!data || (!*data && size)) return E_POINTER;
    std::lock_guard<std::mutex> lk(m_impl->mutex);
    // A buffer already held is left as is. Otherwise its bytes are copied, and *data is pointed at
    // the engine's copy, which stays valid until the next copy.
    if (*data == m_impl->copy.data()) return S_OK;
    m_impl->copy.assign(*data, *data + size);
    *data = m_impl->copy.data();
    return S_OK;
}

HRESULT CWatermarkEngine::StartExtraProcessing()
{
    m_impl->extra = 1;
    return S_OK;
}

HRESULT CWatermarkEngine::EndExtraProcessing()
{
    m_impl->extra = 0;
    return S_OK;
}

HRESULT CWatermarkEngine::SetProperty(IUnknown* node, IUnknown*, IUnknown*, IUnknown*, int)
{
    std::vector<WatermarkEntry> items;
    const HRESULT hr = ReadWatermarkItems(node, items);
    if (FAILED(hr)) return hr;
    return SetItems(std::move(items));
}
