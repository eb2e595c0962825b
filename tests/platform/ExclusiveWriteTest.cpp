// Temporary output files are never shared by two writers, and a rename that
// must not replace leaves a file that took the name in place.
#include "platform/HiddenSibling.h"
#include "platform/RenameNoReplace.h"
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

fs::path Folder(const char* name)
{
    const char* base = std::getenv("KM_TEST_DIR");
    const fs::path dir = fs::path(base ? base : fs::temp_directory_path().c_str()) / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

std::string Bytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

// Two writers of one output reached through a linked folder each get a file of their own.
TEST(ExclusiveWrite, HiddenSiblingsThroughTwoPathsAreTwoFiles)
{
    const fs::path dir = Folder("ExclusiveWrite.Siblings");
    fs::create_directory_symlink(".", dir / "link");
    CHiddenFile first, second;
    ASSERT_EQ(first.Create(dir / "x.mp4", ".part"), 0);
    ASSERT_EQ(second.Create(dir / "link" / "x.mp4", ".part"), 0);
    EXPECT_FALSE(fs::equivalent(first.Path(), second.Path()));
    EXPECT_EQ(first.Path().filename().string().rfind(".x.mp4.", 0), 0u) << first.Path();
    EXPECT_EQ(fs::file_size(first.Path()), 0u);

    CHiddenFile none;
    EXPECT_EQ(none.Create(dir / "missing" / "x.mp4", ".part"), ENOENT);
}

TEST(ExclusiveWrite, RenameNoReplaceKeepsAFileThatTookTheName)
{
    const fs::path dir = Folder("ExclusiveWrite.NoReplace");
    std::ofstream(dir / "temp") << "new";
    std::ofstream(dir / "taken") << "someone's";
    EXPECT_EQ(RenameNoReplace(dir / "temp", dir / "taken"), EEXIST);
    EXPECT_EQ(Bytes(dir / "taken"), "someone's");
    EXPECT_EQ(Bytes(dir / "temp"), "new");

    EXPECT_EQ(RenameNoReplace(dir / "temp", dir / "free"), 0);
    EXPECT_EQ(Bytes(dir / "free"), "new");
    EXPECT_FALSE(fs::exists(dir / "temp"));
}
