#pragma once
// The folder a file chooser opens in: the folder a file of that kind was last
// chosen in (kept in the settings), else the user's Videos folder for disc
// images and the home folder for projects and source folders. Never the
// program's working folder, nor GTK's "Recent" list, where a typed path does nothing.
#include <string>

enum class EChooserKind { Project, DiscImage, SourceFolder };

// A folder that exists, or empty when even the home folder is unknown.
std::wstring ChooserFolder(EChooserKind kind);
// given when it is a folder that exists, else ChooserFolder(kind).
std::wstring ChooserStartFolder(EChooserKind kind, const std::wstring& given);
// Keeps the folder of a file the user just chose (opened or saved); of a
// chosen folder, the folder that holds it.
void RememberChooserFolder(EChooserKind kind, const std::wstring& chosenFile);
