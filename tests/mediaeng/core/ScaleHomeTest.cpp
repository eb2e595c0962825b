// libswscale's scale calls have one home (mediaeng/av/ScaleRows.cpp), where
// each says whether it wrote the whole picture: a scale made anywhere else
// can pass a partly written picture off as a whole one.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The program's own code: what is built into it, not its tests or benchmarks.
const char* const kProgramFolders[] = {"platform", "engine", "mediaeng", "model", "document", "player", "controls", "shell"};
const char* const kHome = "mediaeng/av/ScaleRows.cpp";

TEST(ScaleHome, OnlyTheHomeCallsLibswscaleToScale)
{
    const fs::path root = KM_SOURCE_DIR;
    const std::regex call(R"(\bsws_scale(_frame)?\s*\()");
    std::vector<std::string> faults;
    int files = 0;
    bool homeCalls = false;
    for (const char* folder : kProgramFolders) {
        if (!fs::exists(root / folder)) continue;
        for (const auto& e : fs::recursive_directory_iterator(root / folder)) {
            const std::string ext = e.path().extension().string();
            if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h" && ext != ".hpp")) continue;
            ++files;
            const std::string name = fs::relative(e.path(), root).generic_string();
            std::ifstream in(e.path());
            std::string line;
            for (int n = 1; std::getline(in, line); ++n) {
                if (!std::regex_search(line, call)) continue;
                if (name == kHome)
                    homeCalls = true;
                else
                    faults.push_back(name + ":" + std::to_string(n) + ": " + line);
            }
        }
    }
    EXPECT_GT(files, 100);  // the tree was found
    EXPECT_TRUE(homeCalls) << kHome << " no longer scales: the rule names the wrong home";
    std::string text;
    for (const std::string& f : faults) text += "\n  " + f;
    EXPECT_TRUE(faults.empty()) << "libswscale scales outside " << kHome << ":" << text;
}

}  // namespace
