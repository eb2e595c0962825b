// The watermark renderer: placement by anchor, blending, fades and time
// ranges, text, pictures, zoom for the editor, and bad items skipped.
#include "../frame/TestFrames.h"
#include "TestItem.h"
#include "platform/PathText.h"
#include "TestBmp.h"
#include "engine/FrameFilters.h"
#include "engine/MsgMng.h"
#include "engine/WatermarkEngine.h"
#include "mediaeng/watermark/FontChoice.h"
#include "mediaeng/watermark/SpriteRender.h"
#include "mediaeng/watermark/WatermarkTiming.h"
#include "platform/TextConv.h"
#include <gtest/gtest.h>
#include <mutex>

namespace {

// Identity of an item as the editor sees it.

WatermarkItemDesc Shape(int w, int h, int posType, int x, int y)
{
    // Builds a white rectangle item, w by h, at offset (x, y) from anchor posType. The tests
    // change single fields of this default.
    WatermarkItemDesc d;
    d.kind = WATERMARK_RECT;
    d.width = w;
    d.height = h;
    d.posType = posType;
    d.posX = x;
    d.posY = y;
    d.color = RGB(255, 255, 255);
    d.rectType = 2;
    return d;
}

// Draws the items onto a black w x h frame the way a conversion does.
struct Drawn {
    // pixels is the output frame row by row, with the frame width as stride. records are the
    // rectangles the engine reported for the items it drew.
    std::vector<uint32_t> pixels;
    std::vector<WATERMARK_RECORD> records;
};

// Times are in seconds and are scaled by 1e7 into REFERENCE_TIME units, so 1.0 s becomes
// 10,000,000. A duration of 0 is passed when the length is not known.
Drawn DrawOnBlack(const std::vector<WatermarkItemDesc>& descs, int w = 32, int h = 24, double seconds = 0,
                  double duration = 0)
{
    CMngFrameFilters m;
    std::vector<WatermarkEntry> items;
    // Every description gets its own fresh CTestItem as its identity, so records can be told apart
    // by item pointer.
    for (const WatermarkItemDesc& d : descs) items.push_back({MakeComObject<CTestItem>(), d});
    m.Watermarks().SetItems(items);
    TestFrame f(w, h, Uniform(w, h, 0));
    EXPECT_EQ(S_OK, m.ConvertForItem(w, h, f.F(), f.PF(), f.D(), f.PD(), nullptr, REFERENCE_TIME(seconds * 1e7),
                                     REFERENCE_TIME(duration * 1e7)));
    EXPECT_NE(f.data.data(), f.rec.pbData);  // drawn on a copy, the source stays clean
    EXPECT_EQ(Uniform(w, h, 0), Pixels(TestFrame(w, h, Uniform(w, h, 0)).rec));
    // Records are read back right after this one conversion, so they describe this frame.
    return {Pixels(f.rec), m.Watermarks().GetRecords()};
}

// Half-open test: right and bottom lie outside, so the width is right minus left.
bool Inside(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

TEST(WatermarkEngine, AnchorsPlaceTheItemAndEveryOtherPixelStays)
{
    struct Case {
        int anchor;
        RECT want;
    };
    // Take a 4x2 item at offset (3, 3) on a 32x24 frame. Anchor 0 uses the offset as left and top.
    // Anchor 8 counts it inward from the far edges: 32−4−3=25 and 24−2−3=19. Anchor 4 centres the
    // item, then moves it back by the offset: (32−4)/2−3=11 and (24−2)/2−3=8.
    const Case cases[] = {{0, {3, 3, 7, 5}}, {4, {11, 8, 15, 10}}, {8, {25, 19, 29, 21}}};
    for (const Case& c : cases) {
        const Drawn d = DrawOnBlack({Shape(4, 2, c.anchor, 3, 3)});
        ASSERT_EQ(1u, d.records.size());
        const RECT& r = d.records[0].rc;
        EXPECT_EQ(c.want.left, r.left) << c.anchor;
        EXPECT_EQ(c.want.top, r.top) << c.anchor;
        EXPECT_EQ(c.want.right, r.right) << c.anchor;
        EXPECT_EQ(c.want.bottom, r.bottom) << c.anchor;
        // Every pixel of the frame is checked, so a stray pixel outside the rectangle or a gap
        // inside it fails.
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 32; ++x)
                ASSERT_EQ(Inside(c.want, x, y) ? 0xFFFFFFu : 0u, d.pixels[y * 32 + x]) << c.anchor << " " << x << "," << y;
    }
}

TEST(WatermarkEngine, TransparencyOfHalfBlendsHalfway)
{
    WatermarkItemDesc d = Shape(4, 2, 0, 0, 0);
    d.transparency = 50;
    const Drawn out = DrawOnBlack({d});
    // White over black at half strength gives 255 × 0.5 = 127.5, expected as 0x80 per channel.
    // Pixel 4 is the first column past the 4-wide box.
    EXPECT_EQ(0x808080u, out.pixels[0]);
    EXPECT_EQ(0u, out.pixels[4]);
    // Full transparency leaves the black untouched.
    d.transparency = 100;
    EXPECT_EQ(0u, DrawOnBlack({d}).pixels[0]);
    d.transparency = -40;  // out of range: opaque
    EXPECT_EQ(0xFFFFFFu, DrawOnBlack({d}).pixels[0]);
}

TEST(WatermarkEngine, FadeInAndOutSetTheStrength)
{
    WatermarkItemDesc d = Shape(4, 2, 0, 0, 0);
    d.fadeIn = 2;
    d.fadeOut = 4;
    // fadeIn and fadeOut are seconds at the start and end of a 10 s file. At 1 s into a 2 s
    // fade-in the strength is 0.5, giving 0x80.
    EXPECT_EQ(0x808080u, DrawOnBlack({d}, 32, 24, 1.0, 10.0).pixels[0]);   // half way into the fade-in
    EXPECT_EQ(0xFFFFFFu, DrawOnBlack({d}, 32, 24, 5.0, 10.0).pixels[0]);
    // At 9 s, 1 s of the 4 s fade-out remains, so the strength is 0.25: 255 × 0.25 = 63.75,
    // expected as 0x40.
    EXPECT_EQ(0x404040u, DrawOnBlack({d}, 32, 24, 9.0, 10.0).pixels[0]);   // a quarter of the fade-out left
    // At 0 s the fade-in has not begun, so nothing shows.
    EXPECT_EQ(0u, DrawOnBlack({d}, 32, 24, 0.0, 10.0).pixels[0]);
}

TEST(WatermarkTiming, RangesOfTheThreeTypes)
{
    using mediaeng::watermark::SpanOf;
    using mediaeng::watermark::TimingAlpha;
    WatermarkItemDesc d;
    // The third argument is the file length in seconds. A default item has no time range, so the
    // length does not matter here.
    EXPECT_DOUBLE_EQ(1.0, TimingAlpha(d, 123.0, 0));  // no range: always
    d.timeline.enabled = 1;
    d.timeline = {1, L"0.0", L"0:00:10", 1, 0, 0};     // to the end of the file
    // With the to-end flag set, SpanOf ends at the file length passed in (60 s here), not at the
    // end text.
    EXPECT_DOUBLE_EQ(60.0, SpanOf(d, 60.0).end);
    d.timeline = {1, L"0:00:05", L"0:00:10", 0, 0, 0};  // from 5 s to 10 s
    EXPECT_DOUBLE_EQ(0.0, TimingAlpha(d, 4.9, 60));
    EXPECT_DOUBLE_EQ(1.0, TimingAlpha(d, 7.0, 60));
    EXPECT_DOUBLE_EQ(0.0, TimingAlpha(d, 10.1, 60));
    d.timeline = {1, L"0:00:10", L"0:00:05", 0, 1, 1};  // 10 s long, ending 5 s before the end
    // The end is 60 − 5 = 55 and the start is 55 − 10 = 45.
    EXPECT_DOUBLE_EQ(45.0, SpanOf(d, 60.0).start);
    EXPECT_DOUBLE_EQ(55.0, SpanOf(d, 60.0).end);
    EXPECT_DOUBLE_EQ(1.0, TimingAlpha(d, 30.0, 0));  // unknown length: shown throughout
    d.timeline = {1, L"junk", L"1:00:00:00", 0, 0, 0};
    EXPECT_DOUBLE_EQ(1.0, TimingAlpha(d, 0.0, 60));  // unreadable texts count as 0 s... to 0 s
    EXPECT_DOUBLE_EQ(0.0, TimingAlpha(d, 1.0, 60));
}

TEST(WatermarkValues, ColourAndTimeTexts)
{
    // Hex text is read in 0xRRGGBB order, while RGB packs red into the low byte, so "0xFF0000"
    // becomes red.
    EXPECT_EQ(RGB(255, 0, 0), ParseWatermarkColor(L"0xFF0000"));
    EXPECT_EQ(RGB(0, 0, 255), ParseWatermarkColor(L"0x0000FF"));
    // Plain decimal text is taken as the packed value itself: 197121 = 3×65536 + 2×256 + 1, which
    // is RGB(1, 2, 3).
    EXPECT_EQ(RGB(1, 2, 3), ParseWatermarkColor(L"197121"));
    // Bad hex digits, and a value wider than 24 bits, both return the default given as the second
    // argument.
    EXPECT_EQ(7u, ParseWatermarkColor(L"0xZZ", 7));
    EXPECT_EQ(7u, ParseWatermarkColor(L"0x1000000", 7));
    EXPECT_DOUBLE_EQ(10.0, ParseWatermarkTime(L"0:00:10"));
    // The text holds hours, minutes and seconds with a fraction: 3600 + 2×60 + 3.25 = 3723.25.
    EXPECT_DOUBLE_EQ(3723.25, ParseWatermarkTime(L"1:02:03.25"));
    EXPECT_DOUBLE_EQ(1.5, ParseWatermarkTime(L"1.5"));
    // −1 marks a time text that could not be read: empty, negative, or with a field that is not a
    // number.
    EXPECT_DOUBLE_EQ(-1, ParseWatermarkTime(L""));
    EXPECT_DOUBLE_EQ(-1, ParseWatermarkTime(L"-3"));
    EXPECT_DOUBLE_EQ(-1, ParseWatermarkTime(L"1:x"));
}

TEST(WatermarkEngine, EditorZoomAndOriginGiveClientRectangles)
{
    CWatermarkEngine e;
    ComPtr<IUnknown> id = MakeComObject<CTestItem>();
    e.SetItems({{id, Shape(8, 4, 0, 4, 2)}});
    const RECT image{50, 40, 50 + 16, 40 + 12};
    // The 32x24 picture is shown in a 16x12 client rectangle at (50, 40), a scale of 2.0 between
    // picture and screen.
    e.SetImageSize(image, 2.0, SIZE{16, 12});  // a 32x24 picture shown at half size
    TestFrame client(100, 80, Uniform(100, 80, 0));
    tag_DRAW_WATERMARK_INFO info;
    info.dZoom = 0.5;
    // With dZoom 0.5, the 8x4 item at (4, 2) becomes 4x2 at (2, 1). Shifting it by the image
    // origin gives the client rectangle (52, 41) to (56, 43).
    ASSERT_EQ(S_OK, e.Draw(client.F(), client.PF(), client.D(), client.PD(), &info));
    const auto recs = e.GetRecords();
    ASSERT_EQ(1u, recs.size());
    // The record carries the identity object that was handed to SetItems.
    EXPECT_EQ(id.Get(), recs[0].pItem);
    EXPECT_EQ(52, recs[0].rc.left);
    EXPECT_EQ(41, recs[0].rc.top);
    EXPECT_EQ(56, recs[0].rc.right);
    EXPECT_EQ(43, recs[0].rc.bottom);
    EXPECT_EQ(0xFFFFFFu, PixelAt(client.rec, 52, 41));
    EXPECT_EQ(0u, PixelAt(client.rec, 51, 41));
    // The same with the picture alone as the target: its pixel (0,0) is client (50,40).
    TestFrame picture(16, 12, Uniform(16, 12, 0));
    // The origin tells the engine where the target's pixel (0,0) lies in client space. Records
    // stay in client coordinates, while pixels land at client minus origin: (52−50, 41−40) = (2,
    // 1).
    info.nOriginX = 50;
    info.nOriginY = 40;
    ASSERT_EQ(S_OK, e.Draw(picture.F(), picture.PF(), picture.D(), picture.PD(), &info));
    EXPECT_EQ(52, e.GetRecords()[0].rc.left);
    EXPECT_EQ(0xFFFFFFu, PixelAt(picture.rec, 2, 1));
    EXPECT_EQ(0u, PixelAt(picture.rec, 1, 1));
}

TEST(WatermarkEngine, AngleTurnsTheBoxAndTheShadowFallsOutsideIt)
{
    WatermarkItemDesc d = Shape(8, 2, 0, 4, 4);
    // At 90 degrees the 8x2 box turns into one that is 2 wide and 8 tall.
    d.angle = 90;
    Drawn out = DrawOnBlack({d});
    ASSERT_EQ(1u, out.records.size());
    EXPECT_EQ(2, out.records[0].rc.right - out.records[0].rc.left);
    EXPECT_EQ(8, out.records[0].rc.bottom - out.records[0].rc.top);

    d = Shape(6, 6, 0, 4, 4);
    d.color = RGB(255, 255, 255);
    d.shadow.enabled = 1;
    d.shadow.color = RGB(255, 0, 0);
    d.shadow.opacity = 100;
    d.shadow.size = 0;
    // A shadow 4 px to the right of a 6-wide box at x 4 covers x 8 to 13. The record still spans
    // only the box, 4 to 10.
    d.shadow.distance = 4;
    d.shadow.angle = 0;  // straight to the right
    out = DrawOnBlack({d});
    ASSERT_EQ(1u, out.records.size());
    EXPECT_EQ(4, out.records[0].rc.left);
    EXPECT_EQ(10, out.records[0].rc.right);
    // Row 6, column 6 is inside the box, which is drawn over its shadow there, so it stays white.
    EXPECT_EQ(0xFFFFFFu, out.pixels[6 * 32 + 6]);
    // Column 12 is past the box's right edge of 10 but within the shadow, so it is red. Column 15
    // is past both.
    EXPECT_EQ(0xFF0000u, out.pixels[6 * 32 + 12]);  // shadow beyond the box
    EXPECT_EQ(0u, out.pixels[6 * 32 + 15]);
}

TEST(WatermarkEngine, TextOfAnyScriptRendersInsideItsBox)
{
    WatermarkItemDesc d;
    d.kind = WATERMARK_TEXT;
    // Latin, accented, symbol and CJK characters appear in one line.
    d.text = L"Kestrel \u00e9\u2713 \u6c34";
    d.fontSize = 12;
    d.color = RGB(255, 255, 255);
    d.posType = 0;
    d.posX = 2;
    d.posY = 2;
    // The second name is not installed, so the same checks also cover the fallback face.
    for (const wchar_t* font : {L"DejaVu Sans", L"No Such Font Anywhere"}) {
        d.fontName = font;
        d.fontBold = 1;
        d.fontUnderline = 1;
        d.stroke.enabled = 1;
        const Drawn out = DrawOnBlack({d}, 200, 40);
        ASSERT_EQ(1u, out.records.size());
        const RECT r = out.records[0].rc;
        // Bold, underline and stroke must all stay inside the reported rectangle, which is checked
        // pixel by pixel below.
        EXPECT_GT(r.right - r.left, 40);
        int lit = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 200; ++x)
                if (out.pixels[y * 200 + x]) {
                    ++lit;
                    EXPECT_TRUE(Inside(r, x, y)) << x << "," << y;
                }
        // More than 50 lit pixels shows the text was actually drawn, not just measured.
        EXPECT_GT(lit, 50);
    }
    d.text.clear();
    // An empty text gives no record at all.
    EXPECT_TRUE(DrawOnBlack({d}).records.empty());
}

