#include "platform/PathText.h"
#include "platform/TextConv.h"
#include <cstdio>

namespace fs = std::filesystem;

namespace {
// Bytes the UTF-8 sequence at s[i] takes, or 0 when none starts there
// (a stray byte, a cut-short sequence, an overlong form, a surrogate).
size_t SequenceLength(std::string_view s, size_t i)
{
    const unsigned char b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) return 1;
    int extra = 0;
    char32_t c = 0;
    if (b >= 0xC2 && b <= 0xDF) {
        extra = 1;
        c = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
        extra = 2;
        c = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        extra = 3;
        c = b & 0x07;
    } else {
        return 0;
    }
    if (i + extra >= s.size()) return 0;
    for (int k = 1; k <= extra; ++k) {
        const unsigned char cb = static_cast<unsigned char>(s[i + k]);
        if ((cb & 0xC0) != 0x80) return 0;
        c = (c << 6) | (cb & 0x3F);
    }
    static constexpr char32_t kLeast[4] = {0, 0x80, 0x800, 0x10000};
    if (c < kLeast[extra] || (c >= 0xD800 && c < 0xE000) || c > 0x10FFFF) return 0;
    return static_cast<size_t>(extra) + 1;
}

}  // namespace

fs::path PathFromWide(std::wstring_view text)
{
    return fs::path(WideToUtf8(text));
}

std::wstring WideFromPath(const fs::path& path)
{
    return Utf8ToWide(path.native());
}

std::wstring WideFileName(const fs::path& path)
{
    return Utf8ToWide(path.filename().native());
}

std::wstring WideStem(const fs::path& path)
{
    return Utf8ToWide(path.stem().native());
}

std::wstring WideExtension(const fs::path& path)
{
    return Utf8ToWide(path.extension().native());
}


bool IsUtf8Name(std::string_view s)
{
    for (size_t i = 0; i < s.size();) {
        const size_t n = SequenceLength(s, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

bool IsUtf8Name(const fs::path& path)
{
    return IsUtf8Name(std::string_view(path.native()));
}

void ReportNonUtf8Name(const fs::path& path, const char* where)
{
    // The raw bytes would garble a terminal; stray bytes are shown as \xNN.
    std::string shown;
    for (unsigned char b : path.native()) {
        if (b >= 0x20 && b < 0x7F) {
            shown += static_cast<char>(b);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", b);
            shown += hex;
        }
    }
    std::fprintf(stderr, "KestrelMedia: %s: left out \"%s\": its name is not UTF-8 text\n", where, shown.c_str());
}
