#pragma once
// Helpers shared by the conversion job's tests: a private folder per test and
// a generated source clip.
#include "RecordingHandler.h"
#include "fixtures/MediaFixtures.h"
#include "mediaeng/av/AllocSeam.h"
#include "mediaeng/job/run/BatchRunner.h"
#include "mediaeng/job/settings/JobSettings.h"
#include "mediaeng/job/routes/FileTranscoder.h"
#include "mediaeng/job/output/OutputChecks.h"
#include "platform/HiddenSibling.h"
#include "platform/TextConv.h"
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace jobtest {

namespace fs = std::filesystem;

// "<prefix><n><ext>", appended in steps: GCC 12 takes "literal" +
// std::to_string(n) in an optimised batch for an overlapping copy (-Wrestrict).
inline std::string NumberedName(const char* prefix, int n, const char* ext = "")
{
    std::string name = prefix;
    name += std::to_string(n);
    name += ext;
    return name;
}

inline fs::path TestFolder()
{
    const char* base = std::getenv("KM_TEST_DIR");
    const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(t->test_suite_name()) + "." + t->name();
    for (char& c : name)
        if (c == '/') c = '_';
    fs::path dir = fs::path(base ? base : fs::temp_directory_path().c_str()) / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// A file's whole content, to compare before and after.
inline std::string Bytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Files of a folder whose names start with a dot (temporary outputs).
inline int HiddenFiles(const fs::path& dir)
{
    int n = 0;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.path().filename().string().rfind(".", 0) == 0) ++n;
    return n;
}

// Pictures instead of a video file: one per picture taken, no sound.
inline void SetPictureOutput(mediaeng::job::CJobSettings& s, const char* encoder = "png", const wchar_t* ext = L"png")
{
    s.output.muxer = "image2";
    s.output.extension = ext;
    s.output.video.enabled = false;
    s.output.audio.enabled = false;
    s.operations.image.enabled = true;
    s.operations.image.encoder = encoder;
}

// A short source of the kind its name says: a still picture (.png) or a
// 2-s clip of 10 pictures a second.
inline void WriteShortSource(const fs::path& file)
{
    if (file.extension() == ".png") {
        ASSERT_FALSE(fixtures::WritePicture(file, 160, 120, 3).empty()) << file;
        return;
    }
    fixtures::ClipDesc c;
    c.seconds = 2;
    c.fpsNum = 10;
    c.gopSize = 10;
    ASSERT_FALSE(fixtures::WriteClip(file, c).empty()) << file;
}

// A source of the job for a file; a duration of 0 leaves it to be read.
inline mediaeng::job::CJobSource SourceOf(const fs::path& file, double duration = 0)
{
    mediaeng::job::CJobSource s;
    s.path = Utf8ToWide(file.string());
    s.duration = duration;
    return s;
}

// One source to one file with no edit.
inline mediaeng::job::CTranscodeResult Convert(const mediaeng::job::CJobSource& src,
                                               const mediaeng::job::CJobOutput& out, const fs::path& target)
{
    mediaeng::job::CPassThroughEdit edit;
    mediaeng::job::CRunControl control;
    mediaeng::job::CFileTranscoder t(src, out, edit, control);
    return t.Run(target, {});
}

// A stand-in converter's file, put at target the one way a writer's file
// reaches its name (hidden, checked, placed), so the run may say it saved.
inline mediaeng::job::CPlacedFile PlaceStandIn(const fs::path& target, const std::string& bytes = "converted")
{
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    CHiddenFile temp;
    if (temp.Create(target, ".part") != 0) return {};
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(temp.Fd(), bytes.data() + done, bytes.size() - done);
        if (n <= 0) return {};
        done += size_t(n);
    }
    if (temp.Close() != 0) return {};
    mediaeng::job::CWrittenFile written;
    written.bytes = int64_t(bytes.size());
    fs::path placed = target;
    std::string error;
    return mediaeng::job::PlaceFinished(temp, written, placed, {}, nullptr, error);
}

// Runs settings to the end, the handler keeping the log; the run's result.
inline HRESULT RunBatch(const mediaeng::job::CJobSettings& settings, CRecordingHandler& handler,
                        mediaeng::job::CBatchRunner::EditFactory edit = {})
{
    mediaeng::job::CBatchRunner runner;
    runner.SetEditFactory(std::move(edit));
    EXPECT_EQ(runner.Start(settings, &handler), S_OK);
    EXPECT_EQ(runner.Wait(240000), S_OK);
    return runner.Result();
}

// The same; every error line of the log fails the test.
inline HRESULT RunBatch(const mediaeng::job::CJobSettings& settings, mediaeng::job::CBatchRunner::EditFactory edit = {})
{
    CRecordingHandler handler;
    const HRESULT hr = RunBatch(settings, handler, std::move(edit));
    for (const auto& l : handler.Lines())
        if (l.flags & MSGF_ERROR) ADD_FAILURE() << WideToUtf8(l.text);
    return hr;
}

// Runs a batch whose nth allocation at site fails, expecting the run to say
// it did not fully succeed; whether the failure was met.
inline bool RunBatchFailing(const mediaeng::job::CJobSettings& settings, mediaeng::av::AllocSite site, int nth,
                            CRecordingHandler& handler)
{
    mediaeng::job::CBatchRunner runner;
    mediaeng::av::CAllocationFailure fail(site, nth);
    EXPECT_EQ(runner.Start(settings, &handler), S_OK);
    EXPECT_EQ(runner.Wait(120000), S_OK);
    EXPECT_EQ(runner.Result(), S_FALSE);
    return fail.Hit();
}

// The files of a folder, sorted; none when there is no folder.
inline std::vector<fs::path> FilesIn(const fs::path& dir)
{
    std::vector<fs::path> files;
    if (fs::exists(dir))
        for (const auto& e : fs::directory_iterator(dir)) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace jobtest
