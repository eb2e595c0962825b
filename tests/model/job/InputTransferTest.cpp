/*
 * Drives CParametersTransfer against fake engine nodes that log every write as
 * "path|property|type|value" in project.log. The tests check which sources reach the job's "Files"
 * collection, in what order and with which flag writes. They also check the errors raised and the
 * FilesLeftOut, FilesLeftOutNames and FilesShownNames values written on the job root. The inputs
 * cover the file list, DVD titles with joining and a folder walk built on disk, and
 * ResetMontageData's unlinking is checked as well. SourceFactory keeps every source node it makes
 * in factory.made, in order of creation, so tests can read back what each file received.
 */
#include "TransferFixture.h"
#include "platform/PathText.h"
#include "platform/TextConv.h"
#include "model/job/JobMessages.h"
#include "model/source/PropertyAccess.h"
#include "model/source/SourceFacts.h"
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <gtest/gtest.h>

using namespace jobfakes;
using Lines = std::vector<std::wstring>;
namespace fs = std::filesystem;

namespace {

// Reads the FileName property straight from the fake node behind the source.
std::wstring FileNameOf(IUnknown* source)
{
    ComPtr<IEngineNode> node = ComPtr<IUnknown>(source).As<IEngineNode>();
    return static_cast<Node*>(node.Get())->Value(L"FileName").AsString();
}

// Video output is on with an image duration of 10, so still pictures are expected to be written
// with VirtualDuration 10. The job is attached before each test body runs.
class InputTransfer : public ::testing::Test {
protected:
    InputTransfer() : factory(project.log)
    {
        project.outputs[CParametersTransfer::kVideoOutput].is_create = 1;
        project.advanced[CParametersTransfer::kVideoOutput].adv_image_duration = 10;
        job = project.AttachJob();
    }

    // File names of the sources in "Files", in order.
    Lines Handed() const
    {
        Lines out;
        for (const ComPtr<IUnknown>& s : job->files->items) out.push_back(FileNameOf(s.Get()));
        return out;
    }

    // Writes of the named source's flags (after "FileName"/"Type"), in order.
    Lines FlagWrites(size_t index, std::initializer_list<const wchar_t*> names) const
    {
        // The prefix is the made source's path plus "|". A line matches when the text after the
        // prefix starts with one of the names followed by "|", and the result keeps
        // "Name|type|value".
        const std::wstring path = factory.made.at(index)->Path() + L"|";
        Lines out;
        for (const std::wstring& line : project.log->With(path))
            for (const wchar_t* n : names)
                if (line.compare(path.size(), wcslen(n) + 1, std::wstring(n) + L"|") == 0)
                    out.push_back(line.substr(path.size()));
        return out;
    }

