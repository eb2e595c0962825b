// What a run keeps when the disk changes under it: every route, through the
// batch runner, with the disk changed from the message handler at a set
// point of the run (its first word, or a moment its output is still hidden),
// so the event always falls at the same place of the media clock.
#include "JobTestUtil.h"
#include "KeptFileDisks.h"
#include "RecordingHandler.h"
#include "mediaeng/job/run/BatchRunner.h"
#include "platform/PathText.h"
#include "platform/TextConv.h"
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <set>

namespace keptfile {

using namespace jobtest;
using mediaeng::job::CJobSettings;

enum class ERoute { kTranscode, kCopy, kSplitByTime, kSplitByCount, kSplitBySize, kSizeNeverMet, kJoin, kPictures, kSheet };
enum class EEvent {
    kOlderFile,     // a file of the user's under the first output's name, overwrite on
    kSwapHidden,    // another program puts a text of its own at the hidden name mid-file
    kLinkHidden,    // ... or a link to a file of the system's
    kFolderRemoved, // the output folder taken away right after the start
    kFolderSwapped, // ... and an empty one made at its path (a card unmounted)
    kFolderRenamed, // the output folder renamed while a file is written in it
    kDiskFull,      // the output's disk full before the start
    kFat32,         // the output on a FAT32 disk (a copy: of a source over 4 GiB), an older file there
    kFat32Reached,  // ... whose largest file the output's writes reach (EFBIG), an older file there
};

const char* RouteName(ERoute r)
{
    switch (r) {
    case ERoute::kTranscode: return "transcode";
    case ERoute::kCopy: return "copy";
    case ERoute::kSplitByTime: return "split by time";
    case ERoute::kSplitByCount: return "split by count";
    case ERoute::kSplitBySize: return "split by size";
    case ERoute::kSizeNeverMet: return "split by a size no part can meet";
    case ERoute::kJoin: return "join";
    case ERoute::kPictures: return "pictures";
    case ERoute::kSheet: return "contact sheet";
    }
    return "";
}

const char* EventName(EEvent e)
{
    switch (e) {
    case EEvent::kOlderFile: return "older file";
    case EEvent::kSwapHidden: return "hidden file swapped";
    case EEvent::kLinkHidden: return "hidden file made a link";
    case EEvent::kFolderRemoved: return "folder removed";
    case EEvent::kFolderSwapped: return "folder unmounted";
    case EEvent::kFolderRenamed: return "folder renamed";
    case EEvent::kDiskFull: return "disk full";
    case EEvent::kFat32: return "FAT32 disk";
    case EEvent::kFat32Reached: return "FAT32 disk's largest file reached";
    }
    return "";
}

fixtures::ClipDesc ShortClip(double seconds)
{
    fixtures::ClipDesc c;
    c.seconds = seconds;
    c.fpsNum = 10;
    c.gopSize = 10;
    return c;
}

// The run of a route: its sources written into src, its settings, and the
// name its first output takes.
struct CRouteRun {
    CJobSettings settings;
    std::string firstOutput;
};

CRouteRun SetUpRoute(ERoute route, const fs::path& src, const fs::path& out)
{
    CRouteRun r;
    CJobSettings& s = r.settings;
    s.output.naming.destinationFolder = Utf8ToWide(out.string());
    const auto clip = [&](const char* name, double seconds) {
        s.sources.push_back(SourceOf(fixtures::WriteClip(src / name, ShortClip(seconds))));
    };
    switch (route) {
    case ERoute::kTranscode:
        clip("clip.mp4", 2);
        r.firstOutput = "clip.mp4";
        break;
    case ERoute::kCopy:
        clip("clip.mkv", 2);
        s.operations.streamCopy = true;
        r.firstOutput = "clip.mkv";
        break;
    case ERoute::kSplitByTime:
        clip("clip.mp4", 2);
        s.operations.split = {true, mediaeng::job::kSplitByTime, 2, 1, 700, 0, true};
        r.firstOutput = "clip_00.mp4";
        break;
    case ERoute::kSplitByCount:
        clip("clip.mp4", 2);
        s.operations.split = {true, mediaeng::job::kSplitByCount, 2, 10, 700, 0, false};
        r.firstOutput = "clip_00.mp4";
        break;
    case ERoute::kSplitBySize:
        // PCM grows 176 400 bytes a second: a 10-s tone in parts of 1 MB,
        // first guessed far too long from a bitrate PCM does not follow.
        s.sources.push_back(SourceOf(fixtures::WriteAudio(src / "tone.wav", 10.0)));
        s.output.muxer = "wav";
        s.output.extension = L"wav";
        s.output.video.enabled = false;
        s.output.audio.encoder = "pcm_s16le";
        s.output.audio.bitrateKbps = 8;
        s.operations.split = {true, mediaeng::job::kSplitBySize, 2, 10, 1, 0, false};
        r.firstOutput = "tone_00.wav";
        break;
    case ERoute::kSizeNeverMet:
        // One raw 1280x720 picture alone is over 1 MB: no part can be made.
        clip("clip.mp4", 1);
        s.output.muxer = "avi";
        s.output.extension = L"avi";
        s.output.video.encoder = "rawvideo";
        s.output.video.resize = L"1280x720";
        s.output.audio.enabled = false;
        s.operations.split = {true, mediaeng::job::kSplitBySize, 2, 10, 1, 0, false};
        r.firstOutput = "clip_00.avi";
        break;
    case ERoute::kJoin:
        clip("a.mp4", 1);
        clip("b.mp4", 1);
        s.operations.join.use = true;
        r.firstOutput = "a.mp4";
        break;
    case ERoute::kPictures:
        s.sources.push_back(SourceOf(fixtures::WritePicture(src / "still.png")));
        SetPictureOutput(s);
        r.firstOutput = "still.png";
        break;
    case ERoute::kSheet:
        clip("clip.mp4", 2);
        SetPictureOutput(s);
        s.operations.image.sheet = true;
        r.firstOutput = "clip.png";
        break;
    }
    return r;
}

bool IsHidden(const fs::path& p) { return p.filename().string().rfind('.', 0) == 0; }

// The hidden file being written in folder, if any.
fs::path HiddenPartIn(const fs::path& folder)
{
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (IsHidden(e.path()) && e.path().extension() == ".part") return e.path();
    return {};
}

// Changes the disk the first time the run is at the point the event needs;
// whether it did.
class CDiskEvent {
public:
    CDiskEvent(EEvent event, const fs::path& dir, const fs::path& out) : m_event(event), m_dir(dir), m_out(out) {}

