// Output names: pattern tokens, wildcards, cases, web-safe names, the numeric
// variable, duplicates and the never-replace-the-source rule.
#include "JobTestUtil.h"
#include "platform/PathText.h"
#include "mediaeng/job/output/NumberedNaming.h"
#include "mediaeng/job/output/OutputNamer.h"
#include "mediaeng/job/output/OutputPlace.h"
#include "platform/HiddenSibling.h"
#include "platform/TextConv.h"
#include <cstring>
#include <fstream>

namespace {

using namespace jobtest;
using mediaeng::job::CNamingSettings;
using mediaeng::job::COutputNamer;

// One row of the pattern table. nameCase and extCase go straight into the settings; the rows show
// 1 as lower case, 2 as upper case and 0 as the source's own case.
struct NameCase {
    const wchar_t* pattern;
    int nameCase, extCase;
    bool webSafe, useFormatExt;
    const char* source;   // file name in src/
    const char* expected; // file name in out/
};

class OutputName : public ::testing::TestWithParam<NameCase> {};

// Every row is named through one namer whose numbering starts at 5 and steps by 3. Since each row
// makes only one name, %n always gives the first number, "005", and never 8.
TEST_P(OutputName, FollowsThePattern)
{
    const NameCase& c = GetParam();
    const fs::path dir = TestFolder();
    CNamingSettings s;
    s.destinationFolder = WideFromPath((dir / "out"));
    s.pattern = c.pattern;
    s.nameCase = c.nameCase;
    s.extensionCase = c.extCase;
    s.webSafe = c.webSafe;
    s.useFormatExtension = c.useFormatExt;
    s.numericStart = 5;
    s.numericIncrement = 3;
    s.numericFormat = L"%03d";
    // std::mktime reads these fields as local time, with tm_year counted from 1900 and tm_mon from
    // zero; the stamp expected from %u in the table follows from these fields.
    std::tm tm{};
    tm.tm_year = 126;
    tm.tm_mon = 11;
    tm.tm_mday = 10;
    tm.tm_hour = 9;
    COutputNamer namer(s, L"mp4", std::mktime(&tm));
    // The source sits in "My Folder", which is what %p gives. With index 1, the %i row expects 2,
    // so %i counts from one.
    const fs::path got = namer.MakeName(dir / "My Folder" / c.source, 1);
    // The destination is compared lexically normalised, since that is how the namer returns it.
    EXPECT_EQ(got.parent_path(), (dir / "out").lexically_normal());
    EXPECT_EQ(got.filename().string(), c.expected);
}

// "*", "*.*" and an empty pattern all keep the source's stem. A typed ".txt" gives way to the
// format's extension unless useFormatExtension is off. Slashes and backslashes become underscores,
// and "%%" gives one "%". Web-safe names drop accents and turn spaces and punctuation into
// underscores: "Café au lait (1)!" gives "Cafe_au_lait_1_".
INSTANTIATE_TEST_SUITE_P(Patterns, OutputName, ::testing::Values(
    NameCase{L"*.*", 0, 0, false, true, "clip.avi", "clip.mp4"},
    NameCase{L"*", 0, 0, false, true, "clip.avi", "clip.mp4"},
    NameCase{L"%f_small", 0, 0, false, true, "clip.avi", "clip_small.mp4"},
    NameCase{L"%f.%e", 0, 0, false, true, "clip.avi", "clip.mp4"},
    NameCase{L"%n-%f", 0, 0, false, true, "clip.avi", "005-clip.mp4"},
    NameCase{L"%i_%p_%u", 0, 0, false, true, "clip.avi", "2_My Folder_20261210-090000.mp4"},
    NameCase{L"%f 100%%", 0, 0, false, true, "clip.avi", "clip 100%.mp4"},
    NameCase{L"%f.txt", 0, 0, false, true, "clip.avi", "clip.mp4"},
    NameCase{L"%f.txt", 0, 0, false, false, "clip.avi", "clip.txt"},
    NameCase{L"*.*", 2, 1, false, true, "Clip.avi", "CLIP.mp4"},
    NameCase{L"*.*", 1, 2, false, true, "Clip.avi", "clip.MP4"},
    NameCase{L"*.*", 0, 0, true, true, "Café au lait (1)!.avi", "Cafe_au_lait_1_.mp4"},
    NameCase{L"*_%n.*", 0, 0, true, true, "Café (1)!.avi", "Cafe_1_005.mp4"},
    NameCase{L"%f (small)", 2, 0, false, true, "clip.avi", "CLIP (SMALL).mp4"},
    NameCase{L"a/b\\c", 0, 0, false, true, "clip.avi", "a_b_c.mp4"},
    NameCase{L"", 0, 0, false, true, "clip.avi", "clip.mp4"}));

// The namer remembers the names it gave. The second call is numbered (2) though nothing was
// written under clip_(1), and duplicateFormat is joined to the stem by an underscore.
TEST(OutputNamer, DuplicatesAreNumberedWhenOverwriteIsOff)
{
    const fs::path dir = TestFolder();
    fs::create_directories(dir / "out");
    std::ofstream(dir / "out" / "clip.mp4") << "x";
    CNamingSettings s;
    s.destinationFolder = WideFromPath((dir / "out"));
    s.overwrite = false;
    s.duplicateFormat = L"(%d)";
    COutputNamer namer(s, L"mp4", 0);
    EXPECT_EQ(namer.MakeName(dir / "clip.avi", 0).filename(), "clip_(1).mp4");
    EXPECT_EQ(namer.MakeName(dir / "a" / "clip.mkv", 1).filename(), "clip_(2).mp4");  // taken in this batch

    s.overwrite = true;
    COutputNamer overwriting(s, L"mp4", 0);
    EXPECT_EQ(overwriting.MakeName(dir / "clip.avi", 0).filename(), "clip.mp4");
    // Overwrite lets the first output reuse the existing file's name, but a second output of the
    // batch with the same name is still numbered.
    EXPECT_EQ(overwriting.MakeName(dir / "b" / "clip.avi", 1).filename(), "clip_(1).mp4");  // never two outputs in one
}

TEST(OutputNamer, NeverNamesTheOutputAfterItsSource)
{
    const fs::path dir = TestFolder();
    const fs::path src = dir / "clip.mp4";
    std::ofstream(src) << "x";
    // Empty settings put the output beside its source. The name would be the source itself, so it
    // is numbered with the default two digits.
    CNamingSettings s;  // beside the source, overwrite on
    COutputNamer namer(s, L"mp4", 0);
    const fs::path got = namer.MakeName(src, 0);
    EXPECT_EQ(got.filename(), "clip_01.mp4");
}

// A name longer than a file system's 255 bytes is cut before its number and
// extension, on a whole character.
TEST(OutputNamer, LongNamesAreCutBeforeTheNumberOnAWholeCharacter)
{
    const fs::path dir = TestFolder();
    // Each é is two bytes in UTF-8, so this stem is 400 bytes, well past 255.
    std::wstring accents(200, L'\u00e9');  // 400 bytes
    const struct {
        std::wstring stem;
        const char* tail;  // what ends the name
    } cases[] = {
        {std::wstring(300, L'a'), ".mp4"},
        {accents, ".mp4"},
        {accents, "_01.mp4"},  // the first name taken: numbered
    };
    CNamingSettings s;
    s.destinationFolder = WideFromPath(dir / "out");
    s.overwrite = false;
    COutputNamer namer(s, L"mp4", 0);
    // All cases share one namer, so the third case's name was already given to the second, and it
    // is numbered.
    for (const auto& c : cases) {
        const std::string name = namer.MakeName(dir / PathFromWide(c.stem + L".avi"), 0).filename().string();
        EXPECT_LE(name.size(), 255u);
        // Cutting only on whole characters can leave one byte of the 255 unused.
        EXPECT_GE(name.size(), 254u);  // one two-byte letter less than the limit at most
        EXPECT_TRUE(IsUtf8(name)) << name;
        EXPECT_EQ(name.substr(name.size() - std::strlen(c.tail)), c.tail);
    }
}

// The parts of a split keep their numbers when the source's name must be cut,
// whatever pattern puts the number after the name.
TEST(OutputNamer, PartsOfALongNameKeepTheirNumbers)
{
    const fs::path dir = TestFolder();
    // 251 bytes plus ".mp4" fill the 255 bytes exactly, so any number added forces the stem to be
    // cut.
    const fs::path source = dir / (std::string(251, 'b') + ".avi");
    const struct {
        const wchar_t* pattern;
        const char* tails[3];
    } cases[] = {
        {L"*.*", {"_00.mp4", "_01.mp4", "_02.mp4"}},
        {L"%f-part%n.*", {"-part00.mp4", "-part01.mp4", "-part02.mp4"}},
    };
    for (const auto& c : cases) {
        CNamingSettings s;
        s.destinationFolder = WideFromPath(dir / "out");
        s.pattern = c.pattern;
        // NumberedNaming numbers every name from 00, and each MakeName call for the same source
        // takes the next number.
        COutputNamer namer(mediaeng::job::NumberedNaming(s), L"mp4", 0);
        for (const char* tail : c.tails) {
            const std::string name = namer.MakeName(source, 0).filename().string();
            EXPECT_LE(name.size(), 255u);
            EXPECT_EQ(name.substr(0, 200), std::string(200, 'b'));
            EXPECT_EQ(name.substr(name.size() - std::strlen(tail)), tail) << name;
        }
    }
}

// An output whose name a file took while it was written gets the next name by
// the namer's own numbering: not a number on top of its number, and never a
// name the run gave another output.
TEST(OutputNamer, AFileThatTookAGivenNameIsPassedByTheNamersNumbering)
{
    const fs::path dir = TestFolder();
    CNamingSettings s;
    s.destinationFolder = WideFromPath(dir / "out");
    s.overwrite = false;
    COutputNamer namer(s, L"mp4", 0);
    std::vector<fs::path> given;
    // The first name is clip.mp4, and each later one is numbered past the names already given.
    for (const char* folder : {"a", "b", "c"}) given.push_back(namer.MakeName(dir / folder / "clip.avi", 0));
    ASSERT_EQ(given[1].filename(), "clip_01.mp4");
    ASSERT_EQ(given[2].filename(), "clip_02.mp4");
    fs::create_directories(dir / "out");
    std::ofstream(given[1]) << "someone's";

    CHiddenFile temp;
    // The finished output waits in a hidden file until PlaceOutput moves it in. It finds given[1]
    // taken and asks the namer for a name, which yields clip_03 rather than clip_01_01.
    ASSERT_EQ(temp.Create(given[1], ".part"), 0);
    fs::path placed = given[1];
    ASSERT_EQ(mediaeng::job::PlaceOutput(temp, placed, s, &namer), 0);
    EXPECT_EQ(placed.filename(), "clip_03.mp4");
    EXPECT_EQ(Bytes(given[1]), "someone's");
    // The namer now counts clip_03 as given, so the next output gets clip_04.
    EXPECT_EQ(namer.MakeName(dir / "d" / "clip.avi", 0).filename(), "clip_04.mp4");
}

TEST(OutputNamer, MalformedNumberFormatsFallBackWithAWarning)
{
    // Each of these is refused: a wrong conversion, two numbers, %n, no number at all, and a width
    // of 999.
    for (const wchar_t* bad : {L"%s", L"%d%d", L"%n", L"no number", L"%999d"}) {
        std::wstring out;
        EXPECT_FALSE(COutputNamer::FormatNumber(bad, 1, out)) << bad;
    }
    std::wstring out;
    ASSERT_TRUE(COutputNamer::FormatNumber(L"#%04d#", 42, out));
    EXPECT_EQ(out, L"#0042#");
    CNamingSettings s;
    s.pattern = L"%f_%n";
    // An unusable numeric format falls back, and here the first number comes out as "00". The
    // warning string is filled to say so.
    s.numericFormat = L"%s%s%s";
    s.destinationFolder = WideFromPath(TestFolder());
    COutputNamer namer(s, L"avi", 0);
    std::wstring warning;
    EXPECT_EQ(namer.MakeName("/x/clip.mkv", 0, &warning).filename(), "clip_00.avi");
    EXPECT_FALSE(warning.empty());
}

}  // namespace
