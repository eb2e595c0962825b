#include "platform/PathText.h"
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {
struct NameCase {
    const wchar_t* wide;
    const char* utf8;
};

constexpr NameCase kNames[] = {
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
    for (const NameCase& c : kNames) {
        SCOPED_TRACE(c.utf8);
        const fs::path p = PathFromWide(c.wide);
        EXPECT_EQ(p.native(), c.utf8);
        EXPECT_EQ(WideFromPath(p), c.wide);
        EXPECT_TRUE(IsUtf8Name(p));
    }
    const fs::path p = PathFromWide(L"dir \u00e9/caf\u00e9.tar.mkv");
    EXPECT_EQ(WideFileName(p), L"caf\u00e9.tar.mkv");
    EXPECT_EQ(WideStem(p), L"caf\u00e9.tar");
    EXPECT_EQ(WideExtension(p), L".mkv");
}

TEST(PathText, BytesThatAreNotUtf8AreToldAndReadWithoutThrowing)
{
    const char* bad[] = {
        "caf\xE9.mkv",          // Latin-1
        "\xC3",                 // cut short
        "\xC0\xAF",             // overlong
        "\xED\xA0\x80",         // a surrogate
        "\xF4\x90\x80\x80",     // past U+10FFFF
        "\xFF",
    };
    for (const char* name : bad) {
        SCOPED_TRACE(name);
        const fs::path p(name);
        EXPECT_FALSE(IsUtf8Name(p));
        std::wstring text;
        EXPECT_NO_THROW(text = WideFromPath(p));
        EXPECT_NE(text.find(L'\uFFFD'), std::wstring::npos);
    }
    EXPECT_EQ(WideFromPath(fs::path("caf\xE9.mkv")), L"caf\uFFFD.mkv");
    // An overlong "/" stays two stray bytes, never a separator.
    EXPECT_EQ(WideFromPath(fs::path("a\xC0\xAF" "b")), L"a\uFFFD\uFFFDb");
    EXPECT_EQ(WideFileName(fs::path("dir/\xE9t\xE9.mp4")), L"\uFFFDt\uFFFD.mp4");
}