    TestProject project;
    SourceFactory factory;
    MessageRecorder messages;
    ComPtr<Job> job;
};

// A source is made for each of the three files, including the one whose open fails, but only the
// two that opened reach the job. Every opened source first gets the same six baseline writes. The
// picture then gets three more that turn it into a clip of the image duration, and the failed file
// gets no flag writes.
TEST_F(InputTransfer, FileListHandsOverEverySourceThatOpensWithItsFlags)
{
    project.InputFiles().AddFile(L"/m/a.jpg");
    project.InputFiles().AddFile(L"/m/bad.mp4");
    project.InputFiles().AddFile(L"/m/c.mp4");
    factory.failing = {L"/m/bad.mp4"};

    EXPECT_EQ(S_OK, project.TransferInputs());
    EXPECT_EQ((Lines{L"/m/a.jpg", L"/m/c.mp4"}), Handed());
    ASSERT_EQ(3u, factory.made.size());
    const auto flags = {L"IsVirtualFile", L"IsVirtualVideoFile", L"VirtualDuration", L"IsMontageFile",
                        L"IgnoreBuild", L"AddToJoin"};
    // The still picture becomes a clip of the video output's image duration.
    EXPECT_EQ((Lines{L"IsVirtualFile|I4|0", L"IsVirtualVideoFile|I4|0", L"VirtualDuration|R8|0",
                     L"IsMontageFile|R8|0", L"IgnoreBuild|R8|0", L"AddToJoin|R8|0", L"IsVirtualFile|I4|1",
                     L"IsVirtualVideoFile|I4|1", L"VirtualDuration|R8|10"}),
              FlagWrites(0, flags));
    EXPECT_EQ((Lines{L"IsVirtualFile|I4|0", L"IsVirtualVideoFile|I4|0", L"VirtualDuration|R8|0",
                     L"IsMontageFile|R8|0", L"IgnoreBuild|R8|0", L"AddToJoin|R8|0"}),
              FlagWrites(2, flags));
    EXPECT_TRUE(FlagWrites(1, flags).empty());
    // Linked to the job and to its own source.
    EXPECT_EQ(static_cast<IUnknown*>(static_cast<IConversionJob*>(job.Get())), factory.made[0]->job);
    EXPECT_EQ(1u, project.log->With(L"S2|SetSource|set").size());
    // The text 526 first; one error line naming the file left out.
    ASSERT_FALSE(messages.messages.empty());
    EXPECT_EQ(MSGF_ENGINE_TEXT, messages.messages.front().second);
    // Exactly one error, whose text must hold both the file's path and the reason stored on its
    // entry.
    ASSERT_EQ(1, messages.Count(MSGF_ERROR));
    // ... and the reason its open gave.
    const std::wstring reason = project.InputFiles().GetAt(1)->m_openError;
    ASSERT_FALSE(reason.empty());
    for (const auto& m : messages.messages)
        if (m.second & MSGF_ERROR) {
            EXPECT_NE(std::wstring::npos, m.first.find(L"/m/bad.mp4"));
            EXPECT_NE(std::wstring::npos, m.first.find(reason));
        }
    // The job learns how many were left out, so its summary counts all three,
    // and which, so no output is named after one.
    EXPECT_EQ(1, job->root->Value(L"FilesLeftOut").AsInt(-1));
    // FilesLeftOutNames ends each name with a NUL, so one name is its path plus one NUL.
    EXPECT_EQ(std::wstring(L"/m/bad.mp4") + L'\0', job->root->Value(L"FilesLeftOutNames").AsString());
}

// Sixteen stream slots, each with three writes, make 48 writes. They go slot by slot in the order
// audio, video, image, so slot 15's audio flag of 7 is the last audio write.
TEST_F(InputTransfer, StreamFlagsAre48WritesPerSourceInIndexOrder)
{
    project.InputFiles().AddFile(L"/m/c.mp4");
    CKMFile* entry = project.InputFiles().GetAt(0);
    entry->m_audioFlags[15] = 7;
    EXPECT_EQ(S_OK, project.TransferInputs());
    Lines writes;
    for (const std::wstring& l : project.log->With(L"S0|IsAudio")) writes.push_back(l);
    EXPECT_EQ(16u, writes.size());
    EXPECT_EQ(L"S0|IsAudio15|I4|7", writes.back());
    Lines all;
    for (const std::wstring& l : project.log->With(L"S0|Is"))
        if (l.find(L"IsVirtual") == std::wstring::npos && l.find(L"IsMontage") == std::wstring::npos) all.push_back(l);
    ASSERT_EQ(48u, all.size());
    EXPECT_EQ(0u, all[0].find(L"S0|IsAudio0|"));
    EXPECT_EQ(0u, all[1].find(L"S0|IsVideo0|"));
    EXPECT_EQ(0u, all[2].find(L"S0|IsImage0|"));
}

// Files the list has read and let go are handed to the run as they are named,
// with the facts read, unopened: the run opens each when it comes to it. Only
// a file never read, and one whose facts say it holds titles, are opened now,
// each once.
TEST_F(InputTransfer, FilesTheListReadAreHandedOverUnopenedWithTheirFacts)
{
    // Entries given facts are handed over with those facts and are not opened. Duration 25'000'000
    // in the facts becomes DurationByS 2.5. c.mp4 has no facts and d.iso's facts report two sub
    // files, so each of those is opened once. The picture known from facts still gets
    // VirtualDuration 10.
    CSourceFacts still;
    still.width = 640;
    still.height = 480;
    still.hasFrameSize = 1;
    CSourceFacts clip = still;
    clip.hasVideo = 1;
    clip.hasAudio = 1;
    clip.duration = 25'000'000;
    CSourceFacts disc = clip;
    disc.subFiles = 2;
    project.InputFiles().AddFile(L"/m/a.jpg")->ApplyFacts(still);
    project.InputFiles().AddFile(L"/m/b.mp4")->ApplyFacts(clip);
    project.InputFiles().AddFile(L"/m/c.mp4");
    project.InputFiles().AddFile(L"/m/d.iso")->ApplyFacts(disc);

    EXPECT_EQ(S_OK, project.TransferInputs());
    EXPECT_EQ((Lines{L"/m/a.jpg", L"/m/b.mp4", L"/m/c.mp4", L"/m/d.iso"}), Handed());
    std::map<std::wstring, int> opens;
    std::map<std::wstring, Node*> byName;
    for (const ComPtr<Node>& made : factory.made) {
        const std::wstring name = made->Value(L"FileName").AsString();
        opens[name] += made->opens;
        byName[name] = made.Get();
    }
    EXPECT_EQ((std::map<std::wstring, int>{{L"/m/a.jpg", 0}, {L"/m/b.mp4", 0}, {L"/m/c.mp4", 1}, {L"/m/d.iso", 1}}),
              opens);
    EXPECT_EQ(4u, factory.made.size());
    // What the run reads of a source before it opens it.
    EXPECT_DOUBLE_EQ(2.5, byName[L"/m/b.mp4"]->Value(L"DurationByS").AsDouble());
    EXPECT_EQ(640, byName[L"/m/b.mp4"]->Value(L"Width").AsInt());
    EXPECT_EQ(480, byName[L"/m/b.mp4"]->Value(L"Height").AsInt());
    // The still picture, known by its facts, becomes a clip as an opened one does.
    EXPECT_EQ(1, byName[L"/m/a.jpg"]->Value(L"IsVirtualVideoFile").AsInt());
    EXPECT_DOUBLE_EQ(10, byName[L"/m/a.jpg"]->Value(L"VirtualDuration").AsDouble());
    EXPECT_EQ(0, byName[L"/m/b.mp4"]->Value(L"IsVirtualVideoFile").AsInt());
    // The entries still hold no source of their own.
    EXPECT_FALSE(project.InputFiles().GetAt(0)->HasOwnSource());
    EXPECT_FALSE(project.InputFiles().GetAt(1)->HasOwnSource());
}

// With video output off, a still picture gets its three baseline writes and then both virtual
// flags written 0 again, with no second VirtualDuration.
TEST_F(InputTransfer, StillPictureWithVideoOutputOffGetsBothFlagsCleared)
{
    project.outputs[CParametersTransfer::kVideoOutput].is_create = 0;
    project.outputs[CParametersTransfer::kImageOutput].is_create = 1;
    project.InputFiles().AddFile(L"/m/a.jpg");
    EXPECT_EQ(S_OK, project.TransferInputs());
    EXPECT_EQ((Lines{L"IsVirtualFile|I4|0", L"IsVirtualVideoFile|I4|0", L"VirtualDuration|R8|0",
                     L"IsVirtualFile|I4|0", L"IsVirtualVideoFile|I4|0"}),
              FlagWrites(0, {L"IsVirtualFile", L"IsVirtualVideoFile", L"VirtualDuration"}));
}

// The first entry is opened beforehand, so factory.made[0] is its source. The job refuses that
// source, which is then counted as left out and not linked to the job, while b is still handed
// over.
TEST_F(InputTransfer, SourceTheJobRefusesIsSkippedAndTheOthersGoOn)
{
    project.InputFiles().AddFile(L"/m/a.mp4");
    project.InputFiles().AddFile(L"/m/b.mp4");
    project.InputFiles().GetAt(0)->OpenMediaSource(L"/m/a.mp4");
    job->files->refuse.insert(static_cast<IEngineNode*>(factory.made[0].Get()));
    EXPECT_EQ(S_OK, project.TransferInputs());
    EXPECT_EQ((Lines{L"/m/b.mp4"}), Handed());
    EXPECT_EQ(1, messages.Count(MSGF_ERROR));
    EXPECT_EQ(1, job->root->Value(L"FilesLeftOut").AsInt(-1));
    EXPECT_EQ(nullptr, factory.made[0]->job);  // no link to a job it is not in
}

// A range whose end is not after its start would make an empty file: the
// entry is left out with an error naming it, unless splitting ignores ranges.
TEST_F(InputTransfer, EntryWithAnEmptyTrimRangeIsLeftOutAndNamed)
{
    // Each case starts from a fresh list of the trimmed entry plus one other, a 60-second
    // duration, empty job items and no messages. A range with start equal to end, or with end
    // before start, leaves the entry out unless splitting is on. 0..100000 (0.01 s) is allowed.
    struct Case {
        std::vector<std::pair<int64_t, int64_t>> ranges;
        bool split;
        bool handed;
    };
    const std::vector<Case> cases = {
        {{{10000000, 10000000}}, false, false},                    // start dragged onto the end
        {{{0, 20000000}, {30000000, 25000000}}, false, false},     // the second range inverted
        {{{10000000, 10000000}}, true, true},                      // split: ranges not applied
        {{{0, 100000}}, false, true},                              // the shortest real range
        {{}, false, true},                                          // no ranges: the whole file
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        project.InputFiles().RemoveFiles(-1);
        project.InputFiles().AddFile(L"/m/trim.mp4");
        project.InputFiles().AddFile(L"/m/other.mp4");
        CKMFile* entry = project.InputFiles().GetAt(0);
        entry->m_duration = 600000000;
        for (const auto& [start, end] : cases[i].ranges) {
            CTimelineObj* range = entry->m_timelines.CreateItem();
            range->m_startTime = start;
            range->m_endTime = end;
        }
        project.advanced[CParametersTransfer::kVideoOutput].adv_enable_split = cases[i].split ? 1 : 0;
        job->files->items.clear();
        messages.messages.clear();
        EXPECT_EQ(S_OK, project.TransferInputs());
        const Lines withTrim{L"/m/trim.mp4", L"/m/other.mp4"}, without{L"/m/other.mp4"};
        EXPECT_EQ(cases[i].handed ? withTrim : without, Handed());
        EXPECT_EQ(cases[i].handed ? 0 : 1, messages.Count(MSGF_ERROR));
        if (!cases[i].handed) {
            bool named = false;
            for (const auto& [text, flags] : messages.messages)
                named = named || ((flags & MSGF_ERROR) && text.find(L"/m/trim.mp4") != std::wstring::npos);
            EXPECT_TRUE(named);
            EXPECT_EQ(1, job->root->Value(L"FilesLeftOut").AsInt(-1));
        }
    }
    // Ranges made while the duration was unknown are 0 .. 0 and stay allowed.
    project.InputFiles().RemoveFiles(-1);
    project.InputFiles().AddFile(L"/m/unknown.mp4")->AddTimeline(0);
    job->files->items.clear();
    EXPECT_EQ(S_OK, project.TransferInputs());
    EXPECT_EQ(Lines{L"/m/unknown.mp4"}, Handed());
}

// Source types 0, 3 and 4 are tried with nothing to hand over. Each fails with E_FAIL and one
// error, so three errors in all and no sources in the job.
TEST_F(InputTransfer, NothingToHandOverFailsWithAnError)
{
    for (int32_t type : {0, 3, 4}) {
        project.m_sourceType = type;
        EXPECT_EQ(E_FAIL, project.TransferInputs()) << type;
    }
    EXPECT_TRUE(job->files->items.empty());
    EXPECT_EQ(3, messages.Count(MSGF_ERROR));
}

// The three titles carry their own sources. T2 is excluded by name, so only T1 and T3 are added.
// With joining on, both AddToJoin writes come after both AddSource calls. The second run attaches
// a new job with joining off and expects no AddToJoin writes.
TEST_F(InputTransfer, DvdJoinMarksEveryTitleAfterAllAreAdded)
{
    ComPtr<Node> t1 = MakeSource(project.log, L"T1", {L"Video"});
    ComPtr<Node> t2 = MakeSource(project.log, L"T2", {L"Video"});
    ComPtr<Node> t3 = MakeSource(project.log, L"T3", {L"Video"});
    for (auto* t : {t1.Get(), t2.Get(), t3.Get()}) {
        SetSourceProperty(static_cast<IEngineNode*>(t), L"FileName", CVariant(t->Path()));
        CKMFilePtr title = CKMFile::Create(static_cast<IEngineNode*>(t));
        title->m_fileName = t->Path();
        project.InputDVD().m_titles.AddChild(title.get());
    }
    project.InputDVD().m_excluded.AddFile(L"T2");
    project.InputDVD().m_join = 1;
    project.m_sourceType = CParametersTransfer::kSourceDVD;
    project.log->lines.clear();

    EXPECT_EQ(S_OK, project.TransferInputs());
    Lines order;
    for (const std::wstring& l : project.log->lines)
        if (l.find(L"AddSource") != std::wstring::npos || l.find(L"AddToJoin|I4") != std::wstring::npos)
            order.push_back(l);
    EXPECT_EQ((Lines{L"Files|AddSource|T1|0", L"Files|AddSource|T3|0", L"T1|AddToJoin|I4|1", L"T3|AddToJoin|I4|1"}),
              order);
    EXPECT_TRUE(project.log->With(L"T1|SetSource").empty());  // titles keep their own source
    EXPECT_EQ(1u, project.log->With(L"T1|SetJob|job").size());

    project.InputDVD().m_join = 0;
    project.log->lines.clear();
    project.AttachJob();
    project.TransferInputs();
    EXPECT_TRUE(project.log->With(L"T1|AddToJoin|I4").empty());
}

// Builds a real folder under the directory named by KM_TEST_DIR: five .jpg files spread over the
// root, x, x/deep and y. The walk is recursive with mask "*.jpg". The tree is deleted before it is
// built and again in the destructor.
class FolderTransfer : public InputTransfer {
protected:
    FolderTransfer()
    {
        root = fs::path(std::getenv("KM_TEST_DIR")) / "folder-walk";
        fs::remove_all(root);
        for (const char* dir : {"x", "x/deep", "y"}) fs::create_directories(root / dir);
        for (const char* f : {"a.jpg", "skip.jpg", "x/b.jpg", "x/deep/d.jpg", "y/c.jpg"}) std::ofstream(root / f) << "x";
        CInputFolder& folder = project.InputFolder();
        folder.SetFolder(WideFromPath(root));
        folder.m_recursive = 1;
        folder.m_fileMask = L"*.jpg";
        project.m_sourceType = CParametersTransfer::kSourceFolder;
    }
    ~FolderTransfer() override { fs::remove_all(root); }
    // The absolute path of a file in the test tree, as a wide string.
    std::wstring P(const char* rel) const { return WideFromPath((root / rel)); }
    fs::path root;
};

// skip.jpg and the folder y are unticked. The root's own files come first, then x's file, then
// x/deep's, which shows files before sub folders and depth-first descent.
TEST_F(FolderTransfer, WalksFilesFirstThenTickedSubFoldersDepthFirst)
{
    CInputFolder& folder = project.InputFolder();
    folder.ScanFolder();
    folder.SelectFile(P("skip.jpg"));
    folder.SelectSubFolder(L"y");
    EXPECT_EQ(S_OK, project.TransferInputs());
    EXPECT_EQ((Lines{P("a.jpg"), P("x/b.jpg"), P("x/deep/d.jpg")}), Handed());
}

// The files the page shows unticked, those of an unticked folder and those
// of the other pages reach the job, so no output is named after one.
TEST_F(FolderTransfer, TellsTheJobEveryFileShownButLeftUnticked)
{
    CInputFolder& folder = project.InputFolder();
    folder.ScanFolder();
    folder.SelectFile(P("skip.jpg"));
    folder.SelectSubFolder(L"y");
    project.InputFiles().AddFile(L"/m/listed.mp4");
    project.InputDVD().m_path = L"/m/disc.iso";
    EXPECT_EQ(S_OK, project.TransferInputs());
    const std::wstring shown = job->root->Value(L"FilesShownNames").AsString();
    Lines names;
    // Splits the NUL-terminated names. The assertion fails if the last name lacks its NUL.
    for (size_t at = 0, end; at < shown.size(); at = end + 1) {
        end = shown.find(L'\0', at);
        ASSERT_NE(std::wstring::npos, end) << "each name ends with a NUL";
        names.push_back(shown.substr(at, end - at));
    }
    // The unticked file, the file in the unticked folder, the file-list entry and the DVD path
    // must all be reported. The handed files must not be.
    for (const std::wstring& name : {P("skip.jpg"), P("y/c.jpg"), std::wstring(L"/m/listed.mp4"), std::wstring(L"/m/disc.iso")})
        EXPECT_NE(names.end(), std::find(names.begin(), names.end(), name)) << WideToUtf8(name);
    for (const std::wstring& name : {P("a.jpg"), P("x/b.jpg")})
        EXPECT_EQ(names.end(), std::find(names.begin(), names.end(), name)) << "handed over: " << WideToUtf8(name);
}

// Browsing into x lists only b.jpg there, because deep is a folder. The timeline added to that
// listed entry must survive the transfer: the same entry object stays listed, its sub path is
// unchanged and its range count is unchanged. That entry's own source is the one handed over, and
// all files except those under the unticked y are handed.
TEST_F(FolderTransfer, KeepsTheBrowsePositionAndTheEditedEntries)
{
    CInputFolder& folder = project.InputFolder();
    folder.SelectSubFolder(L"y");
    std::wstring left;
    folder.ChangeFolder(&left, L"x");
    folder.ScanFolder();
    ASSERT_EQ(1u, folder.m_listed.GetCount());
    CKMFile* edited = folder.m_listed.GetAt(0);
    edited->AddTimeline(0);
    const uint32_t ranges = edited->m_timelines.GetCount();
    const std::wstring subPath = folder.m_subPath;

    EXPECT_EQ(S_OK, project.TransferInputs());
    EXPECT_EQ(subPath, folder.m_subPath);
    ASSERT_EQ(1u, folder.m_listed.GetCount());
    EXPECT_EQ(edited, folder.m_listed.GetAt(0));
    EXPECT_EQ(ranges, edited->m_timelines.GetCount());
    // The edited entry itself was handed over.
    ASSERT_TRUE(edited->CurrentSource());
    bool found = false;
    for (const ComPtr<IUnknown>& s : job->files->items) found |= s.Get() == edited->CurrentSource().Get();
    EXPECT_TRUE(found);
    EXPECT_EQ((Lines{P("a.jpg"), P("skip.jpg"), P("x/b.jpg"), P("x/deep/d.jpg")}), Handed());
}

// After the reset, each handed source is unlinked from the job and has exactly these six writes,
// in this order: the montage flag cleared, ResetAfterJob, job and source set to null, then both
// data nodes reset.
TEST_F(FolderTransfer, ResetUnlinksEverySourceHandedToTheJob)
{
    EXPECT_EQ(S_OK, project.TransferInputs());
    ASSERT_FALSE(job->files->items.empty());
    project.log->lines.clear();
    project.ResetMontageData();
    for (const ComPtr<IUnknown>& s : job->files->items) {
        ComPtr<IEngineNode> n = s.As<IEngineNode>();
        Node* node = static_cast<Node*>(n.Get());
        EXPECT_EQ(nullptr, node->job) << node->Path();
        const std::wstring p = node->Path() + L"|";
        EXPECT_EQ((Lines{p + L"IsMontageFile|R8|0", p + L"ResetAfterJob(0,0)", p + L"SetJob|null",
                         p + L"SetSource|null", p + L"GalleryData|Update(0,0,1)", p + L"MontageData|Update(0,0,1)"}),
                  project.log->With(p));
    }
}

// Each reset walks the file list again, so the second call unlinks S0 again even though no
// transfer ran between the two resets.
TEST_F(InputTransfer, ResetWalksTheFileListOnceEvenWithoutATransfer)
{
    project.InputFiles().AddFile(L"/m/a.mp4");
    project.InputFiles().GetAt(0)->OpenMediaSource(L"/m/a.mp4");
    EXPECT_EQ(S_OK, project.TransferInputs());
    project.log->lines.clear();
    project.ResetMontageData();
    EXPECT_EQ(1u, project.log->With(L"S0|SetJob|null").size());
    project.log->lines.clear();
    project.ResetMontageData();  // the file list's sources are reset again
    EXPECT_EQ(1u, project.log->With(L"S0|SetJob|null").size());
}

}  // namespace

