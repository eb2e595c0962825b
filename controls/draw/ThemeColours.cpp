/*
 * Computes relative luminance and contrast ratio by the sRGB formulas, then uses them to adjust
 * colours. A colour that falls short of a ratio against its grounds is mixed in 64 steps towards
 * white or black until it passes. Icon pixels on a dark ground are lifted towards white the same
 * way. The theme colours are read from wxSystemSettings, and ThemeText is the only one adjusted to
 * read on its ground.
 */
#include "controls/draw/ThemeColours.h"
#include <algorithm>
#include <cmath>
#include <wx/settings.h>

namespace KM::Theme {

namespace {

double Linear(unsigned char channel)
{
    const double c = channel / 255.0;
    // Undoes the sRGB gamma: low values are scaled linearly, the rest follow the 2.4 power;
    // channel 128 gives about 0.216.
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

unsigned char MixChannel(unsigned char from, unsigned char to, double t)
{
    // With t from 0 to 1 the result lies between the two channels, so rounding never leaves 0 to
    // 255; the difference is taken in int, so it may be negative.
    return static_cast<unsigned char>(std::lround(from + (to - from) * t));
}

double WorstRatio(const wxColour& colour, const std::vector<wxColour>& backgrounds)
{
    // 21 is the highest ratio two colours can have, so an empty list of grounds passes any minimum
    // up to 21.
    double worst = 21.0;
    for (const wxColour& background : backgrounds)
        worst = std::min(worst, ContrastRatio(colour, background));
    return worst;
}

// The first mix from wanted towards target that reads; invalid when none does.
wxColour FirstReadableMix(const wxColour& wanted, const wxColour& target, const std::vector<wxColour>& backgrounds,
                          double minRatio)
{
    constexpr int kSteps = 64;
    // Stepping starts at 1, so wanted itself is never returned; step 64 is the target itself, so
    // an invalid result means even pure white or black fails.
    for (int step = 1; step <= kSteps; ++step) {
        const wxColour mixed = Mix(wanted, target, double(step) / kSteps);
        if (WorstRatio(mixed, backgrounds) >= minRatio)
            return mixed;
    }
    return wxColour();
}


}  // namespace

bool IsDark(const wxColour& background)
{
    // Mid grey 128 has luminance about 0.216, a ratio of 3.9 to white and 5.3 to black, so it
    // counts as light.
    return ContrastRatio(background, *wxWHITE) > ContrastRatio(background, *wxBLACK);
}

double Luminance(const wxColour& colour)
{
    return 0.2126 * Linear(colour.Red()) + 0.7152 * Linear(colour.Green()) + 0.0722 * Linear(colour.Blue());
}

double ContrastRatio(const wxColour& a, const wxColour& b)
{
    const double la = Luminance(a), lb = Luminance(b);
    // Ordering the two luminances makes the ratio the same either way round and at least 1; the
    // 0.05 keeps black from giving a division by zero.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

wxColour ReadableOnAll(const wxColour& wanted, const std::vector<wxColour>& backgrounds, double minRatio)
{
    if (WorstRatio(wanted, backgrounds) >= minRatio)
        return wanted;
    // Towards the end that stands further from the backgrounds first.
    const bool whiteFirst = WorstRatio(*wxWHITE, backgrounds) >= WorstRatio(*wxBLACK, backgrounds);
    const wxColour first = whiteFirst ? *wxWHITE : *wxBLACK, second = whiteFirst ? *wxBLACK : *wxWHITE;
    if (wxColour mixed = FirstReadableMix(wanted, first, backgrounds, minRatio); mixed.IsOk())
        return mixed;
    if (wxColour mixed = FirstReadableMix(wanted, second, backgrounds, minRatio); mixed.IsOk())
        return mixed;
    // Reached when no mix towards either end reaches minRatio; the end that stood further from the
    // grounds is returned anyway.
    return first;
}

wxColour ReadableOn(const wxColour& wanted, const wxColour& background, double minRatio)
{
    return ReadableOnAll(wanted, std::vector<wxColour>{background}, minRatio);
}

wxColour ThemeText()
{
    return ReadableOn(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT), ThemeWindowBackground());
}

wxColour ThemeWindowBackground()
{
    return wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
}

wxColour ThemeFace()
{
    return wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
}

wxColour Mix(const wxColour& from, const wxColour& to, double t)
{
    return wxColour(MixChannel(from.Red(), to.Red(), t), MixChannel(from.Green(), to.Green(), t),
                    MixChannel(from.Blue(), to.Blue(), t));
}

wxColour GroundFor(const wxColour& designed, const wxColour& themeGround, double amount)
{
    // On a dark theme with the default amount of 0.15, the ground is 85% the theme's ground and
    // 15% the designed colour.
    return IsDark(themeGround) ? Mix(themeGround, designed, amount) : designed;
}

wxColour ErrorText(const wxColour& background)
{
    return ReadableOn(wxColour(192, 0, 0), background);
}

void FitIconToBackground(wxImage& image, const wxColour& background, double minRatio)
{
    // Nothing changes for an image with no data or on a ground that counts as light.
    if (!image.IsOk() || !IsDark(background))
        return;
    const bool masked = image.HasMask();
    const wxColour mask(image.GetMaskRed(), image.GetMaskGreen(), image.GetMaskBlue());
    unsigned char* rgb = image.GetData();
    const unsigned char* alpha = image.HasAlpha() ? image.GetAlpha() : nullptr;
    const long pixels = long(image.GetWidth()) * image.GetHeight();
    const std::vector<wxColour> backgrounds{background};
    for (long i = 0; i < pixels; ++i, rgb += 3) {
        const wxColour pixel(rgb[0], rgb[1], rgb[2]);
        // Masked pixels and fully transparent ones are left alone; partly transparent pixels are
        // lifted like the rest.
        if ((masked && pixel == mask) || (alpha && alpha[i] == 0))
            continue;
        if (ContrastRatio(pixel, background) >= minRatio)
            continue;
        wxColour lifted = FirstReadableMix(pixel, *wxWHITE, backgrounds, minRatio);
        if (!lifted.IsOk())
            lifted = *wxWHITE;
        // A lifted pixel that lands on the mask colour would vanish.
        if (masked && lifted == mask)
            lifted = wxColour(lifted.Red(), lifted.Green(), lifted.Blue() ^ 1);
        rgb[0] = lifted.Red();
        rgb[1] = lifted.Green();
        rgb[2] = lifted.Blue();
    }
}

}  // namespace KM::Theme
