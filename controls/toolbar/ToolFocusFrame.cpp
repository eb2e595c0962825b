/*
 * Draws a focus mark as four solid child windows laid along the inside edges of a rectangle. Show
 * replaces any frame that is shown, and Hide destroys the sides it still holds.
 */
#include "controls/toolbar/ToolFocusFrame.h"
#include <wx/dcclient.h>

namespace {

// One side of the frame: a strip of one colour that never takes the focus.
class CFrameSide : public wxWindow {
public:
    CFrameSide(wxWindow* parent, const wxRect& r, const wxColour& colour) : m_colour(colour)
    {
        // The side is placed in the parent's client pixels, as the frame passes them in.
        Create(parent, wxID_ANY, r.GetPosition(), r.GetSize(), wxBORDER_NONE);
        SetName("focusmark");
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
            wxPaintDC dc(this);
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(wxBrush(m_colour));
            dc.DrawRectangle(GetClientRect());
        });
    }
    bool AcceptsFocus() const override { return false; }
    bool AcceptsFocusFromKeyboard() const override { return false; }

private:
    wxColour m_colour;
};

}  // namespace

CToolFocusFrame::~CToolFocusFrame()
{
    // The sides are children of another window, so they are destroyed here rather than left
    // behind.
    Hide();
}

void CToolFocusFrame::Show(wxWindow& parent, const wxRect& around, const wxColour& colour)
{
    Hide();
    // Rectangles 4 pixels or less in either direction leave no room inside the frame; nothing is
    // shown and Around() stays empty.
    if (around.width <= 2 * kWidth || around.height <= 2 * kWidth)
        return;
    // The top and bottom sides span the full width, and the left and right sides fit between them.
    // For (10,10,30,20) that gives the bottom side at y 28 and the right side at x 38.
    const wxRect sides[] = {
        wxRect(around.x, around.y, around.width, kWidth),
        wxRect(around.x, around.GetBottom() + 1 - kWidth, around.width, kWidth),
        wxRect(around.x, around.y + kWidth, kWidth, around.height - 2 * kWidth),
        wxRect(around.GetRight() + 1 - kWidth, around.y + kWidth, kWidth, around.height - 2 * kWidth),
    };
    for (const wxRect& r : sides) {
        auto* side = new CFrameSide(&parent, r, colour);
        // Raise puts each side above the parent's other children, such as the toolbar.
        side->Raise();
        m_sides.emplace_back(side);
    }
    m_around = around;
}

void CToolFocusFrame::Hide()
{
    // Sides already destroyed with their parent are skipped by the weak references.
    for (wxWeakRef<wxWindow>& side : m_sides)
        if (side)
            side->Destroy();
    m_sides.clear();
    m_around = wxRect();
}