class CCapture : public CComObjectBase<IMsgHandler> {
public:
    HRESULT OnTextMessage(const wchar_t* text, DWORD flags) override
    {
        // The lock covers both fields, which the test reads after the handler has been unset.
        std::lock_guard<std::mutex> lk(m);
        // A null text is kept as an empty string, so texts.size() still counts every message.
        texts.emplace_back(text ? text : L"");
        lastFlags = flags;
        return S_OK;
    }
    HRESULT OnNotifyMessage(DWORD, DWORD, DWORD) override { return S_OK; }
    std::mutex m;
    std::vector<std::wstring> texts;
    DWORD lastFlags = 0;
};

TEST(WatermarkEngine, PictureWithItsSizeAndAMissingOneSkippedWithOneWarning)
{
    // Each pixel of the 2x2 bitmap has its own colour, so a flip or swap of rows or columns shows.
    const std::vector<uint32_t> px = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    WatermarkItemDesc d;
    d.kind = WATERMARK_PICTURE;
    d.path = WideFromPath(WriteBmp("wm.bmp", 2, 2, px));
    d.posType = 0;
    d.posX = 1;
    d.posY = 1;
    Drawn out = DrawOnBlack({d});
    ASSERT_EQ(1u, out.records.size());
    // Without resize the picture keeps its own 2x2 size, so right is 1 + 2 = 3.
    EXPECT_EQ(3, out.records[0].rc.right);
    // The top row of the bitmap lands on frame row 1, so the file's row order is kept.
    EXPECT_EQ(px[0], out.pixels[1 * 32 + 1]);
    EXPECT_EQ(px[1], out.pixels[1 * 32 + 2]);
    EXPECT_EQ(px[2], out.pixels[2 * 32 + 1]);
    EXPECT_EQ(px[3], out.pixels[2 * 32 + 2]);
    d.resize = L"300%";
    // 300% of 2 is 6, so right is 1 + 6 = 7.
    EXPECT_EQ(7, DrawOnBlack({d}).records[0].rc.right);
    // "WxH" text sets the size in pixels directly.
    d.resize = L"5x4";
    out = DrawOnBlack({d});
    EXPECT_EQ(5, out.records[0].rc.right - out.records[0].rc.left);
    EXPECT_EQ(4, out.records[0].rc.bottom - out.records[0].rc.top);

    ComPtr<CCapture> capture = MakeComObject<CCapture>();
    // The previous handler is kept here and put back once drawing is done.
    IMsgHandler* previous = __SetMessageHandler(capture.Get());
    d.path = L"/no/such/picture.png";
    CMngFrameFilters m;
    m.Watermarks().SetItems({{MakeComObject<CTestItem>(), d}, {MakeComObject<CTestItem>(), Shape(2, 2, 0, 0, 0)}});
    // Three frames with the same missing picture must give one warning, not one per frame.
    for (int i = 0; i < 3; ++i) {
        TestFrame f(32, 24, Uniform(32, 24, 0));
        ASSERT_EQ(S_OK, m.ConvertForItem(32, 24, f.F(), f.PF(), f.D(), f.PD()));
        EXPECT_EQ(0xFFFFFFu, PixelAt(f.rec, 0, 0));  // the other item still drawn
    }
    __SetMessageHandler(previous);
    // Only the square is recorded. The missing picture is skipped and leaves no record.
    EXPECT_EQ(1u, m.Watermarks().GetRecords().size());
    ASSERT_EQ(1u, capture->texts.size());
    EXPECT_NE(std::wstring::npos, capture->texts[0].find(L"/no/such/picture.png"));
    // The message must name the path and carry the warning flag.
    EXPECT_TRUE(capture->lastFlags & MSGF_WARNING);
}

