// The task-pane look over a light and a dark theme: its designed colours
// where the theme's grounds are light; the theme's grounds, a trace of blue
// in them, where they are dark; its captions read on their band either way.
#include "controls/draw/ThemeColours.h"
#include "controls/res/ResourceBridge.h"
#include "controls/timeline/TaskPaneLook.h"
#include <gtest/gtest.h>

namespace {

using namespace KM::Theme;

// This gives an HTML-style colour string for the failure messages below, so a failing check shows
// which colour it met.
std::string Name(const wxColour& c)
{
    return std::string(c.GetAsString(wxC2S_HTML_SYNTAX).utf8_str());
}

// With a near-white face and a white window the theme counts as light. Every field of the palette
// must then equal its designed resource colour unchanged.
TEST(TaskPaneLook, ALightThemeKeepsTheDesignedColours)
{
    const TaskPaneLook::Palette p = TaskPaneLook::PaletteFor(wxColour(0xF6, 0xF5, 0xF4), *wxWHITE);
    EXPECT_EQ(p.paneBackground, KM::Res::ColourFromRef(TaskPaneLook::kPaneBackground));
    EXPECT_EQ(p.captionFill, KM::Res::ColourFromRef(TaskPaneLook::kCaptionFill));
    EXPECT_EQ(p.captionText, KM::Res::ColourFromRef(TaskPaneLook::kCaptionText));
    EXPECT_EQ(p.captionHotText, KM::Res::ColourFromRef(TaskPaneLook::kCaptionHotText));
    EXPECT_EQ(p.interior, KM::Res::ColourFromRef(TaskPaneLook::kInterior));
    EXPECT_EQ(p.border, KM::Res::ColourFromRef(TaskPaneLook::kBorder));
}

// Three dark themes are checked: grey, pure black and a dark blue. In each, every ground must be
// dark and let white text reach kTextContrast.
TEST(TaskPaneLook, ADarkThemeGetsDarkGroundsOnWhichTheCaptionsRead)
{
    const struct {
        const char* name;
        wxColour face, window;
    } themes[] = {
        {"grey", wxColour(0x35, 0x35, 0x35), wxColour(0x2D, 0x2D, 0x2D)},
        {"black", *wxBLACK, *wxBLACK},
        {"dark blue", wxColour(0x1E, 0x22, 0x33), wxColour(0x14, 0x18, 0x28)},
    };
    for (const auto& theme : themes) {
        SCOPED_TRACE(theme.name);
        const TaskPaneLook::Palette p = TaskPaneLook::PaletteFor(theme.face, theme.window);
        for (const wxColour& ground : {p.paneBackground, p.captionFill, p.interior}) {
            EXPECT_TRUE(IsDark(ground)) << Name(ground);
            EXPECT_GE(ContrastRatio(*wxWHITE, ground), kTextContrast) << "a dark theme's light text reads on " << Name(ground);
        }
        // The band must differ from the pane so that it stands out. Both caption colours must
        // reach kTextContrast on the band and must differ from each other.
        EXPECT_NE(p.captionFill, p.paneBackground) << "the band stands out of the pane";
        EXPECT_GE(ContrastRatio(p.captionText, p.captionFill), kTextContrast) << Name(p.captionText);
        EXPECT_GE(ContrastRatio(p.captionHotText, p.captionFill), kTextContrast) << Name(p.captionHotText);
        EXPECT_NE(p.captionText, p.captionHotText) << "a caption under the pointer still shows it";
        // Blue above red in the band's fill keeps a trace of the designed blue even on the black
        // theme.
        EXPECT_GT(p.captionFill.Blue(), p.captionFill.Red()) << "a trace of the designed blue";
    }
}

}  // namespace
