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
#include <thread>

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

// Reads by name: "bad*" cannot be read, any other is a 320x240 clip of 2 s.
CSourceFactsReader::Facts FakeOpen(const std::wstring& path, int32_t)
{
    CSourceFactsReader::Facts facts;
    if (fs::path(path).filename().wstring().rfind(L"bad", 0) == 0) {
        facts.error = L"no media in " + path;
    } else {
        facts.read = true;
        facts.facts.width = 320;
        facts.facts.height = 240;
        facts.facts.hasVideo = 1;
        facts.facts.duration = 20'000'000;
    }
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
    static bool Read(const CKMFile* e) { return e->m_infoRead || !e->m_openError.empty(); }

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
    // The entry keeps the facts it shows, not an open source.
    EXPECT_EQ(1, entries[0]->m_infoRead);
    EXPECT_FALSE(entries[0]->HasOwnSource());
    EXPECT_EQ(320, entries[0]->m_width);
    EXPECT_EQ(20'000'000, entries[0]->m_duration);
    EXPECT_FALSE(Read(entries[1]));
    tasks.Run(1);
    // Marked unreadable only now, by its own result.
    EXPECT_EQ(L"no media in /m/bad.mp4", entries[1]->m_openError);
    EXPECT_FALSE(entries[1]->HasOwnSource());
    tasks.Run(1);
    EXPECT_TRUE(Read(entries[2]));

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
    EXPECT_EQ(0, entry->m_infoRead);
}

// The page closes while a slow file is being read: the reader goes at once,
// the read finishes on its own later and its result goes nowhere.
TEST(FileListFactsReaderLife, GoingDoesNotWaitForTheFileBeingRead)
{
    CInputFiles files;
    TaskQueue tasks;
    CKMFile* entry = files.AddFile(L"/m/slow.mp4");
    // Shared with the worker, which may still be in its read after the test.
    struct Gate {
        std::mutex mutex;
        std::condition_variable changed;
        bool reading = false, released = false, gone = false;
    };
    const auto gate = std::make_shared<Gate>();
    auto slowOpen = [gate](const std::wstring& path, int32_t type) {
        std::unique_lock<std::mutex> lock(gate->mutex);
        gate->reading = true;
        gate->changed.notify_all();
        gate->changed.wait(lock, [&] { return gate->released; });
        return FakeOpen(path, type);
    };
    auto reader = std::make_unique<CSourceFactsReader>(tasks.Poster(), slowOpen);
    reader->Read({entry});
    {
        std::unique_lock<std::mutex> lock(gate->mutex);
        ASSERT_TRUE(gate->changed.wait_for(lock, std::chrono::minutes(2), [&] { return gate->reading; }));
    }
    // The read is let go only once the reader is gone: a reader that waited
    // for it would never be.
    std::thread closer([&] {
        reader.reset();
        std::lock_guard<std::mutex> lock(gate->mutex);
        gate->gone = true;
        gate->changed.notify_all();
    });
    bool wentFirst = false;
    {
        std::unique_lock<std::mutex> lock(gate->mutex);
        wentFirst = gate->changed.wait_for(lock, std::chrono::minutes(2), [&] { return gate->gone; });
        gate->released = true;
        gate->changed.notify_all();
    }
    closer.join();
    EXPECT_TRUE(wentFirst);
    // Its result, whenever it comes, is never posted.
    tasks.Run(1);
    EXPECT_EQ(0u, tasks.Run());
    EXPECT_EQ(0, entry->m_infoRead);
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
        if (facts.read)
            entry->ApplyFacts(facts.facts);
        else
            entry->m_openError = facts.error;
        EXPECT_FALSE(entry->HasOwnSource());
        EXPECT_EQ(opened->m_openError, entry->m_openError);
        EXPECT_EQ(opened->m_infoRead, entry->m_infoRead);
        EXPECT_EQ(opened->m_width, entry->m_width);
        EXPECT_EQ(opened->m_height, entry->m_height);
        EXPECT_EQ(opened->m_duration, entry->m_duration);
        EXPECT_EQ(opened->m_hasAudio, entry->m_hasAudio);
        EXPECT_EQ(opened->m_hasVideo, entry->m_hasVideo);
        EXPECT_EQ(opened->m_subFiles, entry->m_subFiles);
    }
}

}  // namespace
