// Source entries: the trim-range accessors, the one-of-sixteen stream flags,
// the entry's record in the project file, display names, and the splitting of
// a multi-title file into chapter entries.
#include "FakeEngine.h"
#include "model/source/Files.h"
#include "platform/Archive.h"
#include "platform/TextConv.h"
#include <gtest/gtest.h>
#include <cstring>
#include <functional>

using fakes::CFakeSource;

namespace {

using Ranges = std::vector<std::pair<int64_t, int64_t>>;
// The entry's length in the table below; an empty entry reports it as its end, and each added
// range ends at it.
constexpr int64_t kDuration = 1000;

// Returns the ranges as (start, end) pairs in stored order, so that whole lists can be compared.
Ranges RangesOf(CKMFile& entry)
{
    Ranges out;
    for (uint32_t i = 0; i < entry.m_timelines.GetCount(); ++i)
        out.emplace_back(entry.m_timelines.GetAt(i)->m_startTime, entry.m_timelines.GetAt(i)->m_endTime);
    return out;
}

// One table row: the ranges and current index before, the operation with its expected result, and
// the ranges and index after.
struct TimelineCase {
    const char* name;
    Ranges before;
    int32_t current;
    std::function<int64_t(CKMFile&)> operation;  // its result, or -1 for none
    int64_t result;
    Ranges after;
    int32_t currentAfter;
};
// Lets gtest print a row by its name alone, instead of dumping the struct with its std::function.
void PrintTo(const TimelineCase& c, std::ostream* os) { *os << c.name; }

class Timelines : public ::testing::TestWithParam<TimelineCase> {};

TEST_P(Timelines, AccessorTable)
{
    const TimelineCase& c = GetParam();
    // The entry starts with no ranges; the loop below creates the row's ranges in order.
    CKMFilePtr entry = CKMFile::Create(L"/m/a.mp4", 0);
    entry->m_duration = kDuration;
    for (auto [start, end] : c.before) {
        CTimelineObj* range = entry->m_timelines.CreateItem();
        range->m_startTime = start;
        range->m_endTime = end;
    }
    // Set directly, so rows can start from an index outside the ranges.
    entry->m_currentTimeline = c.current;
    EXPECT_EQ(c.operation(*entry), c.result);
    EXPECT_EQ(RangesOf(*entry), c.after);
    EXPECT_EQ(entry->m_currentTimeline, c.currentAfter);
}

// Three disjoint ranges, used by rows that start with a filled entry.
const Ranges kThree{{0, 100}, {200, 300}, {400, 500}};
// Lets a void operation fit the int64_t signature; a result of -1 in a row therefore means there
// is nothing to check.
int64_t None(CKMFile&) { return -1; }

// With no ranges, the entry acts as one range from 0 to the duration, 1000. SetStartTime(40)
// stores {40, 1000}; AddTimeline(70) first stores that whole range, then appends {70, 1000} and
// selects index 1. Removing a range shifts the later ones down: removing index 1 of three makes
// {400, 500} current, and removing index 2 moves to 1. A stale index is clamped and stored back,
// so 7 becomes 2 and -3 becomes 0.
INSTANTIATE_TEST_SUITE_P(
    Table, Timelines,
    ::testing::Values(
        TimelineCase{"EmptyStart", {}, 0, [](CKMFile& f) { return f.GetStartTime(); }, 0, {}, 0},
        TimelineCase{"EmptyEndIsTheDuration", {}, 0, [](CKMFile& f) { return f.GetEndTime(); }, kDuration, {}, 0},
        TimelineCase{"EmptySetStart", {}, 0, [](CKMFile& f) { f.SetStartTime(40); return None(f); }, -1,
                     {{40, kDuration}}, 0},
        TimelineCase{"EmptySetEnd", {}, 0, [](CKMFile& f) { f.SetEndTime(60); return None(f); }, -1, {{0, 60}}, 0},
        TimelineCase{"EmptyAdd", {}, 0, [](CKMFile& f) { f.AddTimeline(70); return None(f); }, -1,
                     {{0, kDuration}, {70, kDuration}}, 1},
        TimelineCase{"EmptyRemove", {}, 0, [](CKMFile& f) { f.RemoveTimeline(); return None(f); }, -1, {}, 0},
        TimelineCase{"FilledStart", kThree, 1, [](CKMFile& f) { return f.GetStartTime(); }, 200, kThree, 1},
        TimelineCase{"FilledEnd", kThree, 2, [](CKMFile& f) { return f.GetEndTime(); }, 500, kThree, 2},
        TimelineCase{"FilledSetStart", kThree, 1, [](CKMFile& f) { f.SetStartTime(250); return None(f); }, -1,
                     {{0, 100}, {250, 300}, {400, 500}}, 1},
        TimelineCase{"FilledSetEnd", kThree, 0, [](CKMFile& f) { f.SetEndTime(90); return None(f); }, -1,
                     {{0, 90}, {200, 300}, {400, 500}}, 0},
        TimelineCase{"FilledAdd", {{0, 100}, {200, 300}}, 0, [](CKMFile& f) { f.AddTimeline(600); return None(f); }, -1,
                     {{0, 100}, {200, 300}, {600, kDuration}}, 2},
        TimelineCase{"RemoveTheLastOfThree", kThree, 2, [](CKMFile& f) { f.RemoveTimeline(); return None(f); }, -1,
                     {{0, 100}, {200, 300}}, 1},
        TimelineCase{"RemoveTheMiddle", kThree, 1, [](CKMFile& f) { f.RemoveTimeline(); return None(f); }, -1,
                     {{0, 100}, {400, 500}}, 1},
        TimelineCase{"RemoveTheOnlyOne", {{5, 6}}, 0, [](CKMFile& f) { f.RemoveTimeline(); return None(f); }, -1, {}, 0},
        // An index past the end (or below 0) is clamped, never used as is.
        TimelineCase{"StaleIndexStart", kThree, 7, [](CKMFile& f) { return f.GetStartTime(); }, 400, kThree, 2},
        TimelineCase{"StaleIndexEnd", kThree, -3, [](CKMFile& f) { return f.GetEndTime(); }, 100, kThree, 0},
        TimelineCase{"StaleIndexSetEnd", kThree, 9, [](CKMFile& f) { f.SetEndTime(450); return None(f); }, -1,
                     {{0, 100}, {200, 300}, {400, 450}}, 2},
        TimelineCase{"StaleIndexRemove", kThree, 5, [](CKMFile& f) { f.RemoveTimeline(); return None(f); }, -1,
                     {{0, 100}, {200, 300}}, 1}),
    [](const ::testing::TestParamInfo<TimelineCase>& info) { return std::string(info.param.name); });

// Reads one flag through GetParamValue as an int. AsInt is given -1, a value that no expectation
// in this file uses.
int32_t Flag(CKMFile& entry, const std::wstring& key)
{
    CVariant v;
    entry.GetParamValue(key, &v);
    return v.AsInt(-1);
}

// Each of the lists IsAudio, IsVideo and IsImage holds sixteen flags. On a new entry only flag 0
// of each list is 1.
TEST(StreamFlags, EditingOneFlagClearsTheOthersOfItsListOnly)
{
    CKMFilePtr entry = CKMFile::Create(L"/m/a.mkv", 0);
    entry->SetParamValue(L"IsAudio2", CVariant(int32_t{1}));
    entry->SetParamValue(L"IsAudio5", CVariant(int32_t{1}));
    // IsAudio2 is set, so the other fifteen audio flags, including 5 which was also set, go to 0.
    // The video and image lists are untouched.
    CKMFile::CopyStreamFlags(entry.get(), L"IsAudio2");
    EXPECT_EQ(Flag(*entry, L"IsAudio2"), 1);
    EXPECT_EQ(Flag(*entry, L"IsAudio0"), 0);
    EXPECT_EQ(Flag(*entry, L"IsAudio5"), 0);
    EXPECT_EQ(Flag(*entry, L"IsVideo0"), 1);
    EXPECT_EQ(Flag(*entry, L"IsImage0"), 1);

    entry->SetParamValue(L"IsVideo3", CVariant(int32_t{0}));
    CKMFile::CopyStreamFlags(entry.get(), L"IsVideo3");
    EXPECT_EQ(Flag(*entry, L"IsVideo0"), 1);  // a cleared flag clears nothing
}

// Reads one parameter record of a node record written by SaveConfig.
struct Record {
    // The name, as written with a one-byte length in front.
    std::string name;
    // The type code; a file_name parameter is written with 2.
    uint32_t type = 0;
    std::vector<uint8_t> value;
};

// Layout traced: a 32-bit count (52), a second 32-bit value (1), then each parameter as a length
// byte, name bytes, a 32-bit type, a 32-bit size and the value bytes. 52 is 4 named parameters
// plus 3 lists of 16 flags. The trim group follows.
TEST(EntryRecord, HoldsFiftyTwoParametersAndTheTrimGroup)
{
    // A non-ASCII name, so the file_name record is checked with more than plain ASCII text.
    CKMFilePtr entry = CKMFile::Create(L"/m/ä.mp4", 0);
    CMemoryArchive archive;
    entry->SaveConfig(archive);
    const std::vector<uint8_t>& d = archive.Data();
    size_t at = 0;
    // Reads a 32-bit value in native byte order at the cursor and advances the cursor by 4.
    auto u32 = [&] {
        uint32_t v = 0;
        std::memcpy(&v, d.data() + at, 4);
        at += 4;
        return v;
    };
    ASSERT_GE(d.size(), 8u);
    EXPECT_EQ(u32(), 52u);
    EXPECT_EQ(u32(), 1u);
    std::vector<Record> records;
    for (int i = 0; i < 52; ++i) {
        Record r;
        // The length is one byte, so a name in this record cannot exceed 255 bytes.
        uint8_t n = d[at++];
        r.name.assign(reinterpret_cast<const char*>(d.data() + at), n);
        at += n;
        r.type = u32();
        uint32_t size = u32();
        r.value.assign(d.begin() + at, d.begin() + at + size);
        at += size;
        records.push_back(r);
    }
    EXPECT_EQ(records[0].name, "file_name");
    EXPECT_EQ(records[0].type, 2u);
    EXPECT_EQ(records[1].name, "timeline_behavior");
    EXPECT_EQ(records[2].name, "chapter_id");
    // A fresh entry has no chapter, so its id is written as four 0xFF bytes, the 32-bit -1.
    EXPECT_EQ(records[2].value, (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(records[3].name, "unique_file_id");
    const char* lists[] = {"IsAudio", "IsVideo", "IsImage"};
    for (int l = 0; l < 3; ++l) {
        for (int n = 0; n < 16; ++n) {
            // Flags follow the four named records in list order; for example, IsVideo3 is record 4
            // + 16 + 3 = 23.
            const Record& r = records[4 + l * 16 + n];
            EXPECT_EQ(r.name, lists[l] + std::to_string(n));
            EXPECT_EQ(r.value[0], n == 0 ? 1 : 0) << r.name;
        }
    }
    EXPECT_EQ(u32(), 1u);  // group id
    EXPECT_EQ(u32(), 0u);  // skip size
    EXPECT_EQ(u32(), 0u);  // no ranges
    // Nothing may follow the empty trim group.
    EXPECT_EQ(at, d.size());
}

TEST(EntryRecord, RangesSurviveASaveAndLoad)
{
    CKMFilePtr entry = CKMFile::Create(L"/m/a.mp4", 0);
    entry->m_duration = kDuration;
    // On an empty entry, AddTimeline(300) stores {0, 1000} and then {300, 1000}, as in the table
    // above.
    entry->AddTimeline(300);
    entry->m_chapterId = 2;
    CMemoryArchive archive;
    entry->SaveConfig(archive);

    CFiles list;
    // Reads back a copy of the bytes that were just written.
    CMemoryArchive in(archive.Data());
    // The entry is loaded into a fresh item of a list, not into the one that saved it.
    CKMFile* loaded = list.CreateItem();
    EXPECT_EQ(loaded->LoadConfig(in), S_OK);
    EXPECT_EQ(loaded->m_fileName, L"/m/a.mp4");
    EXPECT_EQ(loaded->m_chapterId, 2);
    EXPECT_EQ(RangesOf(*loaded), (Ranges{{0, kDuration}, {300, kDuration}}));
}

// A fake title: the FileName property becomes the entry's display name, the container item becomes
// its unique id, and the video length is given in seconds at 720x576.
ComPtr<CFakeSource> Title(const std::wstring& name, int32_t uniqueId, double seconds)
{
    ComPtr<CFakeSource> title = fakes::MakeSource();
    title->properties[L"FileName"] = CVariant(name);
    title->containerItems[L"unique_file_id"] = CVariant(uniqueId);
    title->SetVideo(seconds, 720, 576);
    return title;
}

// Casts through IEngineNode so that every call passes the same IUnknown pointer, which lets
// CurrentSource be compared by address.
IUnknown* Unknown(const ComPtr<CFakeSource>& s) { return static_cast<IEngineNode*>(s.Get()); }

TEST(Chapters, DisplayNames)
{
    CKMFilePtr entry = CKMFile::Create(L"/m/film.mkv", 0);
    EXPECT_EQ(entry->GetDisplayName(), L"/m/film.mkv");
    entry->m_chapterId = 2;  // the third title, as the disc numbers it
    // The shown number is the chapter id plus one.
    EXPECT_EQ(entry->GetDisplayName(), L"/m/film.mkv#3");

    CKMFilePtr other = CKMFile::Create(L"/m/film.mkv", 0);
    ComPtr<CFakeSource> source = fakes::MakeSource();
    ComPtr<CFakeSource> title = Title(L"Title 2", 77, 4.0);
    // Attach takes its display name, unique id and length from the title, and its chapter id from
    // the last argument. 4.0 seconds becomes 40,000,000, a count of 100-nanosecond units.
    other->Attach(Unknown(source), Unknown(title), 1);
    EXPECT_EQ(other->GetDisplayName(), L"Title 2");
    EXPECT_EQ(other->m_uniqueId, 77);
    EXPECT_EQ(other->m_chapterId, 1);
    EXPECT_EQ(other->m_duration, 40'000'000);
    EXPECT_EQ(other->CurrentSource().Get(), Unknown(title));

    // A disc's title is named by the engine with the path it opens; it is
    // shown as the disc's path and the title's number. Anything not of that
    // exact form is shown as it stands.
    const struct {
        const wchar_t* engine;
        const wchar_t* shown;
    } names[] = {{L"dvdtitle:2:/m/disc.iso", L"/m/disc.iso#2"},
                 {L"dvdtitle:12:/m/My Disc", L"/m/My Disc#12"},
                 {L"dvdtitle:x:/m/disc.iso", L"dvdtitle:x:/m/disc.iso"},
                 {L"dvdtitle::/m/disc.iso", L"dvdtitle::/m/disc.iso"},
                 {L"dvdtitle:3:", L"dvdtitle:3:"},
                 // Titles count from 1 with at most three digits, as the engine reads them.
                 {L"dvdtitle:0:/m/disc.iso", L"dvdtitle:0:/m/disc.iso"},
                 {L"dvdtitle:1234:/m/disc.iso", L"dvdtitle:1234:/m/disc.iso"},
                 {L"/m/dvdtitle:1:a", L"/m/dvdtitle:1:a"}};
    for (const auto& n : names) {
        // Each split entry keeps the disc as m_fileName; only the display name varies.
        CKMFilePtr split = CKMFile::Create(L"/m/disc.iso", 0);
        split->Attach(Unknown(source), Unknown(Title(n.engine, 5, 1.0)), 1);
        EXPECT_EQ(split->GetDisplayName(), n.shown) << WideToUtf8(n.engine);
        EXPECT_EQ(split->m_fileName, L"/m/disc.iso");
    }
}

TEST(Chapters, FourSubFilesSplitIntoChapterZeroAndThreeNewEntries)
{
    fakes::CSourceFactoryScope factory;
    ComPtr<CFakeSource> source = fakes::MakeSource();
    for (int i = 0; i < 4; ++i) source->AddSubFile(Title(L"Chapter " + std::to_wstring(i), 100 + i, 1.0 + i));
    // The factory hands out queued sources, so the file's open below receives this four-title
    // source.
    factory.Queue(source);

    CInputFiles list;
    // An earlier entry puts film.mkv at index 1, which shows that the chapters are inserted right
    // after it rather than at the end.
    list.AddFile(L"/m/other.mp4");
    CKMFile* entry = list.AddFile(L"/m/film.mkv");
    // The owner is set so the entry can insert its siblings into this list.
    entry->m_owner = &list;
    ASSERT_EQ(entry->OpenMediaSource(entry->m_fileName), S_OK);
    struct Cursor : IWaitCursor {
        int depth = 0, shown = 0;
        void BeginWaitCursor() override { ++depth, ++shown; }
        void EndWaitCursor() override { --depth; }
    } cursor;
    SourceShell::SetWaitCursor(&cursor);
    // Splitting returns 100, the same number as the first title's unique id. The wait cursor is
    // shown once and balanced again.
    EXPECT_EQ(entry->Open(0), 100);
    SourceShell::SetWaitCursor(nullptr);
    EXPECT_EQ(cursor.shown, 1);
    EXPECT_EQ(cursor.depth, 0);

    ASSERT_EQ(list.GetCount(), 5u);
    EXPECT_EQ(list.GetAt(1), entry);
    for (int i = 0; i < 4; ++i) {
        CKMFile* chapter = list.GetAt(1 + i);
        EXPECT_EQ(chapter->m_fileName, L"/m/film.mkv");
        EXPECT_EQ(chapter->m_chapterId, i);
        EXPECT_EQ(chapter->m_uniqueId, 100 + i);
        EXPECT_EQ(chapter->GetDisplayName(), L"Chapter " + std::to_wstring(i));
        // Titles of 1 to 4 seconds give 10,000,000 to 40,000,000 in 100-nanosecond units.
        EXPECT_EQ(chapter->m_duration, (1 + i) * 10'000'000LL);
        EXPECT_EQ(chapter->CurrentSource().Get(), source->subFiles->items[i].Get());
    }
    // Now chapter 0, the next open takes the chapter path and splits nothing.
    EXPECT_EQ(entry->Open(0), S_OK);
    EXPECT_EQ(list.GetCount(), 5u);
}

TEST(Chapters, OneSubFileOrNoSplitLeavesTheFileWhole)
{
    fakes::CSourceFactoryScope factory;
    ComPtr<CFakeSource> single = fakes::MakeSource();
    single->AddSubFile(Title(L"Only", 1, 1.0));
    ComPtr<CFakeSource> multi = fakes::MakeSource();
    multi->AddSubFile(Title(L"A", 1, 1.0));
    multi->AddSubFile(Title(L"B", 2, 1.0));
    // Queued in the order the two files are opened below: one.mkv gets the single title, two.mkv
    // the pair.
    factory.Queue(single);
    factory.Queue(multi);

    CInputFiles list;
    CKMFile* one = list.AddFile(L"/m/one.mkv");
    CKMFile* two = list.AddFile(L"/m/two.mkv");
    one->m_owner = two->m_owner = &list;
    ASSERT_EQ(one->OpenMediaSource(one->m_fileName), S_OK);
    ASSERT_EQ(two->OpenMediaSource(two->m_fileName), S_OK);
    // A single title is never split, and two.mkv is opened with argument 1 instead of 0. Neither
    // entry gets a chapter id, and the list stays at two entries.
    EXPECT_EQ(one->Open(0), S_OK);
    EXPECT_EQ(two->Open(1), S_OK);
    EXPECT_EQ(list.GetCount(), 2u);
    EXPECT_EQ(one->m_chapterId, -1);
    EXPECT_EQ(two->m_chapterId, -1);
}

TEST(Chapters, OpeningOneChapterAttachesItsListedSiblings)
{
    fakes::CSourceFactoryScope factory;
    ComPtr<CFakeSource> source = fakes::MakeSource();
    for (int i = 0; i < 3; ++i) source->AddSubFile(Title(L"T" + std::to_wstring(i), 10 + i, 2.0));
    factory.Queue(source);

    // As read back from a project file: chapters 2 and 0 of the same file.
    CInputFiles list;
    // Chapter 2 is listed before chapter 0 of the same file, as a project file may hold them.
    CKMFile* second = list.AddFile(L"/m/film.mkv");
    second->m_chapterId = 2;
    CKMFile* first = list.AddFile(L"/m/film.mkv");
    first->m_chapterId = 0;
    // Only the second entry gets an owner and is opened.
    second->m_owner = &list;
    ASSERT_EQ(second->OpenMediaSource(second->m_fileName), S_OK);
    EXPECT_EQ(second->Open(0), S_OK);
    // 12 and 10 are the unique ids of titles 2 and 0, so one open fills in the listed sibling too,
    // marks its info read, and creates no new entries or sources.
    EXPECT_EQ(second->m_uniqueId, 12);
    EXPECT_EQ(first->m_uniqueId, 10);
    EXPECT_EQ(first->m_infoRead, 1);
    EXPECT_EQ(list.GetCount(), 2u);
    EXPECT_EQ(factory.created.load(), 1);
}

TEST(Chapters, HasErrorFollowsEitherText)
{
    CKMFilePtr entry = CKMFile::Create(L"/m/a.mp4", 0);
    EXPECT_EQ(entry->HasError(), 0);
    // Setting only m_lastError is enough to raise HasError.
    entry->m_lastError = L"grab failed";
    EXPECT_EQ(entry->HasError(), 1);
}

}  // namespace