    // The run's first word ("Converting ...") or a step of its progress.
    void At(bool firstWord, bool progress)
    {
        if (m_done) return;
        const bool atStart = m_event == EEvent::kFolderRemoved || m_event == EEvent::kFolderSwapped;
        if (atStart ? !firstWord : !progress) return;
        switch (m_event) {
        case EEvent::kOlderFile:
        case EEvent::kDiskFull:
        case EEvent::kFat32:
        case EEvent::kFat32Reached:
            return;
        case EEvent::kSwapHidden:
        case EEvent::kLinkHidden: {
            const fs::path hidden = HiddenPartIn(m_out);
            if (hidden.empty()) return;
            fs::rename(hidden, MovedAway());
            if (m_event == EEvent::kSwapHidden)
                std::ofstream(hidden, std::ios::binary) << "hello";
            else
                fs::create_symlink(m_dir / "system.conf", hidden);
            m_swapped = hidden;
            break;
        }
        case EEvent::kFolderRemoved:
        case EEvent::kFolderSwapped:
            // Taken away whole (to where the test can still look at it).
            fs::rename(m_out, m_dir / "taken away");
            m_movedTo = m_dir / "taken away";
            if (m_event == EEvent::kFolderSwapped) fs::create_directory(m_out);
            break;
        case EEvent::kFolderRenamed:
            if (HiddenPartIn(m_out).empty()) return;
            fs::rename(m_out, m_dir / "renamed");
            m_movedTo = m_dir / "renamed";
            break;
        }
        m_done = true;
    }
    bool Done() const
    {
        return m_done || m_event == EEvent::kOlderFile || m_event == EEvent::kDiskFull || m_event == EEvent::kFat32 ||
               m_event == EEvent::kFat32Reached;
    }
    const fs::path& Swapped() const { return m_swapped; }
    // Where the other program put the hidden file it took away.
    fs::path MovedAway() const { return m_dir / "moved-away.part"; }
    // Where the output folder is after the event.
    fs::path OutputFolder() const { return m_movedTo.empty() ? m_out : m_movedTo; }
    // Where a file that was at `file` before the event is now.
    fs::path Now(const fs::path& file) const
    {
        const fs::path rel = file.lexically_relative(m_out);
        return m_movedTo.empty() || rel.empty() || *rel.begin() == ".." ? file : m_movedTo / rel;
    }

private:
    EEvent m_event;
    fs::path m_dir, m_out, m_swapped, m_movedTo;
    bool m_done = false;
};

// Every file under a folder with its bytes (symlinks as where they point; a
// file too large to read whole, as its size).
std::map<fs::path, std::string> Snapshot(const fs::path& folder)
{
    constexpr uintmax_t kReadWhole = uintmax_t(64) << 20;
    std::map<fs::path, std::string> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (it->is_symlink())
            files[it->path()] = "-> " + fs::read_symlink(it->path()).string();
        else if (it->is_regular_file())
            files[it->path()] = it->file_size() > kReadWhole ? "size " + std::to_string(it->file_size())
                                                             : Bytes(it->path());
    }
    return files;
}

