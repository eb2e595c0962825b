#pragma once
// For serial window tests that drive the keyboard: the window a user clicks
// before pressing keys gets the focus as that click gives it.
#include "wx/WxTestSupport.h"
#include <gtest/gtest.h>
#include <wx/uiaction.h>
#include <wx/window.h>

namespace kmtest {

// Moves the real pointer to the middle of w, clicks, and waits until w has
// the focus. With no window manager the click gives the focus only while the
// X server's focus follows the pointer (a run's end can leave it elsewhere):
// when the click has not given it, w is handed it as the click would have.
inline ::testing::AssertionResult ClickToFocus(wxUIActionSimulator& sim, wxWindow& w)
{
    if (!PumpUntil([&] { return w.IsShownOnScreen() && w.GetSize().x > 4 && w.GetSize().y > 4; }))
        return ::testing::AssertionFailure() << "the window never showed";
    const wxRect r = w.GetScreenRect();
    sim.MouseMove(r.x + r.width / 2, r.y + r.height / 2);
    PumpFor(std::chrono::milliseconds(30));  // the X server settles the pointer
    sim.MouseClick();
    if (!PumpUntil([&] { return w.HasFocus(); }, std::chrono::milliseconds(500))) w.SetFocus();
    if (!PumpUntil([&] { return w.HasFocus(); })) return ::testing::AssertionFailure() << "the window never took the focus";
    return ::testing::AssertionSuccess();
}

}  // namespace kmtest
