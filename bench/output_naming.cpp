// Naming speed of a run's outputs: sources in folders of their own whose
// outputs all share one name in one destination folder (each name is
// numbered past every one given before it), beside the same count of sources
// whose outputs have names of their own. The time per name must stay the same
// whatever the count, and close to the distinct names' time.
//
// Usage: output_naming [counts..., default 1000 5000]
#include "BenchReport.h"
#include "mediaeng/job/output/OutputNamer.h"
#include "mediaeng/job/settings/RunSources.h"
#include "platform/PathText.h"
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace bench;
using mediaeng::job::CJobSettings;
using mediaeng::job::CJobSource;

namespace {

// count empty sources under dir: shared gives d0/clip.avi, d1/clip.avi, ...;
// else clip0.avi, clip1.avi, ... in one folder.
CJobSettings SettingsFor(const fs::path& dir, int count, bool shared)
{
    CJobSettings s;
    s.output.naming.destinationFolder = WideFromPath(dir / "out");
    s.output.naming.overwrite = false;
    for (int i = 0; i < count; ++i) {
        // Names are appended in steps: GCC 12 at -O3 takes "d" + to_string()
        // for an overlapping copy.
        std::string folder = "d";
        folder += std::to_string(i);
        std::string name = "clip";
        name += std::to_string(i);
        name += ".avi";
        const fs::path file = shared ? dir / folder / "clip.avi" : dir / "in" / name;
        fs::create_directories(file.parent_path());
        std::ofstream(file) << "x";
        CJobSource source;
        source.path = WideFromPath(file);
        s.sources.push_back(source);
    }
    return s;
}

// Milliseconds per name of naming every source as a plain run does; negative
// when two outputs got one name.
double MsPerName(const CJobSettings& s)
{
    const auto start = Clock::now();
    mediaeng::job::COutputNamer namer(s.output.naming, s.output.extension, 0, mediaeng::job::RunFiles(s));
    std::vector<fs::path> names;
    names.reserve(s.sources.size());
    for (size_t i = 0; i < s.sources.size(); ++i)
        names.push_back(namer.MakeName(PathFromWide(s.sources[i].path), int(i)));
    const double ms = Ms(Clock::now() - start) / double(s.sources.size());
    std::sort(names.begin(), names.end());
    return std::adjacent_find(names.begin(), names.end()) == names.end() ? ms : -1.0;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<int> counts;
    for (int i = 1; i < argc; ++i) counts.push_back(std::max(1, std::atoi(argv[i])));
    if (counts.empty()) counts = {1000, 5000};
    const fs::path root = fs::temp_directory_path() / ("km-bench-naming-" + std::to_string(::getpid()));
    std::printf("Time per output name (ms): outputs sharing one name beside outputs with names of their own\n");
    int rc = 0;
    for (int count : counts) {
        const fs::path dir = root / std::to_string(count);
        const double shared = MsPerName(SettingsFor(dir / "shared", count, true));
        const double distinct = MsPerName(SettingsFor(dir / "distinct", count, false));
        if (shared < 0 || distinct < 0) {
            rc = Failed("two outputs of %d sources got one name", count);
            break;
        }
        const std::string label = std::to_string(count) + " sources, one name";
        PrintComparison(label.c_str(), "ms", shared, "distinct names", distinct);
    }
    std::error_code ec;
    fs::remove_all(root, ec);
    return rc;
}
