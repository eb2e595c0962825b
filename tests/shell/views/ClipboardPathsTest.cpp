// The file list's clipboard text: the URI list it writes and the paths it
// takes from a URI list or from plain text.
#include "shell/views/ClipboardPaths.h"
#include <gtest/gtest.h>

namespace {

TEST(ClipboardPaths, TheUriListEndsEachLineWithCrLfAndNothingAfterTheLast)
{
    const std::string list = UriListFromPaths({L"/v/a b.mp4", L"/v/\u00e9t\u00e9 #1%.mkv", L"/v/\u6620\u753b.avi"});
    EXPECT_EQ(list, std::string("file:///v/a%20b.mp4\r\n"
                                "file:///v/%C3%A9t%C3%A9%20%231%25.mkv\r\n"
                                "file:///v/%E6%98%A0%E7%94%BB.avi\r\n"));
    EXPECT_EQ(list.find('\0'), std::string::npos);
    EXPECT_EQ(UriListFromPaths({}), "");
    EXPECT_EQ(UriListFromPaths({L"/v/f\xDCE9te.mp4"}), "file:///v/f%E9te.mp4\r\n");  // the name's own bytes
}

TEST(ClipboardPaths, ListsAndPlainPathsAreTakenAndAnythingElseIsNoListOfFiles)
{
    using Paths = std::vector<std::wstring>;
    const struct {
        const char* text;
        Paths paths;
    } cases[] = {
        // What the list's own copy writes comes back whole.
        {"file:///v/a%20b.mp4\r\nfile:///v/%C3%A9t%C3%A9.mkv\r\n", {L"/v/a b.mp4", L"/v/\u00e9t\u00e9.mkv"}},
        // A terminal's or a file manager's "copy path": plain paths, one a line.
        {"/v/a b.mp4\n/v/\u00e9t\u00e9.mkv", {L"/v/a b.mp4", L"/v/\u00e9t\u00e9.mkv"}},
        {"  /v/a.mp4  \r\n\n", {L"/v/a.mp4"}},
        // The other spellings of a local URI, comments and a NUL some writers add.
        {"# comment\r\nfile://localhost/v/a.mp4\r\nfile:/v/b.mp4\r\n", {L"/v/a.mp4", L"/v/b.mp4"}},
        {"file:///v/a.mp4\r\n", {L"/v/a.mp4"}},
        // Mixed: plain paths and URIs alike.
        {"/v/a.mp4\nfile:///v/b.mp4", {L"/v/a.mp4", L"/v/b.mp4"}},
        // No list of files: prose, relative names, another machine, a web
        // address, a broken escape, an escaped NUL.
        {"Hello world", {}},
        {"/v/a.mp4\nsee above", {}},
        {"a.mp4", {}},
        {"file://server/v/a.mp4", {}},
        {"https://example.org/a.mp4", {}},
        {"file:///v/a%2", {}},
        {"file:///v/a%00b", {}},
        {"", {}},
        // A name that is not UTF-8 keeps its bytes.
        {"file:///v/%E9t%E9.mkv\r\nfile:///v/a.mp4\r\n", {L"/v/\xDCE9t\xDCE9.mkv", L"/v/a.mp4"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PathsFromClipboardText(c.text), c.paths) << c.text;
}

}  // namespace
