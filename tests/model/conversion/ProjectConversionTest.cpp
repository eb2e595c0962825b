// The whole road of a conversion: a project with sources and a video output,
// CRunManager::Run through the engine's job, playable files on disk.
#include "engine/MsgMng.h"
#include "fixtures/DvdImageFixture.h"
#include "fixtures/MediaFixtures.h"
#include "model/project/Project.h"
#include "model/source/SourceFacts.h"
#include "platform/Archive.h"
#include "platform/ClassRegistry.h"
#include "platform/TextConv.h"
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

class CollectingHandler final : public IMsgHandler {
public:
    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    HRESULT OnTextMessage(const wchar_t* text, DWORD flags) override
    {
        std::lock_guard<std::mutex> lk(m_mutex);
        m_flags.push_back(flags);
        m_texts.push_back(text ? text : L"");
        return S_OK;
    }
    HRESULT OnNotifyMessage(DWORD, DWORD, DWORD) override { return S_OK; }
    std::string All()
    {
        std::lock_guard<std::mutex> lk(m_mutex);
        std::string out;
        for (const std::wstring& t : m_texts) out += WideToUtf8(t) + "\n";
        return out;
    }
    int Count(DWORD flag)
    {
        std::lock_guard<std::mutex> lk(m_mutex);
        int n = 0;
        for (DWORD f : m_flags) n += (f & flag) ? 1 : 0;
        return n;
    }

private:
    std::mutex m_mutex;
    std::vector<DWORD> m_flags;
    std::vector<std::wstring> m_texts;
};

TEST(ProjectConversion, RunWritesAPlayableFilePerSource)
{
    CoInitialize();
    const char* base = std::getenv("KM_TEST_DIR");
    const fs::path dir = fs::path(base ? base : "/tmp") / "project-conversion";
    fs::remove_all(dir);
    const fs::path a = fixtures::WriteClip(dir / "src" / "first.mkv");
    const fs::path b = fixtures::WriteClip(dir / "src" / "second.mpg");
    ASSERT_FALSE(a.empty() || b.empty());

    CollectingHandler handler;
    IMsgHandler* previous = __SetMessageHandler(&handler);
    {
        CProject project;
        project.m_sourceType = CParametersTransfer::kSourceFiles;
        project.InputFiles().AddFile(Utf8ToWide(a.string()));
        CKMFile* second = project.InputFiles().AddFile(Utf8ToWide(b.string()));
        ASSERT_TRUE(second);
        CTimelineObj* range = second->m_timelines.CreateItem();  // 0.4 s to 1.2 s: frames 10 to 29
        range->m_startTime = 4'000'000;
        range->m_endTime = 12'000'000;
        CVideoFileObj* video = project.GetVideoOutput();
        video->SetValue(L"is_create", CVariant(int32_t{1}));
        video->SetValue(L"file_format", CVariant(int32_t{13}));  // MP4
        video->SetValue(L"destination", CVariant(Utf8ToWide((dir / "out").string())));
        video->SetValue(L"file_name", CVariant(L"*.*"));

        if (project.ActiveOutputKind() != CParametersTransfer::kVideoOutput) {
            __SetMessageHandler(previous);
            FAIL() << "the project's active output is not its video output (kind "
                   << int(project.ActiveOutputKind()) << ")";
        }
        ASSERT_EQ(project.Run(), S_OK) << handler.All();
        ASSERT_TRUE(project.m_job);
        EXPECT_EQ(project.m_job->Wait(60000), S_OK);
        HRESULT result = E_FAIL;
        project.m_job->GetResult(&result);
        EXPECT_EQ(result, S_OK);
        project.Stop();
    }
    __SetMessageHandler(previous);

    for (const char* name : {"first.mp4", "second.mp4"}) {
        const fixtures::MediaInfo info = fixtures::ReadMedia(dir / "out" / name);
        ASSERT_TRUE(info.ok) << name << ": " << info.error;
        EXPECT_EQ(info.width, 160);
        EXPECT_EQ(info.height, 120);
        EXPECT_TRUE(info.hasAudio);
    }
    const fixtures::MediaInfo whole = fixtures::ReadMedia(dir / "out" / "first.mp4");
    EXPECT_EQ(whole.frames, 50);
    const fixtures::MediaInfo cut = fixtures::ReadMedia(dir / "out" / "second.mp4");
    ASSERT_EQ(cut.frames, 20);
    EXPECT_EQ(cut.counters.front(), 10);
    EXPECT_EQ(cut.counters.back(), 29);
    EXPECT_NEAR(cut.audioDuration, 0.8, 0.05);
    EXPECT_EQ(handler.Count(0x20), 2);   // two files done
    EXPECT_EQ(handler.Count(0x100), 1);  // the run finished
    EXPECT_EQ(handler.Count(0x08), 0);
}

}  // namespace

