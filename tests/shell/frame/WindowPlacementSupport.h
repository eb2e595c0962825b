#pragma once
// What the window placement tests share: the program started with its
// window shown and closed as the user closes it, a resize that waits for the
// new size, and a settings file of each test's own.
#include "shell/frame/MainFrame.h"
#include <gtest/gtest.h>
#include <filesystem>
#include <functional>
#include <wx/gdicmn.h>

namespace windowtest {

// Starts the program, runs body with its frame once it is on screen, and
// closes the window as the user does.
void WithProgram(const std::function<void(CMainFrame&)>& body);
// Sets the frame's outer size and waits until the window has it.
bool Resize(CMainFrame& frame, wxSize size);

// Each test stores its sizes and shares in a file of its own, and the file
// the process used before is back after it.
class OwnSettingsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

private:
    std::filesystem::path m_previous;
};

}  // namespace windowtest
