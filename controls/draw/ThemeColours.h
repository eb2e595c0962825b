#pragma once
// Colours that read on the desktop theme's background. The program's own
// colours (a red error row, a blue time, dark icons) were chosen on a light
// background; on a dark theme they vanish. These helpers keep a colour when it
// reads and otherwise move it towards white or black until it does, so its hue
// still says what it meant.
#include <vector>
#include <wx/colour.h>
#include <wx/image.h>

namespace KM::Theme {

// Text needs 4.5:1 against its background, a picture's lines 3:1.
inline constexpr double kTextContrast = 4.5;
inline constexpr double kIconContrast = 3.0;

// The relative luminance of a colour, 0 (black) to 1 (white), as the contrast
// ratio is defined on it.
double Luminance(const wxColour& colour);
// (lighter + 0.05) / (darker + 0.05): 1 for equal colours, 21 for black on white.
double ContrastRatio(const wxColour& a, const wxColour& b);

// wanted itself when it has minRatio against every background, else the
// nearest mix of wanted with white or black that has it (white or black
// themselves when no mix does).
wxColour ReadableOnAll(const wxColour& wanted, const std::vector<wxColour>& backgrounds,
                       double minRatio = kTextContrast);
wxColour ReadableOn(const wxColour& wanted, const wxColour& background, double minRatio = kTextContrast);

// True when white reads better on background than black.
bool IsDark(const wxColour& background);

// The theme's text colour for a window, readable on its background.
wxColour ThemeText();
// The theme's background of windows that hold text (lists, edit boxes).
wxColour ThemeWindowBackground();
// The background of buttons, panels and the frame.
wxColour ThemeFace();

// t of the way from one colour to another (0: from, 1: to).
wxColour Mix(const wxColour& from, const wxColour& to, double t);

// A ground our look gives a light colour of its own (a band, a bar, a
// heading): that colour while the theme's ground is light; on a dark theme
// the theme's ground with a trace (amount) of it, so the band keeps to the
// theme and what is drawn on it for the theme still reads.
inline constexpr double kGroundTrace = 0.15;
wxColour GroundFor(const wxColour& designed, const wxColour& themeGround, double amount = kGroundTrace);

// The red of a line or row that reports a fault, readable on background.
wxColour ErrorText(const wxColour& background);

// Our icons are drawn for a light background. On a dark one, every pixel of
// image (but the masked and the transparent ones) that lacks minRatio against
// background is lifted towards white until it has it; on a light background
// the icon is left as drawn.
void FitIconToBackground(wxImage& image, const wxColour& background, double minRatio = kIconContrast);

}  // namespace KM::Theme
