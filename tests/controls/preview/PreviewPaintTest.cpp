// What the preview paints for a playing frame: the chain's picture at the
// shown size (the same pixels as the full-size steps scaled, within the
// scaler's rounding), painted unchanged where ShownRect says, with nothing of
// it outside.
#include "wx/WxTestSupport.h"
#include "controls/preview/PreviewPlayerCtrl.h"
#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>
#include <wx/frame.h>

namespace {

// A 24-bit DIB with gradients, hard blocks and channels that differ, so a
// pixel out of place, a swapped channel or a flipped row shows.
struct SourceFrame {
    BITMAPINFOHEADER header{};
    std::vector<BYTE> data;
    FRAME_RECORD record{};

    SourceFrame(int w, int h, bool bottomUp)
    {
        header.biWidth = w;
        header.biHeight = bottomUp ? h : -h;
        header.biBitCount = 24;
        const size_t stride = DibStride(w, 24);
        data.assign(stride * static_cast<size_t>(h), 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                BYTE* p = &data[stride * static_cast<size_t>(bottomUp ? h - 1 - y : y) + static_cast<size_t>(x) * 3];
                p[0] = ((x / 9 + y / 7) % 2) ? 210 : 40;       // blue
                p[1] = static_cast<BYTE>(y * 255 / (h - 1));   // green
                p[2] = static_cast<BYTE>(x * 255 / (w - 1));   // red
            }
        header.biSizeImage = static_cast<DWORD>(data.size());
        record = FRAME_RECORD{sizeof(header), reinterpret_cast<BYTE*>(&header), static_cast<DWORD>(data.size()),
                              data.data()};
    }
};

// The colour at (x, y) of a 24-bit DIB record, y from the top.
wxColour DibPixel(const FRAME_RECORD& r, int x, int y)
{
    const auto* h = reinterpret_cast<const BITMAPINFOHEADER*>(r.pbFormat);
    const int rows = std::abs(static_cast<int>(h->biHeight));
    const size_t stride = DibStride(h->biWidth, 24);
    const BYTE* p = r.pbData + stride * static_cast<size_t>(h->biHeight > 0 ? rows - 1 - y : y) + size_t(x) * 3;
    return wxColour(p[2], p[1], p[0]);
}

wxSize DibSize(const FRAME_RECORD& r)
{
    const auto* h = reinterpret_cast<const BITMAPINFOHEADER*>(r.pbFormat);
    return wxSize(h->biWidth, std::abs(static_cast<int>(h->biHeight)));
}

// The control as the player drives it, handed its frame by the test.
class CFramedPreview : public CPreviewPlayerCtrl {
public:
    FRAME_RECORD* frame = nullptr;

protected:
    void PaintAll(wxDC& dc, FRAME_RECORD*) override { CPreviewPlayerCtrl::PaintAll(dc, frame); }
};

struct Case {
    const char* what;
    int degrees;
    bool bottomUp;
    wxSize client;
};

TEST(PreviewPaint, ThePaintedPictureIsTheChainsAtTheShownSize)
{
    const Case cases[] = {
        {"as stored, bottom-up, scaled down", 0, true, wxSize(250, 200)},
        {"turned 90, bottom-up, scaled down", 90, true, wxSize(250, 200)},
        {"turned 90, top-down, unscaled", 90, false, wxSize(300, 400)},
    };
    auto* host = new wxFrame(nullptr, wxID_ANY, "preview", wxDefaultPosition, wxSize(420, 520));
    auto* ctrl = new CFramedPreview;
    ASSERT_TRUE(ctrl->Create(host));
    host->Show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditChain chain;
        chain.rotateDegrees = c.degrees;
        chain.crop = RECT{20, 6, 12, 10};
        chain.eraser.nType = ERASER_PIXELATE;
        chain.eraser.nLeft = 30;
        chain.eraser.nTop = 40;
        chain.eraser.nRight = 110;
        chain.eraser.nBottom = 90;
        chain.eraser.nCell = 8;
        chain.filters.negative = 1;
        chain.filters.sharpen = 1;
        SourceFrame source(352, 240, c.bottomUp);
        ctrl->frame = &source.record;
        ctrl->SetChainSource([chain] { return chain; });
        ctrl->SetSize(0, 0, c.client.x, c.client.y);

        const wxImage shot = kmtest::PaintToImage(*ctrl);
        ASSERT_TRUE(shot.IsOk());
        ASSERT_TRUE(ctrl->HasShownPicture());
        const wxImage shown = ctrl->ShownPicture();
        const wxRect place = ctrl->ShownRect();
        ASSERT_EQ(shown.GetSize(), place.GetSize());

        // The chain's own steps at the source's size, then scaled to what is
        // shown and finished there.
        CEditChainRunner steps(CEditChainRunner::Use::Preview);
        steps.SetChain(chain);
        FRAME_RECORD full = source.record;
        ASSERT_EQ(S_OK, steps.Reshape(full));
        const wxSize turned = DibSize(full);
        EXPECT_EQ(turned, c.degrees ? wxSize(208, 336) : wxSize(320, 224)) << "the crop cuts the turned picture";
        ASSERT_EQ(S_OK, steps.ToShownSize(full, place.width, place.height));
        const double scale = turned.x > place.width ? double(turned.x) / place.width : 1.0;
        ASSERT_EQ(S_OK, steps.FinishShown(full, RECT{place.x, place.y, place.GetRight() + 1, place.GetBottom() + 1},
                                          scale));
        ASSERT_EQ(DibSize(full), place.GetSize());

        double sum = 0;
        int worst = 0;
        for (int y = 0; y < place.height; ++y)
            for (int x = 0; x < place.width; ++x) {
                const wxColour want = DibPixel(full, x, y), got = kmtest::PixelAt(shown, x, y);
                for (int d : {want.Red() - got.Red(), want.Green() - got.Green(), want.Blue() - got.Blue()}) {
                    sum += std::abs(d);
                    worst = std::max(worst, std::abs(d));
                }
                // What was painted is the shown picture itself.
                ASSERT_EQ(kmtest::PixelAt(shot, place.x + x, place.y + y), got) << x << "," << y;
            }
        EXPECT_LT(sum / (3.0 * place.width * place.height), 0.05);
        EXPECT_LE(worst, 1) << "within the scaler's rounding";
        // Around the picture: the background, not picture pixels.
        const wxColour face = kmtest::PixelAt(shot, 1, 1);
        EXPECT_EQ(kmtest::PixelAt(shot, place.x - 1, place.y + place.height / 2), face);
        EXPECT_EQ(kmtest::PixelAt(shot, place.GetRight() + 1, place.y + place.height / 2), face);
        EXPECT_EQ(kmtest::PixelAt(shot, place.x + place.width / 2, place.GetBottom() + 1), face);
    }
    ctrl->frame = nullptr;
    host->Destroy();
}

}  // namespace
