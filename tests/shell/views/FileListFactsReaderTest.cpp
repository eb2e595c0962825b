// The file list's reading of its new files off the window's thread: the
// entries are listed before their facts come, each gets its facts when its
// result is applied, and a stop leaves every entry either read or untouched.
#include "fixtures/FakeJob.h"
#include "fixtures/MediaFixtures.h"
#include "model/source/Files.h"
#include "platform/PathText.h"
#include "shell/views/SourceFactsReader.h"
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <mutex>

namespace {

namespace fs = std::filesystem;
using jobfakes::Node;

// Tasks the reader posts, run by the test as the window's loop would run them.
class TaskQueue {
public:
    CSourceFactsReader::Post Poster()
    {
        return [this](std::function<void()> task) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_tasks.push_back(std::move(task));
            m_posted.notify_all();
        };
    }
    // Waits for the worker to have posted count tasks in all.
    bool AwaitPosted(size_t count)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_posted.wait_for(lock, std::chrono::minutes(2), [&] { return m_run + m_tasks.size() >= count; });
    }
    // Runs tasks as they come until done says so; false when none came for long.
    bool RunUntil(const std::function<bool()>& done)
    {
        while (!done()) {
            if (!AwaitPosted(Run() + 1)) return false;
            Run(1);
        }
        return true;
    }
    size_t Run() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_run;
    }
    // Runs the oldest n tasks posted.
    void Run(size_t n)
    {
        for (size_t i = 0; i < n; ++i) {
            std::function<void()> task;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                if (m_tasks.empty()) return;
                task = std::move(m_tasks.front());
                m_tasks.erase(m_tasks.begin());
                ++m_run;
            }
            task();
        }
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_posted;
    std::vector<std::function<void()>> m_tasks;
    size_t m_run = 0;
};

// Opens by name: "bad*" cannot be read, any other gives a source named as it.
CSourceFactsReader::Facts FakeOpen(const std::wstring& path, int32_t)
{
    CSourceFactsReader::Facts facts;
    if (fs::path(path).filename().wstring().rfind(L"bad", 0) == 0)
        facts.error = L"no media in " + path;
    else
        facts.source = ComPtr<IUnknown>(static_cast<IEngineNode*>(
            jobfakes::MakeSource(std::make_shared<jobfakes::Log>(), path).Detach()), false);
    return facts;
}

class FileListFactsReader : public ::testing::Test {
protected:
    FileListFactsReader() : reader(tasks.Poster(), FakeOpen)
    {
        reader.SetHandlers([this](CKMFile* entry) { applied.push_back(entry->m_fileName); },
                           [this](size_t done, size_t total) { progress.emplace_back(done, total); });
    }
    std::vector<CKMFile*> Add(std::initializer_list<const wchar_t*> names)
    {
        std::vector<CKMFile*> added;
        for (const wchar_t* name : names) added.push_back(files.AddFile(name));
        return added;
    }
    static bool Read(const CKMFile* e) { return e->HasOwnSource() || !e->m_openError.empty(); }

    CInputFiles files;
    TaskQueue tasks;
    CSourceFactsReader reader;
    std::vector<std::wstring> applied;
    std::vector<std::pair<size_t, size_t>> progress;
};

TEST_F(FileListFactsReader, EntriesAreListedFirstAndGetTheirFactsInOrderAsResultsAreApplied)
{
    const auto entries = Add({L"/m/a.mp4", L"/m/bad.mp4", L"/m/c.mp4"});
    reader.Read(entries);
    ASSERT_TRUE(tasks.AwaitPosted(3));
    // All three were opened on the worker, and none has facts yet: the list
    // shows them by name, none marked unreadable.
    for (const CKMFile* e : entries) EXPECT_FALSE(Read(e)) << e->m_fileName;
    EXPECT_TRUE(reader.Busy());

    tasks.Run(1);
    EXPECT_TRUE(entries[0]->HasOwnSource());
    EXPECT_EQ(1, entries[0]->m_infoRead);
    EXPECT_FALSE(Read(entries[1]));
    tasks.Run(1);
    // Marked unreadable only now, by its own result.
    EXPECT_EQ(L"no media in /m/bad.mp4", entries[1]->m_openError);
    EXPECT_FALSE(entries[1]->HasOwnSource());
    tasks.Run(1);
    EXPECT_TRUE(entries[2]->HasOwnSource());

    EXPECT_EQ((std::vector<std::wstring>{L"/m/a.mp4", L"/m/bad.mp4", L"/m/c.mp4"}), applied);
    using P = std::pair<size_t, size_t>;
    EXPECT_EQ((std::vector<P>{P{0, 3}, P{1, 3}, P{2, 3}, P{3, 3}}), progress);
    EXPECT_FALSE(reader.Busy());
}

