// One notion of "the same file" for output names: a hard link, a linked
// folder, another letter case, "..", and names not yet written in a folder
// reached by two paths.
#include "JobTestUtil.h"
#include "mediaeng/job/settings/SameFile.h"
#include <fstream>

namespace {

using namespace jobtest;
using mediaeng::job::CFileSet;

TEST(SameFile, EverySpellingOfAFileIsIt)
{
    const fs::path dir = TestFolder();
    fs::create_directories(dir / "sub");
    fs::create_directory_symlink(".", dir / "link");
    std::ofstream(dir / "GOPR0001.MP4") << "clip";
    std::ofstream(dir / "other.mkv") << "other";
    fs::create_hard_link(dir / "GOPR0001.MP4", dir / "second name.mp4");
    CFileSet set;
    set.Add(dir / "GOPR0001.MP4");
    set.Add(dir / "future.mp4");  // an output not written yet
    const struct {
        fs::path path;
        bool in;
    } cases[] = {
        {dir / "GOPR0001.MP4", true},
        {dir / "gopr0001.mp4", true},               // another case: one file on exFAT
        {dir / "sub" / ".." / "GOPR0001.MP4", true},
        {dir / "link" / "GOPR0001.MP4", true},
        {dir / "second name.mp4", true},            // a hard link
        {dir / "link" / "FUTURE.mp4", true},
        {dir / "other.mkv", false},
        {dir / "GOPR0001.mkv", false},
        {dir / "sub" / "GOPR0001.MP4", false},
    };
    for (const auto& c : cases) EXPECT_EQ(set.Contains(c.path), c.in) << c.path;
    EXPECT_FALSE(CFileSet().Contains(dir / "GOPR0001.MP4"));
}

}  // namespace
