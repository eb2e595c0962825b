// The project as a ".km" file: header, record and group order of a new
// project, and a save/load round trip.
#include "model/config/ConfigFileHeader.h"
#include "model/project/Project.h"
#include "platform/Archive.h"
#include "engine/MsgMng.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

uint32_t U32(const std::vector<uint8_t>& d, size_t at)
{
    // Reads four bytes little-endian; the top byte is cast to uint32_t before shifting by 24 so
    // the shift is done unsigned, and at() throws rather than reading past the end.
    return d.at(at) | d.at(at + 1) << 8 | d.at(at + 2) << 16 | static_cast<uint32_t>(d.at(at + 3)) << 24;
}

// What ParseFlatNode found: parameter names in file order, each group's id and item count, and the
// offset just past the last group.
struct ParsedNode {
    std::vector<std::string> names;
    std::vector<uint32_t> groupIds, groupCounts;
    size_t end = 0;
};

// Walks the project node record of a file whose groups hold no items.
ParsedNode ParseFlatNode(const std::vector<uint8_t>& d, size_t at)
{
    ParsedNode n;
    // The record opens with two counts: parameters, then groups.
    uint32_t params = U32(d, at), groups = U32(d, at + 4);
    at += 8;
    for (uint32_t i = 0; i < params; ++i) {
        // A parameter record is a 1-byte name length, the name, a 4-byte type, a 4-byte data size,
        // then that many data bytes.
        uint8_t len = d.at(at);
        n.names.emplace_back(reinterpret_cast<const char*>(&d.at(at + 1)), len);
        at += 1 + len;
        uint32_t size = U32(d, at + 4);
        at += 8 + size;
    }
    for (uint32_t i = 0; i < groups; ++i) {
        // A group record is 12 bytes: id, a skip size that must be 0 here, and the item count.
        n.groupIds.push_back(U32(d, at));
        EXPECT_EQ(U32(d, at + 4), 0u);
        n.groupCounts.push_back(U32(d, at + 8));
        at += 12;
    }
    n.end = at;
    return n;
}

TEST(ProjectFile, NewProjectWritesHeaderSourceTypeFirstAndGroupsInOrder)
{
    CProject project;
    CMemoryArchive archive;
    ASSERT_EQ(project.SaveConfig(archive), S_OK);
    const std::vector<uint8_t>& d = archive.Data();
    // The node record's two counts follow the header, so a valid file is longer than both.
    ASSERT_GT(d.size(), kConfigHeaderSize + 8);

    const char text[] = "KestrelMedia Config file. Version: 1.0.0";
    // Five bytes, so the NUL after "KMSF" is compared too.
    EXPECT_EQ(std::memcmp(d.data(), "KMSF", 5), 0);
    // sizeof text counts its NUL, so the version text must also be terminated.
    EXPECT_EQ(std::memcmp(d.data() + 5, text, sizeof text), 0);
    for (size_t i = 5 + sizeof text; i < kConfigHeaderSize; ++i) EXPECT_EQ(d[i], 0) << i;

    // First record: "source_type", type 0, four bytes of 0.
    size_t at = kConfigHeaderSize + 8;
    // "source_type" is 11 bytes, so its type sits at +12, its size at +16 and its value at +20.
    ASSERT_EQ(d[at], 11);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&d[at + 1]), 11), "source_type");
    EXPECT_EQ(U32(d, at + 12), 0u);
    EXPECT_EQ(U32(d, at + 16), 4u);
    EXPECT_EQ(U32(d, at + 20), 0u);

    ParsedNode node = ParseFlatNode(d, kConfigHeaderSize);
    EXPECT_EQ(node.end, d.size());
    // By the index checks below: source_type, then 4 folder and 2 DVD keys, then 98 video, 78
    // image and 32 audio keys, 215 names in all.
    EXPECT_EQ(node.names.size(), 1u + 4 + 2 + 98 + 78 + 32);
    // Both input groups (ids 11 and 10) come before the groups numbered 1 to 5.
    EXPECT_EQ(node.groupIds, (std::vector<uint32_t>{11, 10, 1, 2, 3, 4, 5}));
    // Folder and DVD keys come before the outputs, video before image before audio.
    EXPECT_EQ(node.names[1], "folder");
    EXPECT_EQ(node.names[7], "video_file.is_create");
    EXPECT_EQ(node.names[7 + 98], "image_file.is_create");
    EXPECT_EQ(node.names[7 + 98 + 78], "audio_file.is_create");
    EXPECT_EQ(node.names.back(), "audio_file.adv_enable_join");
}

