#pragma once
// Fitting a path into a width of text: the file name is what tells one file
// from the next, so it stays whole and the folder gives way in its middle.
#include <functional>
#include <string>

// The width of a text in pixels, as the control that shows it measures it.
using TextMeasure = std::function<int(const std::wstring&)>;

// The path when it fits in width; else its folder shortened in the middle
// ("/home/…/clips/name.mp4"), down to "…/name.mp4" when even that is too wide.
// A path without a folder is returned as it is.
std::wstring FitPathToWidth(const std::wstring& path, int width, const TextMeasure& measure);
