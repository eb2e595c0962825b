#pragma once
// The names of a disc's titles. The engine opens a title by the path
// "dvdtitle:<n>:<disc path>"; the lists, the log and the chapters show it as
// "<disc path>#<n>". Both are made and read here alone, so every place names
// a title alike. Titles are counted from 1, with at most three digits.
#include <string>

std::string MakeDiscTitlePath(const std::string& disc, int title);
// False (nothing written) when path is no title path.
bool ParseDiscTitlePath(const std::string& path, std::string* disc, int* title);

// "<disc>#<title>".
std::wstring DiscTitleName(const std::wstring& disc, int title);
// A title path as it is shown; any other name as it stands.
std::wstring ShownDiscTitleName(const std::wstring& engineFileName);
