// Colours chosen against the theme's background: what reads stays as it is,
// what does not is moved towards white or black, keeping its hue.
#include "controls/draw/ThemeColours.h"
#include <gtest/gtest.h>

namespace {

using namespace KM::Theme;

const wxColour kDarkFace(0x35, 0x35, 0x35);   // a dark theme's window
const wxColour kLightFace(0xF6, 0xF5, 0xF4);  // a light theme's window

// Gives the colour as "#RRGGBB" so that a failed expectation shows which colour came back.
std::string Name(const wxColour& c)
{
    return std::string(c.GetAsString(wxC2S_HTML_SYNTAX).utf8_str());
}

TEST(ThemeColours, ContrastRatioFollowsTheLuminanceOfBothColours)
{
    // Black and white give the largest ratio, 21, in either order; a colour against itself gives
    // 1.
    EXPECT_NEAR(ContrastRatio(*wxBLACK, *wxWHITE), 21.0, 1e-9);
    EXPECT_NEAR(ContrastRatio(*wxWHITE, *wxBLACK), 21.0, 1e-9);
    EXPECT_NEAR(ContrastRatio(kDarkFace, kDarkFace), 1.0, 1e-9);
    // A mid grey that only just passes 4.5 on white, so the middle of the scale is checked and not
    // only its ends.
    EXPECT_NEAR(ContrastRatio(wxColour(0x76, 0x76, 0x76), *wxWHITE), 4.54, 0.01);
    EXPECT_TRUE(IsDark(kDarkFace));
    EXPECT_FALSE(IsDark(kLightFace));
}

TEST(ThemeColours, AColourIsKeptWhenItReadsAndMovedJustEnoughWhenNot)
{
    // Each case names a colour, the background it has to read on, the least ratio, and whether
    // ReadableOn must return it unchanged.
    struct Case {
        const char* what;
        wxColour wanted, background;
        double minRatio;
        bool kept;
    } cases[] = {
        {"black text on a light face", *wxBLACK, kLightFace, kTextContrast, true},
        {"white text on a dark face", *wxWHITE, kDarkFace, kTextContrast, true},
        {"the error red on a light list", wxColour(192, 0, 0), *wxWHITE, kTextContrast, true},
        {"the error red on a dark list", wxColour(192, 0, 0), kDarkFace, kTextContrast, false},
        {"the preview's blue time on a dark face", wxColour(0x3E, 0x6A, 0xAA), kDarkFace, kTextContrast, false},
        {"a navy track on a dark face", wxColour(0x28, 0x3D, 0x59), kDarkFace, kIconContrast, false},
        {"pure red on white", wxColour(255, 0, 0), *wxWHITE, kTextContrast, false},
        {"black text on a dark face", *wxBLACK, kDarkFace, kTextContrast, false},
        {"mid grey on mid grey", wxColour(0x80, 0x80, 0x80), wxColour(0x80, 0x80, 0x80), kTextContrast, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const wxColour got = ReadableOn(c.wanted, c.background, c.minRatio);
        // Whatever comes back reaches the ratio, and equals the wanted colour exactly when the
        // case says kept.
        EXPECT_GE(ContrastRatio(got, c.background), c.minRatio) << Name(got);
        EXPECT_EQ(got == c.wanted, c.kept) << Name(got);
        // A red stays red, a blue stays blue.
        if (c.wanted.Red() > c.wanted.Green() + 60) {
            // Lightening or darkening can shrink the wanted colour's lead of 60, so only a lead of
            // 30 is required.
            EXPECT_GT(got.Red(), got.Green() + 30) << Name(got);
        }
        if (c.wanted.Blue() > c.wanted.Red() + 60) {
            EXPECT_GT(got.Blue(), got.Red() + 30) << Name(got);
        }
    }
}

TEST(ThemeColours, TextOnAGradientReadsAtBothEnds)
{
    // Two greys of one gradient; ReadableOnAll has to return a single colour that reaches
    // kIconContrast on each of them.
    const std::vector<wxColour> band{wxColour(0xC3, 0xC3, 0xC3), wxColour(0x90, 0x90, 0x90)};
    const wxColour got = ReadableOnAll(*wxWHITE, band, kIconContrast);
    for (const wxColour& background : band)
        EXPECT_GE(ContrastRatio(got, background), kIconContrast) << Name(got) << " on " << Name(background);
    // Where no colour reads on both, the end that does best is given.
    const wxColour none = ReadableOnAll(*wxBLACK, {*wxWHITE, *wxBLACK}, kTextContrast);
    EXPECT_TRUE(none == *wxWHITE || none == *wxBLACK) << Name(none);
}

TEST(ThemeColours, IconInkIsLiftedOnADarkBackgroundOnly)
{
    // Navy ink, a white fill, and the magenta of the mask.
    const wxColour navy(0x28, 0x3D, 0x59), white(*wxWHITE), magenta(255, 0, 255);
    // A fresh icon for each use, so the light case can compare its result with an untouched copy.
    auto makeIcon = [&] {
        wxImage icon(3, 1);
        icon.SetRGB(0, 0, navy.Red(), navy.Green(), navy.Blue());
        icon.SetRGB(1, 0, 255, 255, 255);
        icon.SetRGB(2, 0, 255, 0, 255);
        // With magenta as the mask colour, pixel 2 is transparent.
        icon.SetMaskColour(255, 0, 255);
        return icon;
    };
    auto pixel = [](const wxImage& image, int x) {
        return wxColour(image.GetRed(x, 0), image.GetGreen(x, 0), image.GetBlue(x, 0));
    };

    wxImage onDark = makeIcon();
    // On the dark face the navy ink is lifted to kIconContrast; the white fill already reads there
    // and stays.
    FitIconToBackground(onDark, kDarkFace);
    EXPECT_GE(ContrastRatio(pixel(onDark, 0), kDarkFace), kIconContrast) << Name(pixel(onDark, 0));
    EXPECT_GT(pixel(onDark, 0).Blue(), pixel(onDark, 0).Red()) << "the ink keeps its hue";
    EXPECT_EQ(pixel(onDark, 1), white);
    EXPECT_EQ(pixel(onDark, 2), magenta) << "the mask stays the mask";

    wxImage onLight = makeIcon();
    FitIconToBackground(onLight, kLightFace);
    // Every pixel, the ink included, is left as built on a light face.
    for (int x = 0; x < 3; ++x)
        EXPECT_EQ(pixel(onLight, x), pixel(makeIcon(), x)) << "drawn for a light background: unchanged";
}

}  // namespace
