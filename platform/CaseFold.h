#pragma once
// Full Unicode case folding: the form in which two spellings that differ only
// in letter case are equal ("GOPR0001.MP4" and "gopr0001.mp4", "STRASSE" and
// "straße", "ΣΟΦΟΣ" and "σοφος"). Locale-free, unlike towlower.
#include <string>
#include <string_view>

std::wstring FoldCase(std::wstring_view text);