// The run's log, a line each, for a failure's message.
std::string LogText(const std::vector<CRecordingHandler::Line>& lines)
{
    std::string text;
    for (const auto& l : lines) text += WideToUtf8(l.text) + "\n";
    return text;
}

struct CRow {
    ERoute route;
    EEvent event;
    int converted;           // sources converted, of all
    const char* errorText;   // a word the failure is said in (nullptr: none)
};

// Each row: files that were there before are as they were unless replaced by
// a complete output; the log's "Saved" files are where it says, and every
// file the run left is one it said; the counts of the end agree.
TEST(KeptFile, WhatTheRunKeepsWhenTheDiskChangesUnderIt)
{
    const CRow rows[] = {
        {ERoute::kTranscode, EEvent::kOlderFile, 1, nullptr},
        {ERoute::kCopy, EEvent::kOlderFile, 1, nullptr},
        {ERoute::kSplitByTime, EEvent::kOlderFile, 1, nullptr},
        {ERoute::kSplitByCount, EEvent::kOlderFile, 1, nullptr},
        {ERoute::kSplitBySize, EEvent::kOlderFile, 1, nullptr},
        {ERoute::kSizeNeverMet, EEvent::kOlderFile, 0, "cannot be made as small as 1 MB"},
        {ERoute::kJoin, EEvent::kOlderFile, 2, nullptr},
        {ERoute::kPictures, EEvent::kOlderFile, 1, nullptr},
        {ERoute::kSheet, EEvent::kOlderFile, 1, nullptr},
        {ERoute::kTranscode, EEvent::kSwapHidden, 0, "another program replaced"},
        {ERoute::kCopy, EEvent::kSwapHidden, 0, "another program replaced"},
        {ERoute::kSplitByTime, EEvent::kSwapHidden, 0, "another program replaced"},
        // The swap falls on a first attempt that is over the limit: it is made
        // again, and the other program's file is left alone.
        {ERoute::kSplitBySize, EEvent::kSwapHidden, 1, nullptr},
        {ERoute::kJoin, EEvent::kSwapHidden, 0, "another program replaced"},
        {ERoute::kTranscode, EEvent::kLinkHidden, 0, "another program replaced"},
        {ERoute::kSplitByCount, EEvent::kLinkHidden, 0, "another program replaced"},
        {ERoute::kTranscode, EEvent::kFolderRemoved, 0, "is no longer there"},
        {ERoute::kSplitByTime, EEvent::kFolderRemoved, 0, "is no longer there"},
        {ERoute::kPictures, EEvent::kFolderRemoved, 0, "is no longer there"},
        {ERoute::kCopy, EEvent::kFolderSwapped, 0, "is no longer there"},
        {ERoute::kJoin, EEvent::kFolderSwapped, 0, "is no longer there"},
        {ERoute::kSheet, EEvent::kFolderSwapped, 0, "is no longer there"},
        {ERoute::kTranscode, EEvent::kFolderRenamed, 1, nullptr},
        {ERoute::kJoin, EEvent::kFolderRenamed, 2, nullptr},
        // The part being written is kept where its folder went; the next
        // has no folder to go to.
        {ERoute::kSplitByTime, EEvent::kFolderRenamed, 0, "is no longer there"},
        {ERoute::kTranscode, EEvent::kDiskFull, 0, "disk"},
        {ERoute::kCopy, EEvent::kDiskFull, 0, "disk"},
        {ERoute::kSplitByTime, EEvent::kDiskFull, 0, "disk"},
        {ERoute::kSplitBySize, EEvent::kDiskFull, 0, "disk"},
        {ERoute::kJoin, EEvent::kDiskFull, 0, "disk"},
        {ERoute::kPictures, EEvent::kDiskFull, 0, "disk"},
        {ERoute::kSheet, EEvent::kDiskFull, 0, "disk"},
        // A copy of a source over 4 GiB is refused before it writes a byte;
        // the files that fit are made and replace the older one.
        {ERoute::kCopy, EEvent::kFat32, 0, "the FAT32 file system of its disk holds no file over 4 GiB"},
        {ERoute::kTranscode, EEvent::kFat32, 1, nullptr},
        {ERoute::kSplitBySize, EEvent::kFat32, 1, nullptr},
        {ERoute::kSplitByCount, EEvent::kFat32, 1, nullptr},
        {ERoute::kJoin, EEvent::kFat32, 2, nullptr},
        {ERoute::kPictures, EEvent::kFat32, 1, nullptr},
        {ERoute::kSheet, EEvent::kFat32, 1, nullptr},
        // A file whose writes reach the disk's largest file fails there, in
        // words; nothing half-written is kept, the older file stays.
        {ERoute::kTranscode, EEvent::kFat32Reached, 0, "clip.mp4 cannot be written: the FAT32 file system of its disk holds no file over 4 GiB"},
        {ERoute::kCopy, EEvent::kFat32Reached, 0, "clip.mkv cannot be written: the FAT32 file system of its disk holds no file over 4 GiB"},
        {ERoute::kSplitByTime, EEvent::kFat32Reached, 0, "the FAT32 file system of its disk holds no file over 4 GiB"},
        {ERoute::kSplitBySize, EEvent::kFat32Reached, 0, "the FAT32 file system of its disk holds no file over 4 GiB"},
        {ERoute::kJoin, EEvent::kFat32Reached, 0, "a.mp4 cannot be written: the FAT32 file system of its disk holds no file over 4 GiB"},
        {ERoute::kPictures, EEvent::kFat32Reached, 0, "still.png cannot be written: the FAT32 file system of its disk holds no file over 4 GiB"},
        {ERoute::kSheet, EEvent::kFat32Reached, 0, "clip.png cannot be written: the FAT32 file system of its disk holds no file over 4 GiB"},
    };
    std::string notMounted;  // the rows that had no disk to run on
    for (const CRow& row : rows) {
        const std::string name = std::string(RouteName(row.route)) + ", " + EventName(row.event);
        SCOPED_TRACE(name);
        const fs::path dir = TestFolder() / name;
        const fs::path src = dir / "src", out = dir / "out";
        fs::create_directories(src);
        fs::create_directories(out);
        std::unique_ptr<keptfiledisks::CMountedFolder> disk;
        if (row.event == EEvent::kDiskFull) disk = std::make_unique<keptfiledisks::CSmallDisk>(out);
        const bool onFat32 = row.event == EEvent::kFat32 || row.event == EEvent::kFat32Reached;
        if (onFat32)
            disk = std::make_unique<keptfiledisks::CFat32Folder>(out, "KeptFile" + std::to_string(&row - rows));
        if (disk && disk->Error() != 0) {
            notMounted += "\n" + name + ": " + std::strerror(disk->Error());
            continue;
        }
        const CRouteRun run = SetUpRoute(row.route, src, out);
        // Over 4 GiB, sparse: only its clip is on the disk.
        if (row.event == EEvent::kFat32 && row.route == ERoute::kCopy)
            fs::resize_file(PathFromWide(run.settings.sources.front().path), uintmax_t(9) << 29);
        std::ofstream(dir / "system.conf") << "the system's own\n";
        std::ofstream(out / "notes.txt") << "the user's notes\n";
        if (row.event == EEvent::kOlderFile || onFat32)
            std::ofstream(out / run.firstOutput) << "the user's older file\n";
        if (row.event == EEvent::kDiskFull) static_cast<keptfiledisks::CSmallDisk&>(*disk).Fill();
        const auto before = Snapshot(dir);

        CDiskEvent event(row.event, dir, out);
        CRecordingHandler handler;
        handler.OnEvent([&](const CRecordingHandler::Event& e) { event.At(false, e.id == MSGE_FILE_POS); });
        handler.OnLine([&](const CRecordingHandler::Line& l) { event.At((l.flags & MSGF_START) != 0, false); });
        {
            // The disk's 4 GiB stood for by the process's own largest file, so
            // the writes fail as the disk's would without a file of that size.
            std::unique_ptr<keptfiledisks::CFileSizeLimit> largest;
            if (row.event == EEvent::kFat32Reached) largest = std::make_unique<keptfiledisks::CFileSizeLimit>(128);
            RunBatch(run.settings, handler);
        }
        ASSERT_TRUE(event.Done()) << "the run never came to the point of the event";

        // The log: each "Saved" file is where the log says, a complete output.
        std::set<fs::path> said;
        std::vector<std::wstring> errors;
        for (const auto& l : handler.Lines()) {
            if (l.flags & MSGF_FILE_DONE) said.insert(PathFromWide(l.text));
            if (l.flags & MSGF_ERROR) errors.push_back(l.text);
        }
        for (const fs::path& f : said) {
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(f))) << f << " is said saved but is not there";
            EXPECT_TRUE(fixtures::ReadMedia(f, false).ok) << f << " is no complete output";
        }
        // What was there before: as it was, or replaced by a file the log said.
        const auto after = Snapshot(dir);
        for (const auto& [file, bytes] : before) {
            if (said.count(event.Now(file))) continue;
            const auto now = after.find(event.Now(file));
            EXPECT_TRUE(now != after.end() && now->second == bytes) << file << " was changed or removed";
        }
        // Nothing new in the output folder but what the log said (and what
        // the other program put there); nothing at all anywhere else.
        std::set<fs::path> beforeNow;
        for (const auto& [file, bytes] : before) beforeNow.insert(event.Now(file));
        for (const auto& [file, bytes] : after) {
            if (beforeNow.count(file) || file == event.Swapped() || file == event.MovedAway()) continue;
            EXPECT_TRUE(file.parent_path() == event.OutputFolder() && said.count(file))
                << file << " was written but never said, or outside the folder the run began with";
        }
        if (event.OutputFolder() != out) {
            EXPECT_TRUE(!fs::exists(out) || fs::is_empty(out)) << "the run wrote where its folder was";
        }
        if (!event.Swapped().empty()) {
            const auto kind = row.event == EEvent::kLinkHidden ? fs::file_type::symlink : fs::file_type::regular;
            EXPECT_EQ(fs::symlink_status(event.Swapped()).type(), kind) << "the other program's file was not left alone";
        }
        // The counts of the end.
        const std::wstring end = L" " + std::to_wstring(row.converted) + L" of " +
                                 std::to_wstring(run.settings.sources.size()) + L" files converted";
        int ends = 0;
        for (const auto& l : handler.Lines())
            ends += (l.flags & MSGF_FINISHED) && l.text.find(end) != std::wstring::npos ? 1 : 0;
        EXPECT_EQ(ends, 1) << "the end does not say" << WideToUtf8(end) << "\n" << LogText(handler.Lines());
        if (row.errorText) {
            ASSERT_FALSE(errors.empty());
            EXPECT_NE(WideToUtf8(errors.front()).find(row.errorText), std::string::npos) << LogText(handler.Lines());
        } else {
            for (const std::wstring& e : errors) ADD_FAILURE() << WideToUtf8(e);
            EXPECT_FALSE(said.empty());
        }
    }
    if (!notMounted.empty()) GTEST_SKIP() << "rows with no disk to run on (the tests run as root, and scripts/test "
                                             "mounts a FAT32 disk and names it in KM_FAT32_DIR):" << notMounted;
}

}  // namespace keptfile
