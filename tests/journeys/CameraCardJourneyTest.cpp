// A camera's memory card converted as a new user does, on a real exFAT disk
// (exfat-fuse on a loop device, which scripts/test mounts and names in
// KM_EXFAT_DIR): names differ from their outputs' only in case, proxies and
// thumbnails share their clip's name, and every spelling of a name is one file
// with an inode of its own. With the defaults (outputs beside their sources,
// "*.*", "overwrite" on), to MP4 and then to AVI, no original may change.
#include "fixtures/MediaFixtures.h"
#include "journeys/JourneySupport.h"
#include "document/KestrelMediaDoc.h"
#include "platform/TextConv.h"
#include "shell/frame/PageKinds.h"
#include "shell/views/SourceTypeFileView.h"
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <set>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace journey;

// Writes a clip or picture under another extension, as cameras name them.
void WriteAs(const fs::path& file, const std::string& madeAs, const fixtures::ClipDesc& desc)
{
    const fs::path made = file.parent_path() / ("made" + madeAs);
    const bool picture = madeAs == ".jpg";
    ASSERT_FALSE((picture ? fixtures::WritePicture(made, 160, 120, 1) : fixtures::WriteClip(made, desc)).empty())
        << file;
    fs::rename(made, file);
}

std::set<std::string> NamesIn(const fs::path& dir)
{
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

TEST(CameraCardJourney, NoOriginalOnAnExfatCardIsLost)
{
    const char* exfat = std::getenv("KM_EXFAT_DIR");
    if (!exfat || !*exfat) {
        const char* ci = std::getenv("CI");
        if (ci && std::string(ci) == "true") FAIL() << "CI runs this on an exFAT disk: KM_EXFAT_DIR is not set";
        GTEST_SKIP() << "no exFAT disk (scripts/test mounts one and sets KM_EXFAT_DIR)";
    }
    FreshFolder("CameraCard");
    const fs::path card = fs::path(exfat) / ("card-" + std::to_string(::getpid()));
    std::error_code ec;
    fs::remove_all(card, ec);
    const fs::path dcim = card / "DCIM" / "100GOPRO";
    fs::create_directories(dcim);
    const fixtures::ClipDesc footage{.width = 640, .height = 360, .seconds = 1.0};
    const fixtures::ClipDesc proxy{.width = 432, .height = 240, .seconds = 1.0};
    WriteAs(dcim / "GOPR0001.MP4", ".mp4", footage);
    WriteAs(dcim / "GOPR0001.LRV", ".mp4", proxy);
    WriteAs(dcim / "MVI_0002.AVI", ".avi", footage);
    WriteAs(dcim / "MVI_0002.THM", ".jpg", footage);
    WriteAs(dcim / "x.mkv", ".mkv", proxy);
    WriteAs(dcim / "x.MP4", ".mp4", footage);
    std::map<fs::path, std::string> originals;
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(dcim)) {
        originals[e.path()] = Bytes(e.path());
        files.push_back(e.path());
    }
    ASSERT_EQ(originals.size(), 6u);

    std::set<std::string> seen = NamesIn(dcim);
    for (const wchar_t* profile : {L"Phone 480p", L"AVI (MPEG-4)"}) {
        SCOPED_TRACE(WideToUtf8(profile));
        Program program;  // a start of its own for each run: the sources dropped afresh
        ASSERT_TRUE(program.started);
        DropFiles(*program.Page<CSourceTypeFileView>(kPageFiles), files);
        ChooseVideoProfile(program, profile, {});
        kmtest::ModalHook hook;
        const wxString log = ConvertAndWait(program, hook);
        EXPECT_TRUE(program.app.GetDocument()->GetRunSummary().IsPlainSuccess()) << log;
        for (const auto& [file, bytes] : originals) EXPECT_TRUE(Bytes(file) == bytes) << file << " changed\n" << log;
        // One new file per source, each a whole clip; none replaced another.
        const std::set<std::string> now = NamesIn(dcim);
        int added = 0;
        for (const std::string& name : now) {
            if (seen.count(name)) continue;
            ++added;
            const fixtures::MediaInfo info = fixtures::ReadMedia(dcim / name);
            EXPECT_TRUE(info.ok) << name << ": " << info.error;
            EXPECT_EQ(info.decodeErrors, 0) << name;
            EXPECT_TRUE(info.hasVideo) << name;
        }
        EXPECT_EQ(added, 6) << log;
        seen = now;
    }
    fs::remove_all(card, ec);
}

}  // namespace
