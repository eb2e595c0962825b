// The story a run tells of a failure: every source of an item that failed or
// was stopped has a line of its own after its "Converting", a file kept of a
// source that was not converted is said kept, and the counts of the log, the
// bar and the end agree with what is on the disk. The output goes to a small
// disk of the test's own (tmpfs), filled at a set point of the run. A disc's
// titles are sources like files, named "<disc>#<title>", whether read from
// its folder or from its ISO image.
#include "JobTestUtil.h"
#include "KeptFileDisks.h"
#include "RecordingHandler.h"
#include "fixtures/DvdFixture.h"
#include "fixtures/DvdImageFixture.h"
#include "mediaeng/dvd/DvdDisc.h"
#include "mediaeng/job/run/BatchRunner.h"
#include "platform/DiscTitleName.h"
#include "platform/PathText.h"
#include "platform/TextConv.h"
#include <cstring>
#include <set>

namespace keptfilestory {

using namespace jobtest;
using mediaeng::job::CJobSettings;
using keptfiledisks::CSmallDisk;

enum class ECase {
    kJoinOnAFullDisk,
    kSplitFillsTheDisk,
    kSplitStopped,
    kTwoOnAFullDisk,
    kTitleOnAFullDisk,
    kTitlesJoinedOnAFullDisk,
    kTitlesJoinedByCopyOnAFullDisk,
    kTitleSplitFillsTheDisk,
    kImageTitleOnAFullDisk,
    kImageTitleSplitFillsTheDisk,
};

// A disc's titles read from its ISO image rather than its folder.
bool OfAnImage(ECase what)
{
    return what == ECase::kImageTitleOnAFullDisk || what == ECase::kImageTitleSplitFillsTheDisk;
}

bool OfADisc(ECase what)
{
    return what == ECase::kTitleOnAFullDisk || what == ECase::kTitlesJoinedOnAFullDisk ||
           what == ECase::kTitlesJoinedByCopyOnAFullDisk || what == ECase::kTitleSplitFillsTheDisk ||
           OfAnImage(what);
}

struct CRow {
    const char* name;
    ECase what;
    int converted;              // of all the sources
    const char* keptWord;       // a word of the line that says a part kept (nullptr: none kept)
};

fixtures::ClipDesc ShortClip()
{
    fixtures::ClipDesc c;
    c.seconds = 3;
    c.fpsNum = 10;
    c.gopSize = 10;
    return c;
}

CJobSettings SettingsOf(ECase what, const fs::path& src, const fs::path& out)
{
    CJobSettings s;
    s.output.naming.destinationFolder = Utf8ToWide(out.string());
    const auto clip = [&](const char* name) {
        s.sources.push_back(SourceOf(fixtures::WriteClip(src / name, ShortClip())));
    };
    fs::path disc;
    if (OfADisc(what)) {
        std::string error;
        disc = OfAnImage(what) ? fixtures::WriteDvdImage(src / "image", &error) : fixtures::WriteDvd(src / "disc", &error);
        EXPECT_FALSE(disc.empty()) << error;
        if (disc.empty()) return {};
        s.output.video.resize = L"160x128";  // small parts, so the first fits the small disk
    }
    const auto title = [&](int n) { s.sources.push_back(SourceOf(mediaeng::MakeDvdTitlePath(disc.string(), n))); };
    switch (what) {
    case ECase::kJoinOnAFullDisk:
        clip("a.mp4");
        clip("b.mp4");
        clip("c.mp4");
        s.operations.join.use = true;
        break;
    case ECase::kSplitFillsTheDisk:
    case ECase::kSplitStopped:
        clip("clip.mp4");
        s.operations.split = {true, mediaeng::job::kSplitByCount, 3, 10, 700, 0, false};
        break;
    case ECase::kTwoOnAFullDisk:
        clip("a.mp4");
        clip("b.mp4");
        break;
    case ECase::kTitleOnAFullDisk:
    case ECase::kImageTitleOnAFullDisk:
        title(1);
        break;
    case ECase::kTitlesJoinedOnAFullDisk:
    case ECase::kTitlesJoinedByCopyOnAFullDisk:
        title(1);
        title(2);
        for (auto& source : s.sources) source.addToJoin = true;
        s.operations.streamCopy = what == ECase::kTitlesJoinedByCopyOnAFullDisk;  // one program stream
        break;
    case ECase::kTitleSplitFillsTheDisk:
    case ECase::kImageTitleSplitFillsTheDisk:
        title(2);
        s.operations.split = {true, mediaeng::job::kSplitByCount, 2, 10, 700, 0, false};
        break;
    }
    return s;
}

bool Names(const std::wstring& line, const std::string& file)
{
    return WideToUtf8(line).find(file) != std::string::npos;
}

// A source as the log names it: a file by its name, a title as "<disc>#<n>".
std::string ShownName(const std::wstring& source)
{
    std::string disc;
    int n = 0;
    if (ParseDiscTitlePath(WideToUtf8(source), &disc, &n))
        return WideToUtf8(DiscTitleName(Utf8ToWide(fs::path(disc).filename().string()), n));
    return PathFromWide(source).filename().string();
}

TEST(KeptFile, EverySourceOfAFailureIsSaidAndTheCountsAgreeWithTheDisk)
{
    const CRow rows[] = {
        {"join on a full disk", ECase::kJoinOnAFullDisk, 0, nullptr},
        {"split whose second part fills the disk", ECase::kSplitFillsTheDisk, 0, "kept"},
        {"split stopped in its second part", ECase::kSplitStopped, 0, "kept"},
        {"two files on a full disk", ECase::kTwoOnAFullDisk, 0, nullptr},
        {"disc title on a full disk", ECase::kTitleOnAFullDisk, 0, nullptr},
        {"two disc titles joined on a full disk", ECase::kTitlesJoinedOnAFullDisk, 0, nullptr},
        {"two disc titles joined by copy on a full disk", ECase::kTitlesJoinedByCopyOnAFullDisk, 0, nullptr},
        {"disc title split whose second part fills the disk", ECase::kTitleSplitFillsTheDisk, 0, "kept"},
        {"title of a disc image on a full disk", ECase::kImageTitleOnAFullDisk, 0, nullptr},
        {"title of a disc image split whose second part fills the disk", ECase::kImageTitleSplitFillsTheDisk, 0, "kept"},
    };
    for (const CRow& row : rows) {
        SCOPED_TRACE(row.name);
        // The disc rows come last: without dvdauthor the rows of files still ran.
        if (OfADisc(row.what) && !fixtures::HasDvdAuthor()) GTEST_SKIP() << "dvdauthor is not installed";
        const fs::path dir = TestFolder() / row.name;
        const fs::path src = dir / "src", out = dir / "out";
        fs::create_directories(src);
        const CSmallDisk disk(out);
        if (disk.Error() != 0) GTEST_SKIP() << "cannot mount a small disk: " << std::strerror(disk.Error());
        const CJobSettings settings = SettingsOf(row.what, src, out);
        ASSERT_FALSE(settings.sources.empty()) << "the sources could not be made";

        mediaeng::job::CBatchRunner runner;
        CRecordingHandler handler;
        bool changed = false;
        handler.OnLine([&](const CRecordingHandler::Line& l) {
            if (changed) return;
            const bool first = (l.flags & MSGF_START) != 0, saved = (l.flags & MSGF_FILE_DONE) != 0;
            switch (row.what) {
            case ECase::kJoinOnAFullDisk:
            case ECase::kTwoOnAFullDisk:
            case ECase::kTitleOnAFullDisk:
            case ECase::kTitlesJoinedOnAFullDisk:
            case ECase::kTitlesJoinedByCopyOnAFullDisk:
            case ECase::kImageTitleOnAFullDisk:
                if (first) disk.Fill(), changed = true;
                break;
            case ECase::kSplitFillsTheDisk:
            case ECase::kTitleSplitFillsTheDisk:
            case ECase::kImageTitleSplitFillsTheDisk:
                if (saved) disk.Fill(), changed = true;
                break;
            case ECase::kSplitStopped:
                if (saved) runner.Stop(), changed = true;
                break;
            }
        });
        ASSERT_EQ(runner.Start(settings, &handler), S_OK);
        ASSERT_EQ(runner.Wait(240000), S_OK);
        ASSERT_TRUE(changed) << "the run never came to the point of the event";
        const auto lines = handler.Lines();

        // Each source: a line of what became of it, after its "Converting".
        for (const auto& source : settings.sources) {
            const std::string name = ShownName(source.path);
            size_t at = 0;
            while (at < lines.size() && !((lines[at].flags & MSGF_START) && Names(lines[at].text, name))) ++at;
            ASSERT_LT(at, lines.size()) << name << " never started";
            bool told = false;
            for (size_t i = at + 1; i < lines.size() && !told; ++i) {
                const DWORD kinds = MSGF_ERROR | MSGF_STOP_REPORT | MSGF_ENGINE_TEXT;
                told = (lines[i].flags & kinds) && Names(lines[i].text, name);
            }
            EXPECT_TRUE(told) << name << " has no line of what became of it";
        }
        // What the log says saved is what is on the disk, and a file kept of
        // a source that was not converted is said kept.
        std::set<fs::path> said, onDisk;
        for (const auto& l : lines)
            if (l.flags & MSGF_FILE_DONE) said.insert(PathFromWide(l.text));
        for (const fs::path& f : FilesIn(out))
            if (f.filename() != "filler.bin") onDisk.insert(f);
        EXPECT_EQ(said, onDisk);
        for (const fs::path& f : said) {
            EXPECT_TRUE(fixtures::ReadMedia(f, false).ok) << f << " is no complete output";
            if (!row.keptWord) continue;
            bool keptSaid = false;
            for (const auto& l : lines)
                keptSaid |= (l.flags & (MSGF_WARNING | MSGF_STOP_REPORT)) && Names(l.text, row.keptWord) &&
                            Names(l.text, f.filename().string());
            EXPECT_TRUE(keptSaid) << f << " is kept, and no line says so";
        }
        // The counts: the bar's, the end's and the end line's.
        int barCount = 0, endCount = -1;
        for (const auto& e : handler.Events()) {
            if (e.id == MSGE_FILES_CONVERTED) barCount = int(e.value);
            if (e.id == MSGE_RUN_COUNTS) endCount = int(e.value);
        }
        EXPECT_EQ(barCount, row.converted);
        EXPECT_EQ(endCount, row.converted);
        const std::wstring end = L" " + std::to_wstring(row.converted) + L" of " +
                                 std::to_wstring(settings.sources.size()) + L" files converted";
        int ends = 0;
        for (const auto& l : lines)
            ends += (l.flags & (MSGF_FINISHED | MSGF_ABORTED)) && l.text.find(end) != std::wstring::npos ? 1 : 0;
        EXPECT_EQ(ends, 1) << "the end does not say" << WideToUtf8(end);
        EXPECT_EQ(HiddenFiles(out), 0) << "a hidden file was left";
    }
}

}  // namespace keptfilestory