namespace {

// An associated title is re-owned by the nearest ancestor that reports being a source: O when O is
// one, otherwise D. With neither a source, or with the title not associated, SetOwner is never
// called. Each case gets its own log and nodes, and the log is cleared after setup so that only
// SetOwner calls made by RelinkTitleSource are counted.
TEST(RelinkTitleSource, PointsTheTitleAtTheNearestOwnerThatIsASource)
{
    struct Case {
        bool associated, ownerIsSource, ownersOwnerIsSource;
        const wchar_t* expectedOwner;  // null: unchanged
    } cases[] = {
        {true, false, true, L"D"},
        {true, true, false, L"O"},
        {true, false, false, nullptr},
        {false, true, true, nullptr},
    };
    for (const Case& c : cases) {
        LogPtr log = std::make_shared<Log>();
        ComPtr<Node> disc = MakeSource(log, L"D");
        disc->isSource = c.ownersOwnerIsSource;
        ComPtr<Node> owner = MakeSource(log, L"O");
        owner->isSource = c.ownerIsSource;
        owner->owner = static_cast<IEngineNode*>(disc.Get());
        ComPtr<Node> title = MakeSource(log, L"T");
        title->associated = c.associated;
        title->owner = static_cast<IEngineNode*>(owner.Get());
        CKMFilePtr entry = CKMFile::Create(static_cast<IEngineNode*>(title.Get()));
        entry->m_chapterId = 0;
        log->lines.clear();
        CParametersTransfer::RelinkTitleSource(entry.get());
        if (!c.expectedOwner) {
            EXPECT_TRUE(log->With(L"T|SetOwner").empty());
            continue;
        }
        ASSERT_EQ(1u, log->With(L"T|SetOwner").size());
        ComPtr<IEngineNode> now = ComPtr<IUnknown>(title->owner).As<IEngineNode>();
        EXPECT_EQ(c.expectedOwner, static_cast<Node*>(now.Get())->Path());
    }
}

}  // namespace
