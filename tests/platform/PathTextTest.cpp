#include "platform/PathText.h"
#include "platform/TextConv.h"
#include <algorithm>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {
struct PathCase {
    const wchar_t* wide;
    const char* utf8;
};

constexpr PathCase kPathNames[] = {
    {L"plain.mp4", "plain.mp4"},
    {L"caf\u00e9.mkv", "caf\xC3\xA9.mkv"},
    {L"tmp \u00c9t\u00e9 \u6d4b\u8bd5/\u00c9t\u00e9 \u00e0 la plage #1.mp4",
     "tmp \xC3\x89t\xC3\xA9 \xE6\xB5\x8B\xE8\xAF\x95/\xC3\x89t\xC3\xA9 \xC3\xA0 la plage #1.mp4"},
    {L"\U0001F3A5 clip.mov", "\xF0\x9F\x8E\xA5 clip.mov"},
};
}  // namespace

// libstdc++ converts wide paths through the classic "C" locale whatever LANG
// says, and throws on these names; the conversions here do not.
TEST(PathText, NamesRoundTripAsUtf8)
{
    for (const PathCase& c : kPathNames) {
        SCOPED_TRACE(c.utf8);
        const fs::path p = PathFromWide(c.wide);
        EXPECT_EQ(p.native(), c.utf8);
        EXPECT_EQ(WideFromPath(p), c.wide);
        EXPECT_TRUE(IsUtf8(p.native()));
    }
    const fs::path p = PathFromWide(L"dir \u00e9/caf\u00e9.tar.mkv");
    EXPECT_EQ(WideFileName(p), L"caf\u00e9.tar.mkv");
    EXPECT_EQ(WideStem(p), L"caf\u00e9.tar");
    EXPECT_EQ(WideExtension(p), L".mkv");
}

// A name from an old disk (Latin-1, a broken archive) is read, shown and
// opened again: each stray byte is carried as one code point U+DC80..U+DCFF.
TEST(PathText, BytesThatAreNotUtf8ComeBackAsTheSameBytes)
{
    struct Case {
        const char* bytes;
        std::wstring wide;      // as the program carries it
        std::wstring readable;  // as a new file's name takes it
    };
    const Case cases[] = {
        {"f\xE9te.mp4", L"f\xDCE9te.mp4", L"f\u00e9te.mp4"},                    // Latin-1
        {"\xFF\xFE clip.mkv", L"\xDCFF\xDCFE clip.mkv", L"\u00ff\u00fe clip.mkv"},
        {"a\xE2\x82", L"a\xDCE2\xDC82", L"a\u00e2\u201a"},                        // cut short at the end
        {"\xC3" "b", L"\xDCC3" L"b", L"\u00c3b"},                                   // cut short inside
        {"a\xC0\xAF" "b", L"a\xDCC0\xDCAF" L"b", L"a\u00c0\u00afb"},                // an overlong "/": no separator
        {"\xED\xA0\x80", L"\xDCED\xDCA0\xDC80", L"\u00ed\u00a0\u20ac"},             // a surrogate
        {"\xF4\x90\x80\x80", L"\xDCF4\xDC90\xDC80\xDC80", L"\u00f4_\u20ac\u20ac"},  // past U+10FFFF
        {"caf\xC3\xA9 \x81.mov", L"caf\u00e9 \xDC81.mov", L"caf\u00e9 _.mov"},     // mixed; 0x81 has no letter
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        const fs::path p(c.bytes);
        EXPECT_FALSE(IsUtf8(p.native()));
        std::wstring text;
        ASSERT_NO_THROW(text = WideFromPath(p));
        EXPECT_EQ(text, c.wide);
        EXPECT_EQ(PathFromWide(text).native(), c.bytes);
        EXPECT_EQ(Utf8ToWide(WideToUtf8(text)), text);
        // A project file keeps the same text (UTF-16 holds the code points).
        const std::vector<uint8_t> units = WideToUtf16LE(text);
        EXPECT_EQ(Utf16LEToWide(units.data(), units.size() / 2), text);
        // Shown, each stray byte is U+FFFD; a new name is valid UTF-8.
        const std::wstring shown = ShownText(text);
        EXPECT_TRUE(IsUtf8(WideToUtf8(shown)));
        EXPECT_EQ(std::count(shown.begin(), shown.end(), L'\uFFFD'), std::count_if(text.begin(), text.end(), IsEscapedByte));
        EXPECT_EQ(ReadableText(text), c.readable);
        EXPECT_TRUE(IsUtf8(WideToUtf8(ReadableText(text))));
    }
    EXPECT_EQ(WideFileName(fs::path("dir/\xE9t\xE9.mp4")), L"\xDCE9t\xDCE9.mp4");
    EXPECT_EQ(WideStem(fs::path("dir/\xE9t\xE9.mp4")), L"\xDCE9t\xDCE9");
    // A surrogate that stands for no byte is never written out as one.
    EXPECT_EQ(WideToUtf8(L"a\xD800" L"b"), "a\xEF\xBF\xBD" "b");
}
