/*
 * Starts the program for a window test, waits until its frame is on screen and 50 ms more, and
 * runs the body. It then closes the frame unforced and waits for it to go before stopping the
 * program. Resize sets a size and waits for it. OwnSettingsTest points the settings store at a
 * file in a per-test folder and restores the old path after.
 */
#include "shell/frame/WindowPlacementSupport.h"
#include "shell/ShellTestSupport.h"
#include "wx/WxTestSupport.h"
#include "platform/Settings.h"
#include "shell/KestrelMediaApp.h"

namespace windowtest {

void WithProgram(const std::function<void(CMainFrame&)>& body)
{
    CKestrelMediaApp app;
    ASSERT_TRUE(shelltest::StartProgram(app));
    auto* frame = dynamic_cast<CMainFrame*>(app.GetMainFrame());
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(kmtest::PumpUntil([&] { return frame->IsShownOnScreen(); }));
    kmtest::PumpFor(std::chrono::milliseconds(50));
    body(*frame);
    // Skipped when the body has already closed the window.
    if (app.GetMainFrame()) {
        EXPECT_TRUE(frame->Close(false));
        EXPECT_TRUE(kmtest::PumpUntil([&] { return app.GetMainFrame() == nullptr; }));
    }
    shelltest::StopProgram(app);
}

bool Resize(CMainFrame& frame, wxSize size)
{
    frame.SetSize(size);
    return kmtest::PumpUntil([&] { return frame.GetSize() == size; });
}

void OwnSettingsTest::SetUp()
{
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The folder is named by suite and test, so each test's settings file is separate.
    const auto folder = shelltest::TestFolder(std::string(info->test_suite_name()) + "." + info->name());
    m_previous = CSettingsStore::Instance().Path();
    CSettingsStore::Instance().SetPath(folder / "settings.ini");
}

void OwnSettingsTest::TearDown()
{
    CSettingsStore::Instance().SetPath(m_previous);
}

}  // namespace windowtest
