// Profile text written by DumpParams.
#include "model/config/ConfigMng.h"
#include "fixtures/TestEnvironment.h"
#include "platform/TextConv.h"
#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {
// Reads the whole file as raw bytes, so CR LF pairs and single-byte characters can be compared
// exactly.
std::string ReadAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class CDumpNode : public CConfigMng {
public:
    CDumpNode()
    {
        // The last argument marks a parameter for profiles: 1 and 2 are both written, 0 is not.
        // Prefixed names are written as prefix.name.
        AddPrefixedParam(this, L"bitrate", L"video_file", CONFIG_TYPE_INT, &rate, 1);
        AddPrefixedParam(this, L"destination", L"video_file", CONFIG_TYPE_STRING, &dest, 1);
        AddParam(this, L"start", CONFIG_TYPE_INT64, &start, 1);  // never in profiles
        AddParam(this, L"source_type", CONFIG_TYPE_INT, &sourceType, 0);
        AddPrefixedParam(this, L"width", L"image_file", CONFIG_TYPE_INT, &width, 2);
    }
    // −128 checks that negative numbers keep their sign in the text.
    int32_t rate = -128, sourceType = 1, width = 640;
    std::wstring dest = L"/out/caf\u00E9 \u4E2D";
    int64_t start = 5;
};
}

TEST(ConfigDump, WritesFlaggedParametersWithCrLf)
{
    fs::path path = kmtest::TestDir() / "dump.vlprofile";
    // The file starts with other text, so the test shows that DumpParams replaces the contents
    // rather than appending.
    std::ofstream(path) << "old contents that must go away entirely";
    CDumpNode n;
    EXPECT_EQ(n.DumpParams(Utf8ToWide(path.string())), 1);
    // é is written as the single byte E9, and the CJK character, which has no such byte, is
    // written as '#'. The 64-bit start and the unflagged source_type are absent.
    EXPECT_EQ(ReadAll(path), "video_file.bitrate:-128;\r\n"
                             "video_file.destination:/out/caf\xE9 #;\r\n"
                             "image_file.width:640;\r\n");
}

TEST(ConfigDump, EmptyWhenNothingIsFlagged)
{
    fs::path path = kmtest::TestDir() / "empty.vlprofile";
    CConfigMng n;
    EXPECT_EQ(n.DumpParams(Utf8ToWide(path.string())), 1);
    EXPECT_TRUE(fs::exists(path));
    // With nothing flagged, the file is still created, empty, and the call reports 1.
    EXPECT_EQ(fs::file_size(path), 0u);
}

TEST(ConfigDump, ReportsAFileThatCannotBeWritten)
{
    fs::path path = kmtest::TestDir() / "no such folder" / "x.vlprofile";
    CDumpNode n;
    EXPECT_EQ(n.DumpParams(Utf8ToWide(path.string())), 0);
    // DumpParams returns 0 and does not create the missing folder.
    EXPECT_FALSE(fs::exists(path.parent_path()));
}

TEST(ConfigDump, KeepsWithinTheLineAndTextLimits)
{
    // A line too long for the profile reader is left out whole; the text stops
    // before 65,000 units.
    class CBigNode : public CConfigMng {
    public:
        CBigNode()
        {
            // At 600 units plus "long:" and ";\n", this line exceeds the limit that the 511-unit
            // line still meets.
            AddParam(this, L"long", CONFIG_TYPE_STRING, &longText, 1);
            AddParam(this, L"fits", CONFIG_TYPE_STRING, &fits, 1);
            for (auto& s : many) AddParam(this, L"m", CONFIG_TYPE_STRING, &s, 1);
        }
        std::wstring longText = std::wstring(600, L'x');
        std::wstring fits = std::wstring(504, L'y');  // "fits:" + 504 + ";\n" = 511 units
        std::wstring many[200] = {};
    } n;
    // 200 lines of about 405 units each total over 80,000 units, well past 65,000, so the dump
    // must stop partway.
    for (auto& s : n.many) s = std::wstring(400, L'z');
    fs::path path = kmtest::TestDir() / "big.vlprofile";
    ASSERT_EQ(n.DumpParams(Utf8ToWide(path.string())), 1);
    std::string text = ReadAll(path);
    EXPECT_EQ(text.find("long:"), std::string::npos);
    // "fits" is the first line written, right after the long one that was left out.
    EXPECT_EQ(text.rfind("fits:", 0), 0u);
    size_t lines = 0;
    for (char c : text) lines += c == '\n';
    EXPECT_LT(text.size() - lines, 65000u);  // in units, without the CRs text mode adds
    // The text ends on a complete line, not cut off in the middle of a value.
    EXPECT_EQ(text.substr(text.size() - 3), ";\r\n");
}