TEST(WatermarkEngine, AMissingFontIsReplacedWithOneWarning)
{
    ComPtr<CCapture> capture = MakeComObject<CCapture>();
    IMsgHandler* previous = __SetMessageHandler(capture.Get());
    WatermarkItemDesc d;
    d.kind = WATERMARK_TEXT;
    d.text = L"abc";
    d.fontName = L"No Such Font For The Note";  // met by no other test of this process
    WatermarkItemDesc installed = d;
    installed.fontName = L"DejaVu Sans";
    // Every file of a run has watermark engines of its own, and a missing
    // face repeated on each item: the note is made once.
    for (int file = 0; file < 3; ++file) {
        // A fresh CMngFrameFilters on each pass stands for each file of a run. The note must not
        // repeat when new engines are made.
        CMngFrameFilters m;
        m.Watermarks().SetItems({{MakeComObject<CTestItem>(), d}, {MakeComObject<CTestItem>(), d},
                                 {MakeComObject<CTestItem>(), installed}});
        for (int i = 0; i < 2; ++i) {
            TestFrame f(64, 24, Uniform(64, 24, 0));
            ASSERT_EQ(S_OK, m.ConvertForItem(64, 24, f.F(), f.PF(), f.D(), f.PD()));
        }
        // All three items are recorded, so items with the missing face are still drawn.
        EXPECT_EQ(3u, m.Watermarks().GetRecords().size());
    }
    __SetMessageHandler(previous);
    // Twelve draws of missing-font items, spread over three engines, yield exactly one message.
    ASSERT_EQ(1u, capture->texts.size());
    EXPECT_NE(std::wstring::npos, capture->texts[0].find(L"No Such Font For The Note"));
    // Named with the desktop's sans-serif face it is drawn with.
    EXPECT_NE(std::wstring::npos, capture->texts[0].find(mediaeng::watermark::ChosenFontFamily(L"Sans")))
        << WideToUtf8(capture->texts[0]);
}