TEST(ProjectFile, RoundTripKeepsValuesTextsAndWatermarks)
{
    CMemoryArchive archive;
    {
        CProject project;
        project.m_sourceType = 1;
        // Non-ASCII paths and texts check that wide text keeps every character through save and
        // load.
        project.InputFolder().m_folder = L"/home/j\u00fcrgen/\u0412\u0438\u0434\u0435\u043e";
        project.InputDVD().m_path = L"/media/\u5149\u789f";
        CVideoFileObj* video = project.GetVideoOutput();
        video->destination = L"/tmp/\u00e9t\u00e9 \u65e5\u672c";
        video->video_bitrate = 4500;
        video->m_crop.crop_left = 12;
        video->m_adv.adv_bg_audio = L"/music/caf\u00e9.mp3";
        video->m_watermarks.AddTextWatermark();
        project.GetImageOutput()->is_create = 1;
        project.GetImageOutput()->images_rows = 4;
        project.GetAudioOutput()->audio_codec = L"Opus";
        // The project is destroyed before loading, so everything read back comes from the bytes
        // alone.
        project.SaveConfig(archive);
    }
    CMemoryArchive in(archive.Data());
    CProject loaded;
    ASSERT_EQ(loaded.LoadConfig(in), S_OK);
    EXPECT_EQ(loaded.m_sourceType, 1);
    EXPECT_EQ(loaded.InputFolder().m_folder, L"/home/j\u00fcrgen/\u0412\u0438\u0434\u0435\u043e");
    EXPECT_EQ(loaded.InputDVD().m_path, L"/media/\u5149\u789f");
    const CVideoFileObj* video = loaded.GetVideoOutput();
    EXPECT_EQ(video->destination, L"/tmp/\u00e9t\u00e9 \u65e5\u672c");
    EXPECT_EQ(video->video_bitrate, 4500);
    EXPECT_EQ(video->m_crop.crop_left, 12);
    EXPECT_EQ(video->m_adv.adv_bg_audio, L"/music/caf\u00e9.mp3");
    // The watermark was added only to the video output, so the image output must still have none.
    EXPECT_EQ(loaded.GetVideoOutput()->m_watermarks.GetCount(), 1u);
    EXPECT_EQ(loaded.GetImageOutput()->m_watermarks.GetCount(), 0u);
    EXPECT_EQ(loaded.GetImageOutput()->is_create, 1);
    EXPECT_EQ(loaded.GetImageOutput()->images_rows, 4);
    EXPECT_EQ(loaded.GetAudioOutput()->audio_codec, L"Opus");
    // The video output is still made, so it stays the active one.
    EXPECT_EQ(loaded.GetActiveOutput(), loaded.GetVideoOutput());
}

TEST(ProjectFile, HeaderChecksEndTheLoadBeforeAnyValue)
{
    CMemoryArchive saved;
    {
        CProject project;
        project.m_sourceType = 2;
        project.SaveConfig(saved);
    }
    std::vector<uint8_t> bad = saved.Data();
    // Byte 4 is the NUL after the magic; replacing it must fail the load before any value is set,
    // so m_sourceType keeps its 0.
    bad[4] = 'X';  // no NUL after the magic
    CMemoryArchive wrong(bad);
    CProject a;
    EXPECT_EQ(a.LoadConfig(wrong), E_INVALIDARG);
    EXPECT_EQ(a.m_sourceType, 0);

    std::vector<uint8_t> lower = saved.Data();
    // A lower-case magic still loads, with the saved value 2, so the magic is matched without
    // regard to case.
    std::memcpy(lower.data(), "kmsf", 4);
    CMemoryArchive lowerCase(lower);
    CProject b;
    EXPECT_EQ(b.LoadConfig(lowerCase), S_OK);
    EXPECT_EQ(b.m_sourceType, 2);

    // 40 bytes is shorter than the header; the load reports S_FALSE, not the E_INVALIDARG a bad
    // magic gets.
    CMemoryArchive shortFile(std::vector<uint8_t>(saved.Data().begin(), saved.Data().begin() + 40));
    CProject c;
    EXPECT_EQ(c.LoadConfig(shortFile), S_FALSE);
}

