#pragma once
// The file list's clipboard text, both ways. Written: "text/uri-list" as
// RFC 2483 has it, one "file://" URI a line, each line ended by CR LF and
// nothing after the last. Read: a URI list or plain text (a terminal's or a
// file manager's "copy path"), one absolute path or "file:" URI a line.
#include <string>
#include <string_view>
#include <vector>

// The URI list of the paths: UTF-8 bytes, every byte beyond the unreserved
// ones and "/" percent-encoded.
std::string UriListFromPaths(const std::vector<std::wstring>& paths);

// The paths of a clipboard text (UTF-8 bytes). Empty lines and the list's
// "#" comments and NULs after the last line are passed over; a text with any other line that is neither
// an absolute path nor a local "file:" URI is no list of files and gives
// nothing, so prose on the clipboard never turns into rows. A name whose
// bytes are not UTF-8 is left out and reported.
std::vector<std::wstring> PathsFromClipboardText(std::string_view text);
