/*
 * Reads and describes the engine's frame records, each a BITMAPINFOHEADER plus pixel bytes, and
 * owns the buffers that results are written into. FormatOf and PictureBytes turn a header into a
 * pixel format and a byte count. ReadRecord checks a caller's record against them, and ViewOf
 * gives top-down row access whatever the stored row order. CFrameOutput keeps two header-and-block
 * slots: Prepare picks and sizes one, passes write through the view it returns, and Publish points
 * the caller's record at that slot. Each block held by a slot is registered in a process-wide set
 * guarded by a mutex, so IsEngineBlock can tell engine blocks from a caller's.
 */
#include "mediaeng/frame/FrameBuffer.h"
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <set>

namespace mediaeng::frame {

PixelFormat FormatOf(const BITMAPINFOHEADER& h)
{
    switch (h.biCompression) {
    case BI_RGB:
        if (h.biBitCount == 24) return PixelFormat::Bgr24;
        if (h.biBitCount == 32) return PixelFormat::Bgr32;
        return PixelFormat::Unknown;
    case FOURCC_I420: return PixelFormat::I420;
    case FOURCC_YV12: return PixelFormat::YV12;
    case FOURCC_NV12: return PixelFormat::NV12;
    case FOURCC_YUY2: return PixelFormat::YUY2;
    case FOURCC_UYVY: return PixelFormat::UYVY;
    default: return PixelFormat::Unknown;
    }
}

bool IsRgb(PixelFormat f) { return f == PixelFormat::Bgr24 || f == PixelFormat::Bgr32; }

size_t PictureBytes(const BITMAPINFOHEADER& h)
{
    // Zero marks a header that no picture can be made from: a side out of range, a zero height, or
    // an unlisted format.
    if (h.biWidth <= 0 || h.biWidth > kMaxFrameSide || h.biHeight == 0 || h.biHeight < -kMaxFrameSide ||
        h.biHeight > kMaxFrameSide)
        return 0;
    const size_t w = static_cast<size_t>(h.biWidth);
    const size_t ht = static_cast<size_t>(std::abs(h.biHeight));
    switch (FormatOf(h)) {
    case PixelFormat::Bgr24: return DibStride(h.biWidth, 24) * ht;
    case PixelFormat::Bgr32: return w * 4 * ht;
    case PixelFormat::I420:
    case PixelFormat::YV12:
    // Full luma plus two chroma planes at half size rounded up: a 5x3 picture takes 15 + 2 x (3 x
    // 2) = 27 bytes.
    case PixelFormat::NV12: return w * ht + 2 * (((w + 1) / 2) * ((ht + 1) / 2));
    case PixelFormat::YUY2:
    // Two pixels share four bytes, so an odd width rounds up: a width of 5 takes 3 x 4 = 12 bytes
    // a row.
    case PixelFormat::UYVY: return ((w + 1) / 2) * 4 * ht;
    default: return 0;
    }
}

PixelView ViewOf(const BITMAPINFOHEADER& h, BYTE* data)
{
    PixelView v;
    v.width = h.biWidth;
    v.height = std::abs(h.biHeight);
    v.bpp = h.biBitCount / 8;
    const std::ptrdiff_t stride = DibStride(h.biWidth, h.biBitCount);
    if (!data) return v;
    // A positive height is a bottom-up DIB: the top row is the last in memory, so the view starts
    // there and steps backwards.
    if (h.biHeight > 0) {
        v.top = data + stride * (v.height - 1);
        v.stride = -stride;
    } else {
        v.top = data;
        v.stride = stride;
    }
    return v;
}

BITMAPINFOHEADER MakeRgbHeader(int width, int height, int bpp, bool bottomUp)
{
    BITMAPINFOHEADER h;
    h.biWidth = width;
    h.biHeight = bottomUp ? height : -height;
    h.biBitCount = static_cast<WORD>(bpp * 8);
    h.biCompression = BI_RGB;
    h.biSizeImage = DibStride(width, h.biBitCount) * static_cast<DWORD>(height);
    return h;
}

HRESULT ReadRecord(DWORD* cbFormat, BYTE** pFormat, DWORD* cbData, BYTE** pData, FrameIn& out)
{
    if (!cbFormat || !pFormat || !*pFormat) return E_POINTER;
    if (*cbFormat < sizeof(BITMAPINFOHEADER)) return E_INVALIDARG;
    std::memcpy(&out.hdr, *pFormat, sizeof(BITMAPINFOHEADER));
    out.format = FormatOf(out.hdr);
    const size_t need = PictureBytes(out.hdr);
    if (need == 0) return E_INVALIDARG;
    // A record with a format but no pixels is accepted; pixels shorter than the header asks for
    // are not.
    out.hasData = cbData && pData && *pData && *cbData > 0;
    out.data = out.hasData ? *pData : nullptr;
    out.cbData = out.hasData ? *cbData : 0;
    if (out.hasData && out.cbData < need) return E_INVALIDARG;
    return S_OK;
}

namespace {

std::mutex& BlockMutex()
{
    static std::mutex m;
    return m;
}

std::set<const BYTE*>& Blocks()
{
    static std::set<const BYTE*> blocks;
    return blocks;
}

// Moves the registration from a block to its replacement; a null on either side only adds or only
// removes.
void Track(const BYTE* before, const BYTE* after)
{
    if (before == after) return;
    std::lock_guard<std::mutex> lk(BlockMutex());
    if (before) Blocks().erase(before);
    if (after) Blocks().insert(after);
}

}  // namespace

bool IsEngineBlock(const BYTE* data)
{
    if (!data) return false;
    std::lock_guard<std::mutex> lk(BlockMutex());
    return Blocks().count(data) != 0;
}

CFrameOutput::~CFrameOutput()
{
    for (auto& d : m_data) Track(d.data(), nullptr);
}

PixelView CFrameOutput::Prepare(const BITMAPINFOHEADER& hdr, bool withData, const BYTE* avoid)
{
    int next = m_cur;
    // When the current slot holds the block being read, the other slot is used, so a pass never
    // writes over its own source.
    if (m_data[next].data() && m_data[next].data() == avoid) next ^= 1;
    m_cur = next;
    m_hdr[m_cur] = hdr;
    m_hdr[m_cur].biSize = sizeof(BITMAPINFOHEADER);
    m_withData = withData;
    if (!withData) return ViewOf(hdr, nullptr);
    const size_t need = PictureBytes(hdr);
    const BYTE* before = m_data[m_cur].data();
    if (!m_data[m_cur].Resize(need)) {
        Track(before, nullptr);
        throw std::bad_alloc();  // as the growth of any container
    }
    if (m_data[m_cur].data() != before) Track(before, m_data[m_cur].data());
    m_hdr[m_cur].biSizeImage = static_cast<DWORD>(need);
    return ViewOf(hdr, m_data[m_cur].data());
}

// The caller's record points into this object, so it may change at the next Prepare and ends with
// the object.
void CFrameOutput::Publish(DWORD* cbFormat, BYTE** pFormat, DWORD* cbData, BYTE** pData)
{
    *cbFormat = sizeof(BITMAPINFOHEADER);
    *pFormat = reinterpret_cast<BYTE*>(&m_hdr[m_cur]);
    if (m_withData && cbData && pData) {
        *cbData = static_cast<DWORD>(PictureBytes(m_hdr[m_cur]));
        *pData = m_data[m_cur].data();
    }
}

}  // namespace mediaeng::frame
