/*
 * Converts the program's wide text to and from UTF-8, UTF-16LE and Windows-1252, and also maps
 * case and cuts UTF-8 text to a byte count. Encoders walk code points with ForEachCodePoint, which
 * joins surrogate pairs when wchar_t is 16 bits, and decoders build text with AppendWide. UTF-8
 * decoding rests on Utf8SequenceAt: a byte it rejects becomes the wide character kEscapeBase plus
 * that byte, and WideToUtf8 turns that character back into the same byte, so names that are not
 * valid UTF-8 come back unchanged.
 */
#include "platform/TextConv.h"
#include <cwctype>

namespace {
// The caller passes at most 0x10FFFF. Example: U+00E9 gives 0xC0 | 3 = C3, then 0x80 | 0x29 = A9.
void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Windows-1252 bytes 0x80..0x9F; 0 marks the five undefined positions.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

// wchar_t may hold UTF-32 (here) or UTF-16 (elsewhere); walk code points either way.
template <class F>
void ForEachCodePoint(std::wstring_view text, F f)
{
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = static_cast<char32_t>(text[i]);
        if constexpr (sizeof(wchar_t) == 2) {
            // A high surrogate with no low one after it, or a lone low one, is passed on as it is.
            if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size()) {
                char32_t lo = static_cast<char32_t>(text[i + 1]);
                if (lo >= 0xDC00 && lo < 0xE000) {
                    c = 0x10000 + ((c - 0xD800) << 10) + (lo - 0xDC00);
                    ++i;
                }
            }
        }
        f(c);
    }
}

// On 16-bit wchar_t a code point above 0xFFFF becomes a pair. Example: U+1F600 less 0x10000 is
// 0xF600, giving D83D and DE00.
void AppendWide(std::wstring& out, char32_t c)
{
    if constexpr (sizeof(wchar_t) == 2) {
        if (c >= 0x10000) {
            c -= 0x10000;
            out += static_cast<wchar_t>(0xD800 + (c >> 10));
            out += static_cast<wchar_t>(0xDC00 + (c & 0x3FF));
            return;
        }
    }
    out += static_cast<wchar_t>(c);
}
}

std::string WideToUtf8(std::wstring_view text)
{
    std::string out;
    out.reserve(text.size());
    ForEachCodePoint(text, [&](char32_t c) {
        if (IsEscapedByte(static_cast<wchar_t>(c))) {
            out += static_cast<char>(c - kEscapeBase);  // the byte it stands for
            return;
        }
        // The escape check comes first, so an escaped byte is never replaced.
        if (c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) c = 0xFFFD;
        AppendUtf8(out, c);
    });
    return out;
}

// Returns the sequence's length with its code point, or 0 when the byte at i starts no valid
// sequence. C0 and C1 are refused as lead bytes because they can only start overlong forms.
size_t Utf8SequenceAt(std::string_view s, size_t i, char32_t* decoded)
{
    const unsigned char b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
        if (decoded) *decoded = b;
        return 1;
    }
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
    // There must be extra bytes after i inside the string; a sequence cut off at the end counts as
    // invalid.
    if (i + extra >= s.size()) return 0;
    for (int k = 1; k <= extra; ++k) {
        const unsigned char cb = static_cast<unsigned char>(s[i + k]);
        if ((cb & 0xC0) != 0x80) return 0;
        c = (c << 6) | (cb & 0x3F);
    }
    // An overlong form (such as E0 80 AF for "/") is stray bytes, never the
    // character it spells: file names and separators are read from this.
    static constexpr char32_t kLeast[4] = {0, 0x80, 0x800, 0x10000};
    // Example: ED A0 80 decodes to D800, a surrogate, so it is refused.
    if (c < kLeast[extra] || (c >= 0xD800 && c < 0xE000) || c > 0x10FFFF) return 0;
    if (decoded) *decoded = c;
    return static_cast<size_t>(extra) + 1;
}

std::wstring Utf8ToWide(std::string_view s)
{
    std::wstring out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        char32_t c = 0;
        const size_t n = Utf8SequenceAt(s, i, &c);
        // Only the first byte is escaped; decoding starts again at the next byte, which may begin
        // a valid sequence.
        if (n == 0) {
            out += static_cast<wchar_t>(kEscapeBase + static_cast<unsigned char>(s[i]));
            ++i;
            continue;
        }
        AppendWide(out, c);
        i += n;
    }
    return out;
}