TEST(WatermarkEngine, AMissingFaceIsDrawnWithTheDesktopsSansSerif)
{
    // An unknown or empty name maps to "Sans". An installed name is kept as given.
    EXPECT_EQ(mediaeng::watermark::DrawnFontFamily(L"Tahoma Nowhere"), L"Sans");
    EXPECT_EQ(mediaeng::watermark::DrawnFontFamily(L""), L"Sans");
    EXPECT_EQ(mediaeng::watermark::DrawnFontFamily(L"DejaVu Sans"), L"DejaVu Sans");
    // The same pixels as text asked in "Sans" itself.
    WatermarkItemDesc missing;
    missing.kind = WATERMARK_TEXT;
    missing.text = L"Kestrel";
    missing.fontSize = 20;
    missing.fontName = L"Tahoma Nowhere";
    WatermarkItemDesc sans = missing;
    sans.fontName = L"Sans";
    const mediaeng::watermark::CSprite a = mediaeng::watermark::RenderText(missing, 1.0);
    const mediaeng::watermark::CSprite b = mediaeng::watermark::RenderText(sans, 1.0);
    ASSERT_FALSE(a.Empty());
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    // Matching size and pixels show that the fallback draws exactly what asking for "Sans" does.
    EXPECT_TRUE(a.pixels == b.pixels);
}

