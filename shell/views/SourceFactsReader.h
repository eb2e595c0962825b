#pragma once
// Reads the facts of newly listed sources off the window's thread, one file
// after another on a worker, and applies each result on the window's thread
// as it comes: the list's rows go in at once and fill while the window keeps
// answering. The worker sees paths and engine objects only, never an entry;
// entries are touched on the window's thread alone. An entry keeps the facts,
// not the source: the worker lets the source go once it was read, so a long
// list costs its rows, not their open files.
#include "model/source/KMFile.h"
#include "model/source/SourceFacts.h"
#include "platform/Unknown.h"
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CSourceFactsReader {
public:
    // What reading a file found: its facts, or why it cannot be read.
    struct Facts {
        bool read = false;
        CSourceFacts facts;
        std::wstring error;
    };
    // Opens path (of the entry's source type) on the worker.
    using Open = std::function<Facts(const std::wstring& path, int32_t sourceType)>;
    // Runs a task on the window's thread (the window program: CallAfter).
    using Post = std::function<void(std::function<void()>)>;
    // An entry's facts were applied (window's thread).
    using Applied = std::function<void(CKMFile* entry)>;
    // After each entry and once more when the reading ends, finished or cancelled.
    using Progress = std::function<void(size_t done, size_t total)>;

    // The engine's media source, opened as the list opens an entry's, its
    // facts read and the source let go.
    static Facts OpenWithEngine(const std::wstring& path, int32_t sourceType);

    explicit CSourceFactsReader(Post post, Open open = OpenWithEngine);
    // Cancels: no task is posted or runs after this. A read under way is not
    // waited for (a slow file may take many seconds): the worker finishes it
    // on its own and is joined when the program ends.
    ~CSourceFactsReader();
    CSourceFactsReader(const CSourceFactsReader&) = delete;
    CSourceFactsReader& operator=(const CSourceFactsReader&) = delete;

    void SetHandlers(Applied applied, Progress progress);
    // Queues the entries never read (each held until its facts are applied
    // or the reading is cancelled), in order, after those already queued.
    void Read(const std::vector<CKMFile*>& entries);
    // Stops after the file being read: entries not read yet stay as they are
    // (listed, no facts, not marked unreadable) and are opened when the
    // program needs them, as a loaded project's entries are.
    void Cancel();
    bool Busy() const { return m_done < m_entries.size(); }
    size_t Done() const { return m_done; }
    size_t Total() const { return m_entries.size(); }

private:
    struct Request {
        size_t index;  // into m_entries
        std::wstring path;
        int32_t sourceType;
    };
    // Shared by the worker and the tasks it posts; a task of an older
    // generation (before a cancel) or of a gone reader does nothing. The
    // worker keeps it, never the reader, so it may outlive the reader.
    struct Shared {
        Post post;
        Open open;
        std::mutex mutex;  // posts are made under it, so none follows quit
        std::condition_variable wake;
        std::deque<Request> queue;
        unsigned generation = 0;
        bool quit = false;
        bool reading = false;  // the worker is in open
        bool alive = true;  // window's thread only
        // Window's thread: applies a result while the reader lives.
        std::function<void(size_t index, Facts facts)> apply;
    };

    static void Work(const std::shared_ptr<Shared>& shared);
    // Window's thread: applies one file's facts to its entry.
    void Apply(size_t index, Facts facts);
    void Finish();

    Applied m_applied;
    Progress m_progress;
    std::shared_ptr<Shared> m_shared = std::make_shared<Shared>();
    std::vector<CKMFilePtr> m_entries;  // held until applied; null after
    size_t m_done = 0;
    std::thread m_worker;
};