// An empty string counts as UTF-8.
bool IsUtf8(std::string_view s)
{
    for (size_t i = 0; i < s.size();) {
        const size_t n = Utf8SequenceAt(s, i, nullptr);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::wstring ShownText(std::wstring_view text)
{
    std::wstring out(text);
    for (wchar_t& c : out)
        if (IsEscapedByte(c)) c = L'\uFFFD';
    return out;
}

// Escaped bytes from A0 up keep their value as the code point, bytes 80 to 9F go through the
// table, and undefined ones become an underscore.
std::wstring ReadableText(std::wstring_view text)
{
    std::wstring out(text);
    for (wchar_t& c : out) {
        if (!IsEscapedByte(c)) continue;
        const unsigned char b = static_cast<unsigned char>(c - kEscapeBase);
        c = b >= 0xA0 ? static_cast<wchar_t>(b) : static_cast<wchar_t>(kCp1252High[b - 0x80]);
        if (c == 0) c = L'_';
    }
    return out;
}

std::vector<uint8_t> WideToUtf16LE(std::wstring_view text)
{
    std::vector<uint8_t> out;
    out.reserve(text.size() * 2);
    auto put = [&](char16_t u) {
        out.push_back(static_cast<uint8_t>(u & 0xFF));
        out.push_back(static_cast<uint8_t>(u >> 8));
    };
    ForEachCodePoint(text, [&](char32_t c) {
        if (c >= 0x10000 && c <= 0x10FFFF) {
            c -= 0x10000;
            put(static_cast<char16_t>(0xD800 + (c >> 10)));
            put(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            put(static_cast<char16_t>(c > 0x10FFFF ? 0xFFFD : c));
        }
    });
    return out;
}

// bytes must hold 2 * units bytes; each unit is read low byte first.
std::wstring Utf16LEToWide(const uint8_t* bytes, size_t units)
{
    std::wstring out;
    out.reserve(units);
    for (size_t i = 0; i < units; ++i) {
        char32_t u = static_cast<char32_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < units) {
            char32_t lo = static_cast<char32_t>(bytes[2 * i + 2] | (bytes[2 * i + 3] << 8));
            if (lo >= 0xDC00 && lo < 0xE000) {
                AppendWide(out, 0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00));
                ++i;
                continue;
            }
        }
        // A lone surrogate is kept as it is so the text round-trips unchanged.
        out += static_cast<wchar_t>(u);
    }
    return out;
}

size_t Utf16Length(std::wstring_view text)
{
    size_t n = 0;
    // This counts the units WideToUtf16LE writes: a pair for each code point above 0xFFFF and one
    // unit for anything else.
    ForEachCodePoint(text, [&](char32_t c) { n += (c >= 0x10000 && c <= 0x10FFFF) ? 2 : 1; });
    return n;
}

// Characters with no byte in Windows-1252 become '#', and this includes the code points 80 to 9F
// themselves, which only the table's characters stand for.
std::string WideToCp1252(std::wstring_view text)
{
    std::string out;
    out.reserve(text.size());
    ForEachCodePoint(text, [&](char32_t c) {
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            out += static_cast<char>(c);
            return;
        }
        for (int i = 0; i < 32; ++i) {
            if (kCp1252High[i] != 0 && kCp1252High[i] == c) {
                out += static_cast<char>(0x80 + i);
                return;
            }
        }
        out += '#';
    });
    return out;
}

std::wstring Cp1252ToWide(std::string_view text)
{
    std::wstring out;
    out.reserve(text.size());
    for (char ch : text) {
        unsigned char b = static_cast<unsigned char>(ch);
        // A byte at an undefined position keeps its value as the code point.
        if (b >= 0x80 && b < 0xA0)
            out += static_cast<wchar_t>(kCp1252High[b - 0x80] ? kCp1252High[b - 0x80] : b);
        else
            out += static_cast<wchar_t>(b);
    }
    return out;
}

// Compares unit by unit with towlower, so the result follows the current C locale's LC_CTYPE.
bool EqualsNoCase(std::wstring_view a, std::wstring_view b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::towlower(static_cast<wint_t>(a[i])) != std::towlower(static_cast<wint_t>(b[i]))) return false;
    return true;
}

std::wstring ToLowerText(std::wstring_view text)
{
    std::wstring out(text);
    for (auto& c : out) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    return out;
}

std::wstring ToUpperText(std::wstring_view text)
{
    std::wstring out(text);
    for (auto& c : out) c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
    return out;
}

std::string CutUtf8(std::string_view text, size_t bytes)
{
    if (text.size() <= bytes) return std::string(text);
    size_t end = bytes;
    // Back over continuation bytes to the start of the character cut in two.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return std::string(text.substr(0, end));
}
