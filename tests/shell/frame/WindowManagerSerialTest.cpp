// Placed, maximised and restored by a real window manager on the tests' X
// server, which only a test that runs alone may start: the first window is
// centred where the window manager would put it in a corner, a window left
// maximised comes back maximised, is restored by the user to the size it
// had, and that size is what is stored, never a sliver.
#include "shell/frame/WindowPlacementSupport.h"
#include "platform/Settings.h"
#include "wx/WindowManager.h"
#include "wx/WxTestSupport.h"
#include <gtest/gtest.h>
#include <cstdlib>
#include <wx/display.h>

namespace {

using windowtest::WithProgram;
using WindowManagerSerialTest = windowtest::OwnSettingsTest;

TEST_F(WindowManagerSerialTest, TheWindowStartsCentredComesBackMaximisedAndRestoresToItsOwnSize)
{
    kmtest::WindowManager manager;
    ASSERT_TRUE(manager.Running()) << "openbox (scripts/setup installs it) did not start on the display";
    WithProgram([&](CMainFrame& frame) {
        const wxRect area = wxDisplay(0u).GetClientArea();
        const auto centred = [&] {
            const wxRect window = frame.GetScreenRect();
            return std::abs(window.x + window.width / 2 - (area.x + area.width / 2)) <= 2 &&
                   std::abs(window.y + window.height / 2 - (area.y + area.height / 2)) <= 2;
        };
        EXPECT_TRUE(kmtest::PumpUntil(centred)) << "at " << frame.GetScreenRect().x << "," << frame.GetScreenRect().y
                                                << " " << frame.GetSize().x << "x" << frame.GetSize().y;
    });
    CSettingsStore& store = CSettingsStore::Instance();
    store.SetInt(L"Workspace", L"client_x", 900);
    store.SetInt(L"Workspace", L"client_y", 650);
    store.SetInt(L"Workspace", L"Maximized", 1);
    WithProgram([&](CMainFrame& frame) {
        ASSERT_TRUE(kmtest::PumpUntil([&] { return frame.IsMaximized(); })) << "maximised as it was left";
        // The window manager sizes its frame a moment after the state.
        EXPECT_TRUE(kmtest::PumpUntil([&] { return frame.GetSize().x > 900 && frame.GetSize().y > 650; }))
            << frame.GetSize().x << "x" << frame.GetSize().y;
        // The user's restore button: the window manager gives back its size.
        frame.Maximize(false);
        ASSERT_TRUE(kmtest::PumpUntil([&] { return !frame.IsMaximized(); }));
        ASSERT_TRUE(kmtest::PumpUntil([&] { return frame.GetSize() == wxSize(900, 650); }))
            << "restored to " << frame.GetSize().x << "x" << frame.GetSize().y;
    });
    EXPECT_EQ(store.GetInt(L"Workspace", L"Maximized", -1), 0);
    EXPECT_EQ(store.GetInt(L"Workspace", L"client_x", -1), 900);
    EXPECT_EQ(store.GetInt(L"Workspace", L"client_y", -1), 650);

    // Closed maximised, the size for a restore is kept and comes back.
    WithProgram([&](CMainFrame& frame) {
        EXPECT_FALSE(frame.IsMaximized());
        EXPECT_TRUE(kmtest::PumpUntil([&] { return frame.GetSize() == wxSize(900, 650); }))
            << frame.GetSize().x << "x" << frame.GetSize().y;
        frame.Maximize();
        ASSERT_TRUE(kmtest::PumpUntil([&] { return frame.IsMaximized(); }));
    });
    EXPECT_EQ(store.GetInt(L"Workspace", L"Maximized", -1), 1);
    EXPECT_EQ(store.GetInt(L"Workspace", L"client_x", -1), 900);
    EXPECT_EQ(store.GetInt(L"Workspace", L"client_y", -1), 650);
}

}  // namespace
