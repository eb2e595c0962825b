#pragma once
// A toolbar's keys, without windows, as a row of buttons in a desktop program
// has them: while the bar has the focus, Left and Right (Up and Down alike)
// move the focus mark from enabled button to enabled button, round at the
// ends; Home and End go to the first and the last; Enter or Space presses the
// marked button; a button's key tip (a letter of its tip text) presses it.
#include <cstddef>
#include <string>
#include <vector>

enum class ToolbarKey { Previous, Next, First, Last, Press, Char, Other };

struct ToolbarKeyAction {
    bool handled = false;  // the key was the bar's
    int press = 0;         // this button's command is pressed
};

class CToolbarKeys {
public:
    // The buttons in order (commands) and the texts their tips come from.
    void SetButtons(std::vector<int> commands, const std::vector<std::wstring>& labels);
    const std::vector<int>& Commands() const { return m_commands; }
    const std::wstring& Tip(size_t button) const { return m_tips.at(button); }
    size_t Mark() const { return m_mark; }
    int MarkCommand() const { return m_mark < m_commands.size() ? m_commands[m_mark] : 0; }

    // enabled: which buttons can be pressed now (one flag a button). A mark
    // on a button that cannot moves on to the next that can.
    void KeepMarkOnEnabled(const std::vector<bool>& enabled);
    // ch: the typed character for ToolbarKey::Char.
    ToolbarKeyAction Key(ToolbarKey key, const std::vector<bool>& enabled, wchar_t ch = 0);

private:
    // The next enabled button from at in the direction, -1 when none is.
    int Step(size_t at, bool forward, const std::vector<bool>& enabled) const;

    std::vector<int> m_commands;
    std::vector<std::wstring> m_tips;
    size_t m_mark = 0;
};