// Records every line the model sends while it lives.
class LineRecorder : public IMsgHandler {
public:
    // Installs itself as the message handler and puts the previous one back on destruction, so
    // recorders must end in reverse order of creation.
    LineRecorder() { m_previous = __SetMessageHandler(this); }
    ~LineRecorder() override { __SetMessageHandler(m_previous); }
    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    // Reference counts are fixed at 1: the recorder lives for its scope, not by counting.
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    HRESULT OnTextMessage(const wchar_t* text, DWORD flags) override
    {
        // A null text is recorded as an empty line rather than skipped.
        lines.push_back({text ? text : L"", flags});
        return S_OK;
    }
    HRESULT OnNotifyMessage(DWORD, DWORD, DWORD) override { return S_OK; }
    std::vector<std::pair<std::wstring, DWORD>> lines;

private:
    IMsgHandler* m_previous = nullptr;
};

std::vector<uint8_t> ProjectWithTwoFiles()
{
    CProject project;
    project.InputFiles().AddFile(L"/m/a.mp4");
    project.InputFiles().AddFile(L"/m/b.mp4");
    CMemoryArchive saved;
    project.SaveConfig(saved);
    return saved.Data();
}

// Where the file list's group record (id 1, skip size 0, two items) begins.
size_t FileGroupAt(const std::vector<uint8_t>& d)
{
    // Every byte offset is tried until a 12-byte window matches id, skip size 0 and count 2;
    // d.size() means none was found.
    for (size_t at = 0; at + 12 <= d.size(); ++at)
        if (U32(d, at) == CProject::kGroupInputFiles && U32(d, at + 4) == 0 && U32(d, at + 8) == 2) return at;
    return d.size();
}

