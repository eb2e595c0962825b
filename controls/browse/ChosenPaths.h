#pragma once
// What a file or folder chooser was given, by the names' own bytes. On GTK
// wxWidgets reads the chooser's answer as UTF-8 and gives an empty name for
// one that is not (a Latin-1 name from an old disk); these read the chooser
// itself then. A name that is UTF-8 comes as wxWidgets gives it.
#include <string>
#include <vector>

class wxFileDialog;
class wxDirDialog;

std::vector<std::wstring> ChosenPaths(const wxFileDialog& dialog);  // a wxFD_MULTIPLE chooser
std::wstring ChosenPath(const wxFileDialog& dialog);
std::wstring ChosenPath(const wxDirDialog& dialog);