#include "model/project/FirstFormats.h"

namespace {

TEST(ProjectConversion, ANewProjectOnItsFirstFormatsConvertsWithoutAVisitToTheOutputPage)
{
    CoInitialize();
    const char* base = std::getenv("KM_TEST_DIR");
    const fs::path dir = fs::path(base ? base : "/tmp") / "project-first-formats";
    fs::remove_all(dir);
    const fs::path clip = fixtures::WriteClip(dir / "clip.mp4");
    ASSERT_FALSE(clip.empty());

    CollectingHandler handler;
    IMsgHandler* previous = __SetMessageHandler(&handler);
    std::wstring extension;
    {
        CProject project;
        ChooseFirstFormats(project);
        for (COutputFileObj* output : std::initializer_list<COutputFileObj*>{
                 project.GetVideoOutput(), project.GetImageOutput(), project.GetAudioOutput()})
            EXPECT_NE(output->file_format, 0);
        EXPECT_FALSE(project.GetVideoOutput()->video_codec.empty());
        project.InputFiles().AddFile(Utf8ToWide(clip.string()));
        ASSERT_EQ(project.Run(), S_OK) << handler.All();
        ASSERT_TRUE(project.m_job);
        EXPECT_EQ(project.m_job->Wait(60000), S_OK);
        HRESULT result = E_FAIL;
        project.m_job->GetResult(&result);
        EXPECT_EQ(result, S_OK) << handler.All();
        project.Stop();
    }
    __SetMessageHandler(previous);
    // No destination: the file lands beside its source.
    std::vector<fs::path> written;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path() != clip)
            written.push_back(e.path());
    ASSERT_EQ(written.size(), 1u) << handler.All();
    const fixtures::MediaInfo info = fixtures::ReadMedia(written.front());
    ASSERT_TRUE(info.ok) << info.error;
    EXPECT_EQ(info.frames, 50);
    EXPECT_TRUE(info.hasAudio);
}

TEST(ProjectConversion, AChosenFormatIsKeptWhenTheFirstFormatsAreGiven)
{
    CProject project;
    project.GetVideoOutput()->file_format = 13;
    ChooseFirstFormats(project);
    EXPECT_EQ(project.GetVideoOutput()->file_format, 13);
}

// A source the run leaves out (unreadable, or an empty trim range) stays the
// user's file: no output of the run is named after it, whether the sources
// come from the Files list, the Folder page or a loaded project.
enum class EFrom { kFilesList, kFolderPage, kLoadedProject };

struct Case {
    const char* name;
    int format;                       // 13 MP4, 1 AVI
    std::vector<std::string> healthy;  // clips of the run
    std::string leftOut;              // the source the run leaves out
    bool unreadable;                  // else: a healthy clip with an empty trim range
};

