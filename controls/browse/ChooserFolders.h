#pragma once
// The folder a file chooser opens in: the folder a file of that kind was last
// chosen in (kept in the settings), else the user's Videos folder for disc
// images and the home folder for projects. Never the program's working folder.
#include <string>

enum class EChooserKind { Project, DiscImage };

// A folder that exists, or empty when even the home folder is unknown.
std::wstring ChooserFolder(EChooserKind kind);
// Keeps the folder of a file the user just chose (opened or saved).
void RememberChooserFolder(EChooserKind kind, const std::wstring& chosenFile);
