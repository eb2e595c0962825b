#pragma once
// A project file (".km") dropped anywhere on the main window opens, after the
// question whether to save the open project. Other files dropped with it are
// not added (the project replaces the list they would join), and the user is
// told so.
#include "shell/views/PathsDropTarget.h"
#include <string>
#include <vector>

// Opens the first project file of paths once the toolkit's drop is over (the
// save question is a modal box); false when paths hold no project file.
bool OpenDroppedProject(const std::vector<std::wstring>& paths);

// The main window's drop target: it takes a drop only when it holds a project.
class CProjectDropTarget : public CPathsDropTarget {
protected:
    bool OnDropPaths(wxCoord x, wxCoord y, const std::vector<std::wstring>& paths) override;
};

// Gives every text box under root the window's drop target: the toolkit's
// text boxes take a dragged file as text, so a project dropped on the
// Conversion log or a path box would never open.
void TakeProjectDropsOnTextBoxes(wxWindow& root);