std::string Bytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A name the way a disk that ignores case compares it.
std::string Folded(std::string name)
{
    for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

// The video output chosen, its files named by pattern.
void ChooseVideo(CProject& project, int format, const std::wstring& destination, const wchar_t* pattern)
{
    CVideoFileObj* video = project.GetVideoOutput();
    video->SetValue(L"is_create", CVariant(int32_t{1}));
    video->SetValue(L"file_format", CVariant(int32_t(format)));
    video->SetValue(L"destination", CVariant(destination));
    video->SetValue(L"file_name", CVariant(pattern));
}

// The run of a project to its end, or of the project saved and loaded again.
void RunToTheEnd(CProject& project, CollectingHandler& log, bool asLoaded = false)
{
    if (asLoaded) {
        CMemoryArchive saved;
        ASSERT_EQ(project.SaveConfig(saved), S_OK);
        CMemoryArchive in(saved.Data());
        CProject loaded;
        ASSERT_EQ(loaded.LoadConfig(in), S_OK);
        RunToTheEnd(loaded, log);
        return;
    }
    ASSERT_EQ(project.Run(), S_OK) << log.All();
    ASSERT_TRUE(project.m_job);
    EXPECT_EQ(project.m_job->Wait(120000), S_OK);
    project.Stop();
}

TEST(ProjectConversion, NoOutputIsNamedAfterASourceTheRunLeftOut)
{
    CoInitialize();
    const Case cases[] = {
        // A camera clip cut off before its index, beside its proxy.
        {"camera card", 13, {"GOPR0003.LRV"}, "GOPR0003.MP4", true},
        {"damaged AVI", 1, {"holiday.mp4"}, "holiday.avi", true},
        {"empty trim range", 13, {"clip.mkv"}, "clip.mp4", false},
    };
    const char* base = std::getenv("KM_TEST_DIR");
    const fs::path root = fs::path(base ? base : "/tmp") / "left-out-source";
    fs::remove_all(root);
    int n = 0;
    for (const Case& c : cases)
        for (EFrom from : {EFrom::kFilesList, EFrom::kFolderPage, EFrom::kLoadedProject}) {
            if (from == EFrom::kFolderPage && !c.unreadable) continue;  // the Folder page edits no ranges
            SCOPED_TRACE(std::string(c.name) + (from == EFrom::kFilesList    ? ", Files list"
                                                : from == EFrom::kFolderPage ? ", Folder page"
                                                                             : ", loaded project"));
            const fs::path dir = root / std::to_string(n++);
            fs::create_directories(dir);
            std::vector<fs::path> listed;
            for (const std::string& name : c.healthy) {
                // A camera's proxy is an MP4 under a name of its own.
                ASSERT_FALSE(fixtures::WriteClip(dir / "made.mp4").empty());
                fs::rename(dir / "made.mp4", dir / name);
                listed.push_back(dir / name);
            }
            // An MP4 cut off before its index cannot be read; an AVI can, so it is garbled.
            if (c.unreadable && fs::path(c.leftOut).extension() == ".avi")
                ASSERT_FALSE(fixtures::WriteTextFile(dir / c.leftOut, "RIFF, then a recording gone wrong").empty());
            else if (c.unreadable)
                ASSERT_FALSE(fixtures::WriteTruncatedClip(dir / c.leftOut, 0.4).empty());
            else
                ASSERT_FALSE(fixtures::WriteClip(dir / c.leftOut).empty());
            listed.insert(listed.begin(), dir / c.leftOut);
            std::map<fs::path, std::string> before;
            for (const fs::path& file : listed) before[file] = Bytes(file);

            CollectingHandler log;
            IMsgHandler* previous = __SetMessageHandler(&log);
            {
                CProject project;
                ChooseVideo(project, c.format, L"", L"*.*");  // beside the sources
                if (from == EFrom::kFolderPage) {
                    project.m_sourceType = CParametersTransfer::kSourceFolder;
                    project.InputFolder().SetFolder(Utf8ToWide(dir.string()));
                    project.InputFolder().ScanFolder();
                } else {
                    for (const fs::path& file : listed) project.InputFiles().AddFile(Utf8ToWide(file.string()));
                }
                if (!c.unreadable) {
                    CKMFile* entry = project.InputFiles().GetAt(0);
                    ASSERT_TRUE(entry);
                    CTimelineObj* range = entry->m_timelines.CreateItem();
                    range->m_startTime = 4'000'000;
                    range->m_endTime = 4'000'000;
                }
                RunToTheEnd(project, log, from == EFrom::kLoadedProject);
            }
            __SetMessageHandler(previous);

            for (const auto& [file, bytes] : before)
                EXPECT_TRUE(Bytes(file) == bytes) << file << " was written over\n" << log.All();
            std::set<std::string> sourceNames;
            for (const fs::path& file : listed) sourceNames.insert(Folded(file.filename().string()));
            int outputs = 0;
            for (const auto& e : fs::directory_iterator(dir)) {
                const std::string name = e.path().filename().string();
                if (std::find(listed.begin(), listed.end(), e.path()) != listed.end()) continue;
                ++outputs;
                EXPECT_EQ(sourceNames.count(Folded(name)), 0u) << name << " takes a source's name\n" << log.All();
                EXPECT_TRUE(fixtures::ReadMedia(e.path()).ok) << name;
            }
            EXPECT_EQ(outputs, int(c.healthy.size())) << log.All();
            EXPECT_NE(log.All().find("1 of 2"), std::string::npos) << log.All();
        }
}

// A disc image on the Files list that was never selected converts every
// title, in the disc's own place among the files; so does one of a loaded
// project.
TEST(ProjectConversion, ADiscImageNeverSelectedConvertsEveryTitleInItsPlace)
{
    CoInitialize();
    const char* base = std::getenv("KM_TEST_DIR");
    const fs::path root = fs::path(base ? base : "/tmp") / "disc-never-selected";
    fs::remove_all(root);
    std::string error;
    const fs::path image = fixtures::WriteDvdImage(root / "made", &error);
    if (image.empty()) GTEST_SKIP() << error;
    for (bool loadedProject : {false, true}) {
        SCOPED_TRACE(loadedProject ? "a loaded project" : "the Files list");
        const fs::path dir = root / (loadedProject ? "loaded" : "list");
        fs::create_directories(dir);
        const fs::path before = fixtures::WriteClip(dir / "a.mkv");
        const fs::path after = fixtures::WriteClip(dir / "z.mkv");
        fs::copy_file(image, dir / "disc.iso");
        CollectingHandler log;
        IMsgHandler* previous = __SetMessageHandler(&log);
        {
            CProject project;
            // MP4; the place in the batch shows in the names.
            ChooseVideo(project, 13, Utf8ToWide((dir / "out").string()), L"%i *.*");
            for (const fs::path& file : {before, dir / "disc.iso", after})
                project.InputFiles().AddFile(Utf8ToWide(file.string()));
            RunToTheEnd(project, log, loadedProject);
        }
        __SetMessageHandler(previous);
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir / "out")) {
            names.push_back(e.path().filename().string());
            EXPECT_TRUE(fixtures::ReadMedia(e.path()).ok) << names.back();
        }
        std::sort(names.begin(), names.end());
        // Both titles, each its own output, between the files around the disc.
        ASSERT_EQ(names.size(), 4u) << log.All();
        EXPECT_EQ(names.front(), "1 a.mp4") << log.All();
        EXPECT_EQ(names.back(), "4 z.mp4") << log.All();
        EXPECT_EQ(names[1].rfind("2 ", 0), 0u) << names[1];
        EXPECT_EQ(names[2].rfind("3 ", 0), 0u) << names[2];
        EXPECT_NE(names[1], names[2]);
        EXPECT_NE(log.All().find("4 of 4"), std::string::npos) << log.All();
    }
}