TEST_F(FileListFactsReader, AStopLeavesEachEntryReadOrUntouchedAndLateResultsDoNothing)
{
    const auto entries = Add({L"/m/a.mp4", L"/m/b.mp4", L"/m/c.mp4", L"/m/d.mp4"});
    reader.Read(entries);
    ASSERT_TRUE(tasks.AwaitPosted(1));
    tasks.Run(1);
    reader.Cancel();
    // The worker may have posted more before the stop, or post the one it
    // was reading then: whatever comes is run, and changes nothing.
    EXPECT_FALSE(reader.Busy());
    EXPECT_EQ(std::make_pair(size_t{1}, size_t{1}), progress.back());
    // Results the worker had posted before the stop come to nothing.
    tasks.Run(4);
    EXPECT_TRUE(Read(entries[0]));
    for (size_t i = 1; i < entries.size(); ++i) {
        EXPECT_FALSE(Read(entries[i])) << entries[i]->m_fileName;
        EXPECT_EQ(0, entries[i]->m_infoRead);
    }
    EXPECT_EQ(1u, applied.size());
    EXPECT_EQ(4u, files.GetCount());

    // A later add reads what is still unread, counted afresh.
    progress.clear();
    reader.Read({entries[2], entries[3]});
    ASSERT_TRUE(tasks.RunUntil([&] { return !reader.Busy(); }));
    EXPECT_TRUE(Read(entries[2]));
    EXPECT_TRUE(Read(entries[3]));
    EXPECT_FALSE(Read(entries[1]));
    EXPECT_EQ(std::make_pair(size_t{2}, size_t{2}), progress.back());
}

// What the user did meanwhile wins: an entry opened by being picked keeps its
// source, and one taken out of the list is left alone; both still count.
TEST_F(FileListFactsReader, AnEntryOpenedOrRemovedMeanwhileKeepsWhatItHas)
{
    const auto entries = Add({L"/m/a.mp4", L"/m/b.mp4"});
    reader.Read(entries);
    ASSERT_TRUE(tasks.AwaitPosted(2));
    ComPtr<Node> picked = jobfakes::MakeSource(std::make_shared<jobfakes::Log>(), L"picked");
    entries[0]->SetSource(static_cast<IEngineNode*>(picked.Get()));
    files.RemoveFiles(1);
    tasks.Run(2);
    EXPECT_EQ(static_cast<IUnknown*>(static_cast<IEngineNode*>(picked.Get())), entries[0]->GetOwnSource());
    EXPECT_FALSE(Read(entries[1]));
    EXPECT_TRUE(applied.empty());
    EXPECT_FALSE(reader.Busy());
}

// Entries already read, or known unreadable, are not read again.
TEST_F(FileListFactsReader, OnlyEntriesNeverReadAreQueued)
{
    const auto entries = Add({L"/m/a.mp4", L"/m/b.mp4", L"/m/c.mp4"});
    entries[1]->m_openError = L"known";
    reader.Read(entries);
    ASSERT_TRUE(tasks.AwaitPosted(2));
    tasks.Run(2);
    EXPECT_EQ((std::vector<std::wstring>{L"/m/a.mp4", L"/m/c.mp4"}), applied);
    reader.Read(entries);
    EXPECT_FALSE(reader.Busy());
}

// The reader goes (the page closes) with results on their way: they do nothing.
TEST(FileListFactsReaderLife, ResultsPostedBeforeTheReaderWentDoNothing)
{
    CInputFiles files;
    TaskQueue tasks;
    CKMFile* entry = files.AddFile(L"/m/a.mp4");
    {
        CSourceFactsReader reader(tasks.Poster(), FakeOpen);
        reader.Read({entry});
        ASSERT_TRUE(tasks.AwaitPosted(1));
    }
    tasks.Run(1);
    EXPECT_FALSE(entry->HasOwnSource());
}

// The engine's reading on the worker finds what the entry's own open finds:
// the same facts for a clip, the same reason for a file no reader takes.
TEST(FileListFactsReaderEngine, ReadsAsTheEntrysOwnOpenDoes)
{
    const fs::path dir = fs::path(std::getenv("KM_TEST_DIR")) / "facts-reader";
    fs::create_directories(dir);
    const fs::path clip = fixtures::WriteClip(dir / "clip.mp4");
    ASSERT_FALSE(clip.empty());
    const fs::path garbage = dir / "garbage.mp4";
    {
        std::ofstream out(garbage, std::ios::binary);
        for (int i = 0; i < 4096; ++i) out.put(static_cast<char>((i * 7919) & 0xFF));
    }
    for (const fs::path& file : {clip, garbage}) {
        SCOPED_TRACE(file.string());
        const std::wstring path = WideFromPath(file);
        CInputFiles own, read;
        CKMFile* opened = own.AddFile(path);
        opened->OpenMediaSource(path);
        CKMFile* entry = read.AddFile(path);
        const CSourceFactsReader::Facts facts = CSourceFactsReader::OpenWithEngine(path, 0);
        if (facts.source)
            entry->SetSource(facts.source.Get());
        else
            entry->m_openError = facts.error;
        EXPECT_EQ(opened->m_openError, entry->m_openError);
        EXPECT_EQ(opened->m_infoRead, entry->m_infoRead);
        EXPECT_EQ(opened->m_width, entry->m_width);
        EXPECT_EQ(opened->m_height, entry->m_height);
        EXPECT_EQ(opened->m_duration, entry->m_duration);
        EXPECT_EQ(opened->m_hasAudio, entry->m_hasAudio);
    }
}

}  // namespace
