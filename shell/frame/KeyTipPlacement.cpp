#include "shell/frame/KeyTipPlacement.h"
#include <algorithm>

namespace KeyTipPlacement {

wxRect TabLabel(const wxRect& tab, const wxSize& text)
{
    const int left = std::clamp((tab.width - 2 - text.x) / 2, 1, 8);
    return wxRect(tab.x + left, tab.y + (tab.height - text.y) / 2, text.x, text.y);
}

wxRect TabTip(const wxRect& tab, const wxRect& label, const wxRect& nextLabel, const wxSize& tip)
{
    const int start = label.GetRight() + 1;
    const int room = nextLabel.IsEmpty() ? 2 * kTabClearance : nextLabel.x - start - tip.x;  // beside the tip
    if (room >= 2 * kTabGap) {
        const int x = start + std::min(kTabClearance, room / 2);
        return wxRect(std::max(x, tab.x), tab.y + (tab.height - tip.y) / 2, tip.x, tip.y);
    }
    // Squeezed: under its label, across the tab's lower edge, no wider than the tab.
    const int width = std::max(1, std::min(tip.x, tab.width));
    return wxRect(tab.x + (tab.width - width) / 2, label.GetBottom() + 2, width, tip.y);
}

wxRect ButtonTip(const wxRect& button, const wxSize& tip)
{
    const bool large = button.height > kMargin + kLargePicture;
    const int picture = large ? kLargePicture : kSmallPicture;
    const int centreX = large ? button.x + button.width / 2 : button.x + kMargin + kSmallPicture / 2;
    const int pictureTop = large ? button.y + kMargin : button.y + (button.height - picture) / 2;
    wxRect r(centreX - tip.x / 2, pictureTop + picture - tip.y, tip.x, tip.y);
    // Inside the button: pushed in from an edge, cut where it is still too big.
    r.x = std::max(button.x, std::min(r.x, button.GetRight() + 1 - r.width));
    r.y = std::max(button.y, std::min(r.y, button.GetBottom() + 1 - r.height));
    return r.Intersect(button);
}

}  // namespace KeyTipPlacement
