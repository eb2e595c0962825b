#pragma once
// Where the ribbon's key tips go, from the rectangles the ribbon draws alone
// (no window needed): a tip marks its own tab or button and hides no other
// tab's label and no other button's text.
#include <wx/gdicmn.h>

namespace KeyTipPlacement {

// The large buttons' picture: this high, below this margin, centred on the
// button, with the label under it. A lower button is a row: a small picture
// at its left, the label to the right of it.
constexpr int kLargePicture = 32;
constexpr int kSmallPicture = 16;
constexpr int kMargin = 2;
// Room kept between a tab's tip and a label, so the two do not read as one word.
constexpr int kTabClearance = 4;
// The least blank room a reader still sees between a tip and a label.
constexpr int kTabGap = kTabClearance - 1;

// Where the ribbon draws a tab's label of this size: centred on the tab's
// height, at most 8 pixels (at least 1) from its left edge, centred across
// only while the tab leaves it less room than that.
wxRect TabLabel(const wxRect& tab, const wxSize& text);

// A tab's tip (tab: the tab's rectangle, label: its label's; nextLabel: the
// next tab's label, empty for the last tab) on the tab row just after its own
// label, a clearance from both labels (kTabGap at the least). A tab
// squeezed too narrow for that
// has its tip under its label, across the tab's lower edge, centred on the
// tab and no wider than it: a tip never covers a label, its own included.
wxRect TabTip(const wxRect& tab, const wxRect& label, const wxRect& nextLabel, const wxSize& tip);

// A button's tip over the lower part of its own picture, never past the
// button (the tip shrinks to a row too low for it), clear of its label.
wxRect ButtonTip(const wxRect& button, const wxSize& tip);

}  // namespace KeyTipPlacement
