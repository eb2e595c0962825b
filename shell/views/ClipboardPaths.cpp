#include "shell/views/ClipboardPaths.h"
#include "platform/PathText.h"
#include "platform/TextConv.h"
#include <optional>

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

bool IsUnreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~' || c == '/';
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The bytes of a percent-encoded text; nothing for a broken escape.
std::optional<std::string> PercentDecoded(std::string_view text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        if (i + 2 >= text.size())
            return std::nullopt;
        const int high = HexValue(text[i + 1]), low = HexValue(text[i + 2]);
        if (high < 0 || low < 0)
            return std::nullopt;
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
}

std::string_view Trimmed(std::string_view line)
{
    // A terminal's copy may carry the line's spaces and a CR of its own.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!line.empty() && blank(line.front()))
        line.remove_prefix(1);
    while (!line.empty() && blank(line.back()))
        line.remove_suffix(1);
    return line;
}

// The path bytes a line names: an absolute path as it is, a "file:" URI of
// this machine ("file:///p", "file://localhost/p", "file:/p") decoded.
std::optional<std::string> PathBytesOfLine(std::string_view line)
{
    if (line.front() == '/')
        return std::string(line);
    constexpr std::string_view scheme = "file:";
    if (line.size() <= scheme.size() || line.substr(0, scheme.size()) != scheme)
        return std::nullopt;
    std::string_view rest = line.substr(scheme.size());
    if (rest.substr(0, 2) == "//") {
        rest.remove_prefix(2);
        if (rest.substr(0, 9) == "localhost")
            rest.remove_prefix(9);
    }
    if (rest.empty() || rest.front() != '/')
        return std::nullopt;  // another machine's file
    return PercentDecoded(rest);
}

}  // namespace

std::string UriListFromPaths(const std::vector<std::wstring>& paths)
{
    std::string list;
    for (const std::wstring& path : paths) {
        list += "file://";
        for (const unsigned char c : WideToUtf8(path)) {
            if (IsUnreserved(c)) {
                list += static_cast<char>(c);
            } else {
                list += '%';
                list += kHex[c >> 4];
                list += kHex[c & 15];
            }
        }
        list += "\r\n";
    }
    return list;
}

std::vector<std::wstring> PathsFromClipboardText(std::string_view text)
{
    // wxWidgets' own file data and some other writers end the list with a NUL.
    while (!text.empty() && text.back() == '\0')
        text.remove_suffix(1);
    std::vector<std::wstring> paths;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view line = Trimmed(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.empty() || line.front() == '#')
            continue;
        const std::optional<std::string> bytes = PathBytesOfLine(line);
        if (!bytes || bytes->find('\0') != std::string::npos)
            return {};
        paths.push_back(Utf8ToWide(*bytes));
    }
    return paths;
}
