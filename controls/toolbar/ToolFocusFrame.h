#pragma once
// A focus mark as a frame along the inside edge of a rectangle of a window,
// for a control that draws itself and shows no mark of its own there (a text
// button of a toolbar). The frame is four thin windows laid over it; they
// take no focus and no clicks that matter. Its owner shows and hides it.
#include <vector>
#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/weakref.h>
#include <wx/window.h>

class CToolFocusFrame {
public:
    static constexpr int kWidth = 2;

    CToolFocusFrame() = default;
    ~CToolFocusFrame();
    CToolFocusFrame(const CToolFocusFrame&) = delete;
    CToolFocusFrame& operator=(const CToolFocusFrame&) = delete;

    // Frames around (in parent's client pixels) in colour, over parent's children.
    void Show(wxWindow& parent, const wxRect& around, const wxColour& colour);
    void Hide();
    // The framed rectangle, empty while hidden.
    const wxRect& Around() const { return m_around; }

private:
    std::vector<wxWeakRef<wxWindow>> m_sides;
    wxRect m_around;
};