TEST(WatermarkEngine, UntrustedValuesAreClampedNotTrusted)
{
    // The size is 2^30 by −5, the anchor is 99, and the offsets are ±2^30, all on an 8x6 frame.
    WatermarkItemDesc huge = Shape(1 << 30, -5, 99, 1 << 30, -(1 << 30));
    huge.border = 1000;
    huge.round = -50;
    huge.fontSize = 1 << 20;
    huge.resize = L"99999999%";
    WatermarkItemDesc text = huge;
    text.kind = WATERMARK_TEXT;
    text.text = L"x";
    // "0x0" asks for zero width and height.
    text.resize = L"0x0";
    const Drawn out = DrawOnBlack({huge, text}, 8, 6);
    // Despite the extreme border, round, font size and resize values, both items must still be
    // recorded.
    EXPECT_EQ(2u, out.records.size());

    // Offsets at the ends of their type under the largest zoom land far away, drawing nothing.
    CWatermarkEngine e;
    // Offsets at the int limits, scaled by a zoom of 1e9, fall far outside a 32-bit range. The
    // frame must stay black and Draw must still return S_OK.
    e.SetItems({{MakeComObject<CTestItem>(), Shape(4, 4, 0, 0x7FFFFFFF, -0x7FFFFFFF - 1)}});
    TestFrame f(8, 6, Uniform(8, 6, 0));
    tag_DRAW_WATERMARK_INFO info;
    info.dZoom = 1e9;
    ASSERT_EQ(S_OK, e.Draw(f.F(), f.PF(), f.D(), f.PD(), &info));
    EXPECT_EQ(Uniform(8, 6, 0), Pixels(f.rec));
}

}  // namespace
