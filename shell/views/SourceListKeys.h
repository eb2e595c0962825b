#pragma once
// The keys of the source lists and the commands they stand for, the ones
// their menus show: Ctrl+A select all, Ctrl+C copy, Ctrl+X cut, Ctrl+V
// paste, Delete remove. A page runs the command when it has it and offers it.

// The command of a key press (a wx key code and wxMOD_* modifiers); 0 for
// a key that stands for none.
int SourceListKeyCommand(int keyCode, int modifiers);
