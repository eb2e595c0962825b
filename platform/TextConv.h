#pragma once
// Text conversions between the program's wide strings, UTF-8 (FFmpeg, files on
// this system), UTF-16LE (the project file) and Windows-1252 (the "ANSI" names).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A byte that is not part of valid UTF-8 (a Latin-1 name from an old disk)
// is carried in wide text as one code point U+DC80..U+DCFF, and WideToUtf8
// turns it back into the same byte: a name read from the file system opens
// again. Such code points are never shown or written out as text.
constexpr wchar_t kEscapeBase = 0xDC00;
constexpr bool IsEscapedByte(wchar_t c) { return c >= 0xDC80 && c <= 0xDCFF; }

std::string WideToUtf8(std::wstring_view text);
std::wstring Utf8ToWide(std::string_view text);  // stray bytes are escaped, see above

// Bytes the UTF-8 sequence at s[i] takes, or 0 when none starts there (a
// stray byte, a cut-short sequence, an overlong form, a surrogate, a code
// point past U+10FFFF). The one reader of UTF-8 in the program.
size_t Utf8SequenceAt(std::string_view s, size_t i, char32_t* decoded);
bool IsUtf8(std::string_view bytes);
// `text` cut to at most `bytes` bytes without splitting a UTF-8 character.
std::string CutUtf8(std::string_view text, size_t bytes);

// The text as a window shows it: each escaped byte is U+FFFD.
std::wstring ShownText(std::wstring_view text);
// The text as a new file's name takes it: each escaped byte is read as
// Windows-1252, the likeliest meaning on the disks that hold such names,
// or '_' where that is no printable letter.
std::wstring ReadableText(std::wstring_view text);

// UTF-16LE code units, little-endian whatever the host.
std::vector<uint8_t> WideToUtf16LE(std::wstring_view text);
std::wstring Utf16LEToWide(const uint8_t* bytes, size_t units);
size_t Utf16Length(std::wstring_view text);  // code units the text takes in UTF-16

// Windows-1252; characters it cannot show become '#'.
std::string WideToCp1252(std::wstring_view text);
std::wstring Cp1252ToWide(std::string_view text);

// Letter-case-insensitive comparison (simple case folding of the BMP).
bool EqualsNoCase(std::wstring_view a, std::wstring_view b);
std::wstring ToLowerText(std::wstring_view text);
std::wstring ToUpperText(std::wstring_view text);
