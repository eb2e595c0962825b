#pragma once
// What a toolkit file chooser's first filter lets through, as GTK applies it.
#include <string>
#include <vector>

class wxDialog;

namespace kmtest {

// Of NAMES, those the first filter of the file chooser DIALOG shows.
std::vector<std::string> ShownByFirstFilter(wxDialog& dialog, const std::vector<std::string>& names);

// Names cameras, phones and people write, in capitals and not, with the ones
// a media chooser shows.
extern const std::vector<std::string> kCameraNames;
extern const std::vector<std::string> kMediaNamesShown;

}  // namespace kmtest
