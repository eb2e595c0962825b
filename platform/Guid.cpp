/*
 * Parses and formats GUID text in the 8-4-4-4-12 hex form. Braces are optional on input and always
 * written on output, in upper-case hex.
 */
#include "platform/Guid.h"
#include <cstdio>

namespace {
int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Callers pass positions inside the checked 36-character text, so s is never read past its end.
bool ReadHex(std::string_view s, size_t pos, size_t digits, uint64_t& out)
{
    out = 0;
    for (size_t i = 0; i < digits; ++i) {
        int v = HexValue(s[pos + i]);
        if (v < 0) return false;
        out = (out << 4) | static_cast<uint64_t>(v);
    }
    return true;
}
}

std::optional<GUID> ParseGuid(std::string_view s)
{
    // A braced 38-character form is cut to its inner 36 characters. Any other input must already
    // be 36 characters long, with dashes at 8, 13, 18 and 23.
    if (s.size() == 38 && s.front() == '{' && s.back() == '}')
        s = s.substr(1, 36);
    if (s.size() != 36 || s[8] != '-' || s[13] != '-' || s[18] != '-' || s[23] != '-')
        return std::nullopt;
    GUID g;
    uint64_t v = 0;
    if (!ReadHex(s, 0, 8, v)) return std::nullopt;
    g.Data1 = static_cast<uint32_t>(v);
    if (!ReadHex(s, 9, 4, v)) return std::nullopt;
    g.Data2 = static_cast<uint16_t>(v);
    if (!ReadHex(s, 14, 4, v)) return std::nullopt;
    g.Data3 = static_cast<uint16_t>(v);
    // Data4's eight bytes are two hex digits each: two in the fourth group from 19, and six in the
    // last group from 24.
    const size_t pos[8] = {19, 21, 24, 26, 28, 30, 32, 34};
    for (int i = 0; i < 8; ++i) {
        if (!ReadHex(s, pos[i], 2, v)) return std::nullopt;
        g.Data4[i] = static_cast<uint8_t>(v);
    }
    return g;
}

std::string GuidToString(const GUID& g)
{
    char buf[40];
    // 38 characters plus the terminator fit in buf.
    std::snprintf(buf, sizeof buf, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  g.Data1, g.Data2, g.Data3, g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3],
                  g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
    return buf;
}