// Read as the file list reads them: facts kept, the source let go.
void ReadAsTheListDoes(CKMFile* entry)
{
    CInputFiles probe;
    CKMFile* opened = probe.AddFile(entry->m_fileName);
    ASSERT_EQ(S_OK, opened->OpenMediaSource(entry->m_fileName));
    entry->ApplyFacts(ReadSourceFacts(opened->CurrentSource().Get()));
}

// Sources whose facts the list read are opened by the run, not by its start:
// the start leaves them closed, and what they convert to is what an opened
// source gives (a picture becomes a clip, a disc its titles, a clip itself).
TEST(ProjectConversion, SourcesTheListReadAreOpenedByTheRunAlone)
{
    CoInitialize();
    const char* base = std::getenv("KM_TEST_DIR");
    const fs::path dir = fs::path(base ? base : "/tmp") / "read-by-the-list";
    fs::remove_all(dir);
    std::string error;
    const fs::path image = fixtures::WriteDvdImage(dir / "made", &error);
    if (image.empty()) GTEST_SKIP() << error;
    const fs::path clip = fixtures::WriteClip(dir / "a.mkv");
    const fs::path picture = fixtures::WritePicture(dir / "b.png");
    fs::copy_file(image, dir / "c.iso");
    ASSERT_FALSE(clip.empty() || picture.empty());
    CollectingHandler log;
    IMsgHandler* previous = __SetMessageHandler(&log);
    {
        CProject project;
        ChooseVideo(project, 13, Utf8ToWide((dir / "out").string()), L"%i *.*");
        for (const fs::path& file : {clip, picture, dir / "c.iso"})
            ASSERT_NO_FATAL_FAILURE(ReadAsTheListDoes(project.InputFiles().AddFile(Utf8ToWide(file.string()))));
        ASSERT_EQ(project.Run(), S_OK) << log.All();
        // Only the disc, whose facts name two titles, was opened to list them.
        EXPECT_FALSE(project.InputFiles().GetAt(0)->HasOwnSource());
        EXPECT_FALSE(project.InputFiles().GetAt(1)->HasOwnSource());
        ASSERT_TRUE(project.m_job);
        EXPECT_EQ(project.m_job->Wait(120000), S_OK);
        project.Stop();
    }
    __SetMessageHandler(previous);
    std::map<std::string, fixtures::MediaInfo> out;
    for (const auto& e : fs::directory_iterator(dir / "out")) out[e.path().filename().string()] = fixtures::ReadMedia(e.path());
    ASSERT_EQ(out.size(), 4u) << log.All();
    ASSERT_TRUE(out.count("1 a.mp4")) << log.All();
    EXPECT_EQ(out["1 a.mp4"].frames, 50);
    ASSERT_TRUE(out.count("2 b.mp4")) << log.All();
    EXPECT_NEAR(out["2 b.mp4"].duration, 10.0, 0.5);  // the still picture time
    for (const auto& [name, info] : out) EXPECT_TRUE(info.ok) << name << ": " << info.error;
    EXPECT_NE(log.All().find("4 of 4"), std::string::npos) << log.All();
}

}  // namespace
