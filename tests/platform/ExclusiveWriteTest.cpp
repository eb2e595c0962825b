// Temporary output files are never shared by two writers, and a rename that
// must not replace leaves a file that took the name in place. A project is
// saved through a hidden file of its own whose name fits the file system
// whatever the project's, into a folder as deep as the system allows, and
// through a symbolic link into the file the link names.
#include "platform/Archive.h"
#include "platform/HiddenSibling.h"
#include "platform/RenameNoReplace.h"
#include <cerrno>
#include <climits>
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

bool Save(const fs::path& target, const std::string& text)
{
    CFileWriteArchive archive(target);
    archive.Write(text.data(), text.size());
    return archive.Commit();
}

size_t EntriesIn(const fs::path& dir)
{
    size_t n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++n;
    return n;
}

// A folder path of `bytes` bytes under base, made of parts of at most 200.
fs::path FolderOfLength(const fs::path& base, size_t bytes)
{
    fs::path dir = base;
    while (dir.native().size() + 1 < bytes) {
        const size_t left = bytes - dir.native().size() - 1;
        size_t part = std::min<size_t>(200, left);
        if (left - part == 1) --part;
        dir /= std::string(part, 'd');
    }
    return dir;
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

TEST(ProjectSave, NamesAndFoldersAsLongAsTheSystemAllows)
{
    const fs::path dir = Folder("ProjectSave.Long");
    std::string high;
    for (int b = 0x80; b <= 0xFF; ++b) high += char(b);
    const struct {
        const char* what;
        fs::path folder;
        std::string name;
    } cases[] = {
        {"249 bytes", dir / "a", std::string(246, 'p') + ".km"},
        {"255 bytes", dir / "b", std::string(252, 'p') + ".km"},
        {"bytes 0x80-0xFF", dir / "c", high + ".km"},
        {"a folder near the limit", FolderOfLength(dir / "d", PATH_MAX - 1 - 5), "p.km"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::create_directories(c.folder);
        ASSERT_TRUE(Save(c.folder / c.name, "first"));
        ASSERT_TRUE(Save(c.folder / c.name, "second"));
        EXPECT_EQ(Bytes(c.folder / c.name), "second");
        EXPECT_EQ(EntriesIn(c.folder), 1u);  // no hidden file left
    }
}

// Saved through a link: the file the link names gets the project, the link stays.
TEST(ProjectSave, ThroughASymbolicLinkReplacesTheFileItNames)
{
    const fs::path dir = Folder("ProjectSave.Link");
    fs::create_directories(dir / "projects");
    std::ofstream(dir / "projects" / "real.km") << "old";
    fs::create_symlink("projects/real.km", dir / "link.km");
    fs::create_symlink("link.km", dir / "chain.km");
    ASSERT_TRUE(Save(dir / "link.km", "new"));
    EXPECT_TRUE(fs::is_symlink(dir / "link.km"));
    EXPECT_EQ(Bytes(dir / "projects" / "real.km"), "new");
    ASSERT_TRUE(Save(dir / "chain.km", "newer"));
    EXPECT_TRUE(fs::is_symlink(dir / "chain.km"));
    EXPECT_TRUE(fs::is_symlink(dir / "link.km"));
    EXPECT_EQ(Bytes(dir / "projects" / "real.km"), "newer");
    EXPECT_EQ(EntriesIn(dir / "projects"), 1u);
}
