/*
 * Runs the keyboard mark for the pane bar over a plain list of commands, with no window. The bar
 * passes in translated keys and gets back whether each key was used and which command to press.
 */
#include "shell/panes/PaneBarKeys.h"
#include <algorithm>

void CPaneBarKeys::SetCommands(std::vector<int> commands, int checked)
{
    m_commands = std::move(commands);
    // Resetting to 0 first keeps the mark on the first button when the checked command is absent.
    m_focus = 0;
    MarkCommand(checked);
}

void CPaneBarKeys::MarkCommand(int command)
{
    auto it = std::find(m_commands.begin(), m_commands.end(), command);
    if (it != m_commands.end())
        m_focus = static_cast<size_t>(it - m_commands.begin());
}

int CPaneBarKeys::FocusCommand() const
{
    return m_focus < m_commands.size() ? m_commands[m_focus] : 0;
}

PaneBarKeyAction CPaneBarKeys::Key(PaneBarKey key)
{
    if (m_commands.empty() || key == PaneBarKey::Other)
        return {};
    const size_t count = m_commands.size();
    switch (key) {
    // Moves wrap around. With 4 buttons, Previous from 0 gives (0+4-1)%4 = 3.
    case PaneBarKey::Previous: m_focus = (m_focus + count - 1) % count; break;
    case PaneBarKey::Next: m_focus = (m_focus + 1) % count; break;
    case PaneBarKey::First: m_focus = 0; break;
    case PaneBarKey::Last: m_focus = count - 1; break;
    case PaneBarKey::Press: return {true, FocusCommand()};
    case PaneBarKey::Other: break;
    }
    // A move is handled but presses nothing.
    return {true, 0};
}

int CPaneBarKeys::ByDigit(const std::vector<int>& commands, int digit)
{
    // Digits count from 1. Digit 3 with two buttons returns 0.
    if (digit < 1 || static_cast<size_t>(digit) > commands.size())
        return 0;
    return commands[static_cast<size_t>(digit - 1)];
}
