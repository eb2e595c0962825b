#pragma once
// The pane bar's keys, as a column of buttons in a desktop program has them,
// without windows: while the bar has the focus, Up and Down (Left and Right
// alike) move the focus mark from button to button, round at the ends; Home
// and End go to the first and the last; Enter or Space presses the marked
// button. Anywhere on the page Ctrl+1 .. Ctrl+N press the Nth button.
#include <cstddef>
#include <vector>

enum class PaneBarKey { Previous, Next, First, Last, Press, Other };

struct PaneBarKeyAction {
    bool handled = false;  // the key was the bar's
    int press = 0;         // this button's command is pressed
};

class CPaneBarKeys {
public:
    // A new set of buttons; the mark goes to the checked one (the first when
    // none is checked).
    void SetCommands(std::vector<int> commands, int checked);
    // The pressed or chosen button takes the mark.
    void MarkCommand(int command);
    size_t Focus() const { return m_focus; }
    int FocusCommand() const;

    PaneBarKeyAction Key(PaneBarKey key);

    // The command Ctrl with digit presses, 0 when the bar has no such button.
    static int ByDigit(const std::vector<int>& commands, int digit);

private:
    std::vector<int> m_commands;
    size_t m_focus = 0;
};