// A damaged count or an entry cut short never leaves an entry without a path;
// the load says how many it dropped.
TEST(ProjectFile, DamagedEntriesAreDroppedAndCounted)
{
    const std::vector<uint8_t> good = ProjectWithTwoFiles();
    const size_t group = FileGroupAt(good);
    ASSERT_LT(group, good.size());

    std::vector<uint8_t> huge = good;
    // All four count bytes set to 0xFF give 4294967295 entries.
    for (size_t i = 0; i < 4; ++i) huge[group + 8 + i] = 0xFF;  // 4294967295 entries
    // Keeps the 12-byte group record and only 4 bytes of the first entry.
    std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<long>(group) + 12 + 4);  // the first entry's counts only half there
    std::vector<uint8_t> deep = good;
    // Little-endian 40: low byte 40, the other three 0.
    for (size_t i = 0; i < 4; ++i) deep[group + 8 + i] = i == 0 ? 40 : 0;  // 40 entries the data cannot back

    struct Case {
        const char* name;
        std::vector<uint8_t> data;
        std::vector<std::wstring> kept;
    } cases[] = {
        {"huge count", huge, {L"/m/a.mp4", L"/m/b.mp4"}},
        {"cut inside the first entry", cut, {}},
        {"count past the data", deep, {L"/m/a.mp4", L"/m/b.mp4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LineRecorder recorder;
        CMemoryArchive in(c.data);
        CProject loaded;
        loaded.LoadConfig(in);
        std::vector<std::wstring> names;
        for (uint32_t i = 0; i < loaded.InputFiles().GetCount(); ++i) names.push_back(loaded.InputFiles().GetAt(i)->m_fileName);
        EXPECT_EQ(names, c.kept);
        // Each damaged file must drop at least one entry and say so in exactly one warning line
        // that holds the dropped count.
        EXPECT_GE(loaded.DroppedOnLoad(), 1u);
        ASSERT_EQ(recorder.lines.size(), 1u);
        EXPECT_TRUE(recorder.lines[0].second & MSGF_WARNING);
        EXPECT_NE(recorder.lines[0].first.find(std::to_wstring(loaded.DroppedOnLoad())), std::wstring::npos);
    }

    // An undamaged file must load both entries without sending any line.
    LineRecorder quiet;
    CMemoryArchive in(good);
    CProject loaded;
    EXPECT_EQ(loaded.LoadConfig(in), S_OK);
    EXPECT_EQ(loaded.InputFiles().GetCount(), 2u);
    EXPECT_EQ(loaded.DroppedOnLoad(), 0u);
    EXPECT_TRUE(quiet.lines.empty());
}

std::vector<uint8_t> SaveOf(CProject& project)
{
    CMemoryArchive archive;
    EXPECT_EQ(project.SaveConfig(archive), S_OK);
    return archive.Data();
}

// Empty texts whose fields start out filled: each must come back empty, and a
// loaded project must save to the bytes it was loaded from.
TEST(ProjectFile, EmptyTextsReadBackAsSaved)
{
    struct Field {
        const char* what;
        // Captureless lambdas convert to this plain function pointer, each giving the same field
        // of whichever project it is passed.
        std::wstring* (*member)(CProject&);
    } fields[] = {
        {"output file name", [](CProject& p) { return &p.GetVideoOutput()->file_name; }},
        {"image output's size", [](CProject& p) { return &p.GetImageOutput()->image_size; }},
        {"image output's file name", [](CProject& p) { return &p.GetImageOutput()->file_name; }},
        {"number format", [](CProject& p) { return &p.GetAudioOutput()->num_format; }},
        {"folder mask", [](CProject& p) { return &p.InputFolder().m_fileMask; }},
    };
    CProject first;
    // A field that already starts empty would not show that an empty text is kept.
    for (const Field& f : fields) ASSERT_FALSE(f.member(first)->empty()) << f.what << " starts empty: no case";
    for (const Field& f : fields) f.member(first)->clear();
    // A profile sets its values by name, as the Profiles list does.
    first.GetImageOutput()->image_size = L"100%";
    ASSERT_EQ(first.SetParamVariant(L"image_file.image_size", CVariant(L"")), S_OK);
    ASSERT_TRUE(first.GetImageOutput()->image_size.empty());
    const std::vector<uint8_t> saved = SaveOf(first);

    CProject second;
    CMemoryArchive in(saved);
    ASSERT_EQ(second.LoadConfig(in), S_OK);
    for (const Field& f : fields) EXPECT_EQ(*f.member(second), L"") << f.what;
    const std::vector<uint8_t> again = SaveOf(second);
    // Byte for byte: loading and saving again must not fill an empty text with its default.
    EXPECT_TRUE(again == saved);

    CProject third;
    CMemoryArchive in2(again);
    ASSERT_EQ(third.LoadConfig(in2), S_OK);
    // A third load and save shows the bytes stay the same.
    EXPECT_TRUE(SaveOf(third) == again);
}

// Files written before empty texts were stored as one byte hold them as none:
// those fields still read as their defaults.
TEST(ProjectFile, OlderFilesWithNoBytesForATextKeepTheDefault)
{
    CProject project;
    project.GetVideoOutput()->file_name = L"keep me";
    std::vector<uint8_t> bytes = SaveOf(project);
    // Rewrite the record of "video_file.file_name" with a size of 0.
    const std::string name = "video_file.file_name";
    auto at = std::search(bytes.begin(), bytes.end(), name.begin(), name.end());
    ASSERT_NE(at, bytes.end());
    // at points to the name's first byte; skipping the 20-byte name and the 4-byte type reaches
    // the data size.
    const size_t size = size_t(at - bytes.begin()) + name.size() + 4;
    const uint32_t old = U32(bytes, size);
    // Removes the old data bytes so that the record that follows starts right after the zero size.
    bytes.erase(bytes.begin() + long(size + 4), bytes.begin() + long(size + 4 + old));
    std::fill_n(bytes.begin() + long(size), 4, uint8_t(0));

    CProject loaded;
    CMemoryArchive in(bytes);
    ASSERT_EQ(loaded.LoadConfig(in), S_OK);
    // A text record with no bytes leaves the field at its default "*.*", not empty.
    EXPECT_EQ(loaded.GetVideoOutput()->file_name, L"*.*");
}

}  // namespace
