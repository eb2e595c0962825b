#pragma once
// The font family text is drawn with: the asked one when fontconfig has it,
// else the desktop's sans-serif; and the note that a family was replaced.
#include <string>

namespace mediaeng::watermark {

// The family fontconfig picks for the name; equal to it (letter case aside)
// when the font is installed.
std::wstring ChosenFontFamily(const std::wstring& family);

// The family text is drawn with: the asked one when installed, else the
// desktop's sans-serif ("Sans"), never whatever fontconfig would pick.
// Remembered per name, as projects ask for the same few.
std::wstring DrawnFontFamily(const std::wstring& asked);

// True the first time a missing family is met in this run: the note that it
// is replaced is made once, not once per file or item.
bool FirstTimeMissing(const std::wstring& asked);
// A run starts: its log is new, so each missing family is noted again, once.
void StartFontNotes();

}  // namespace mediaeng::watermark
