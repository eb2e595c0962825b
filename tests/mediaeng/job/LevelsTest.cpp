// Levels and colours as the source means them, checked against FFmpeg's own
// decode of the source: a full-range picture (CMYK JPEG) keeps its shadows and
// highlights in the picture and video outputs and in the preview, a palette
// picture cut to fill keeps its colours, and surround sound brought to stereo
// is as loud, and never louder than full scale, whatever the codec.
#include "JobTestUtil.h"
#include "fixtures/PlaybackTestSupport.h"
#include "fixtures/StillFixtures.h"
#include "platform/Bitmap.h"
#include "platform/PathText.h"
#include <cstring>

namespace {

using namespace jobtest;

// The grey level of each column, averaged down the picture.
std::vector<double> ColumnLevels(const fixtures::RgbaPicture& p)
{
    std::vector<double> levels(size_t(p.width), 0.0);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const uint8_t* px = p.At(x, y);
            levels[size_t(x)] += (px[0] + px[1] + px[2]) / 3.0 / p.height;
        }
    return levels;
}

// The worst difference of two pictures' column levels, leaving out the two
// columns at each edge (a scaler's filter reaches past them).
double WorstLevelDifference(const fixtures::RgbaPicture& a, const fixtures::RgbaPicture& b)
{
    if (!a.ok || !b.ok || a.width != b.width || a.height != b.height) return 999;
    const std::vector<double> la = ColumnLevels(a), lb = ColumnLevels(b);
    double worst = 0;
    for (size_t x = 2; x + 2 < la.size(); ++x) worst = std::max(worst, std::abs(la[x] - lb[x]));
    return worst;
}

fixtures::RgbaPicture FromRgb(int w, int h, const std::vector<uint8_t>& rgb)
{
    fixtures::RgbaPicture p;
    p.ok = w > 0 && h > 0 && rgb.size() >= size_t(w) * h * 3;
    p.width = w;
    p.height = h;
    for (size_t i = 0; p.ok && i < size_t(w) * h; ++i) {
        p.rgba.insert(p.rgba.end(), rgb.begin() + long(i * 3), rgb.begin() + long(i * 3 + 3));
        p.rgba.push_back(255);
    }
    return p;
}

// The preview's 24-bit bottom-up picture.
fixtures::RgbaPicture FromDib(const BYTE* format, const BYTE* data)
{
    BITMAPINFOHEADER h;
    std::memcpy(&h, format, sizeof h);
    const int w = h.biWidth, ht = h.biHeight;
    std::vector<uint8_t> rgb;
    for (int y = 0; y < ht; ++y) {
        const BYTE* row = data + size_t(ht - 1 - y) * DibStride(w, 24);
        for (int x = 0; x < w; ++x) rgb.insert(rgb.end(), {row[x * 3 + 2], row[x * 3 + 1], row[x * 3]});
    }
    return FromRgb(w, ht, rgb);
}

// A rectangle of a picture.
fixtures::RgbaPicture Cut(const fixtures::RgbaPicture& p, int x0, int y0, int w, int h)
{
    fixtures::RgbaPicture out;
    out.ok = p.ok && x0 + w <= p.width && y0 + h <= p.height;
    out.width = w;
    out.height = h;
    for (int y = 0; out.ok && y < h; ++y)
        out.rgba.insert(out.rgba.end(), p.At(x0, y0 + y), p.At(x0, y0 + y) + size_t(w) * 4);
    return out;
}

int WorstPixelDifference(const fixtures::RgbaPicture& a, const fixtures::RgbaPicture& b)
{
    if (!a.ok || !b.ok || a.width != b.width || a.height != b.height) return 999;
    int worst = 0;
    for (size_t i = 0; i < a.rgba.size(); ++i)
        if (i % 4 != 3) worst = std::max(worst, std::abs(int(a.rgba[i]) - int(b.rgba[i])));
    return worst;
}

fs::path ConvertOne(const fs::path& source, const fs::path& out, const char* encoder, const wchar_t* ext)
{
    mediaeng::job::CJobSettings s;
    s.output.naming.destinationFolder = Utf8ToWide(out.string());
    if (encoder) SetPictureOutput(s, encoder, ext);
    s.sources = {SourceOf(source)};
    EXPECT_EQ(RunBatch(s), S_OK);
    return out / PathFromWide(Utf8ToWide(source.stem().string()) + L"." + ext);
}

}  // namespace

