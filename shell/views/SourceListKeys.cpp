/*
 * Maps a key press to a command id: Delete alone, or Ctrl with A, C, X or V; any other modifier
 * mix, such as Ctrl+Shift+C, gives 0.
 */
#include "shell/views/SourceListKeys.h"
#include "controls/ids/CommandIds.h"
#include <wx/defs.h>

int SourceListKeyCommand(int keyCode, int modifiers)
{
    using namespace KM::Cmd;
    if (modifiers == wxMOD_NONE)
        return keyCode == WXK_DELETE ? RemoveSources : 0;
    if (modifiers != wxMOD_CONTROL)
        return 0;
    switch (keyCode) {
    case 'A': return SelectAll;
    case 'C': return EditCopy;
    case 'X': return EditCut;
    case 'V': return EditPaste;
    default: return 0;
    }
}