// FFmpeg gives a CMYK JPEG and a phone's AVIF as full-range YUV; read as
// limited range their shadows go black and their highlights white (up to 20
// levels off).
TEST(Levels, AFullRangePictureKeepsItsLevelsInEveryOutputAndThePreview)
{
    const fs::path dir = TestFolder();
    for (const char* name : {"cmyk.jpg", "phone.avif"}) {
        SCOPED_TRACE(name);
        const fs::path source = fixtures::WriteStill(dir / "in" / name, {.cmyk = true, .ramp = true});
        if (source.empty() && fs::path(name).extension() == ".avif") continue;  // no AV1 encoder in this FFmpeg
        ASSERT_FALSE(source.empty());
        const fixtures::RgbaPicture reference = fixtures::ReadRgba(source);
        ASSERT_TRUE(reference.ok);
        ASSERT_GT(ColumnLevels(reference).back() - ColumnLevels(reference).front(), 200);  // a ramp, black to white

        EXPECT_LE(WorstLevelDifference(fixtures::ReadRgba(ConvertOne(source, dir / "png", "png", L"png")), reference), 2.0);
        EXPECT_LE(WorstLevelDifference(fixtures::ReadRgba(ConvertOne(source, dir / "jpg", "mjpeg", L"jpg")), reference), 3.0);
        const fixtures::MediaInfo video = fixtures::ReadMedia(ConvertOne(source, dir / "video", nullptr, L"mp4"));
        ASSERT_TRUE(video.ok) << video.error;
        EXPECT_LE(WorstLevelDifference(FromRgb(video.width, video.height, video.firstFrameRgb), reference), 4.0);

        pbtest::CStillPicture still;
        pbtest::ReadStill(source, 0, still);
        ASSERT_EQ(still.hr, S_OK) << WideToUtf8(still.error);
        EXPECT_LE(WorstLevelDifference(FromDib(still.format, still.data), reference), 2.0);
    }
}

// A palette picture cut to a square: the cut moves the pixels, never the
// palette they index.
TEST(Levels, APalettePictureCutToFillKeepsItsColours)
{
    const fs::path dir = TestFolder();
    const fs::path png = fixtures::WriteStill(dir / "in" / "palette.png", {.counter = 45, .palette = true});
    ASSERT_FALSE(png.empty());
    const fixtures::RgbaPicture source = fixtures::ReadRgba(png);
    ASSERT_TRUE(source.ok);
    const fixtures::RgbaPicture middle = Cut(source, (source.width - source.height) / 2, 0, source.height, source.height);
    for (const auto& [encoder, ext] : {std::pair{"png", L"png"}, std::pair{"tiff", L"tif"}}) {
        SCOPED_TRACE(encoder);
        mediaeng::job::CJobSettings s;
        s.output.naming.destinationFolder = Utf8ToWide((dir / encoder).string());
        SetPictureOutput(s, encoder, ext);
        s.output.video.resize = std::to_wstring(source.height) + L"x" + std::to_wstring(source.height);
        s.output.video.resizeType = mediaeng::job::kResizeCropFill;
        s.sources = {SourceOf(png)};
        EXPECT_EQ(RunBatch(s), S_OK);
        EXPECT_LE(WorstPixelDifference(fixtures::ReadRgba(dir / encoder / (std::string("palette.") + (ext == std::wstring(L"png") ? "png" : "tif"))), middle), 2);
    }
}

// Every channel of a 7.1 source at -6 dBFS, in phase: the stereo mix of
// front, centre, side and back adds up to more than full scale unless the
// mix is scaled down, and the codec's sample format must not decide whether
// it is.
TEST(Levels, SurroundBroughtToStereoPeaksBelowFullScaleAlikeInEveryCodec)
{
    const fs::path dir = TestFolder();
    const fs::path wav = fixtures::WriteSurroundWav(dir / "in" / "film.wav", -6.0);
    ASSERT_FALSE(wav.empty());
    ASSERT_NEAR(fixtures::PeakLevelDb(wav), -6.0, 0.1);
    const struct {
        const char* encoder;
        const char* muxer;
        const wchar_t* ext;
    } codecs[] = {{"aac", "ipod", L"m4a"}, {"libmp3lame", "mp3", L"mp3"}};
    std::vector<double> peaks;
    for (const auto& c : codecs) {
        SCOPED_TRACE(c.encoder);
        mediaeng::job::CJobSettings s;
        s.output.naming.destinationFolder = Utf8ToWide((dir / c.encoder).string());
        s.output.muxer = c.muxer;
        s.output.extension = c.ext;
        s.output.video.enabled = false;
        s.output.audio.encoder = c.encoder;
        s.output.audio.channels = 2;
        s.output.audio.sampleRate = 48000;
        s.sources = {SourceOf(wav)};
        EXPECT_EQ(RunBatch(s), S_OK);
        peaks.push_back(fixtures::PeakLevelDb(dir / c.encoder / PathFromWide(std::wstring(L"film.") + c.ext)));
        EXPECT_LE(peaks.back(), 0.0);
        EXPECT_GE(peaks.back(), -10.0);  // still sound, not a whisper
    }
    EXPECT_NEAR(peaks[0], peaks[1], 1.0);
}
