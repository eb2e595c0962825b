#pragma once
// The still picture of picture entries, read on a thread of its own: a large
// photo takes seconds to decode, and the window keeps answering meanwhile.
// A picture read is kept (the last few, within a memory budget) until its
// file changes on disk; a read that failed keeps its reason until Retry.
//
// Threads: Get, Retry and the cache belong to the user-interface thread. The
// reader thread ("km-picture") takes the newest request, reads it with the
// entry's media source and posts the outcome through the poster; the
// user-interface thread never waits for a read. Only the newest request is
// read: one asked for while another runs replaces any waiting one.
#include "engine/FrameRecord.h"
#include "model/source/KMFile.h"
#include "platform/UiPoster.h"
#include "platform/Unknown.h"
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class CPictureReader {
public:
    enum class State { Reading, Ready, Failed };

    // onRead runs on the user-interface thread after each read's outcome is in.
    CPictureReader(IUiPoster& poster, std::function<void()> onRead);
    ~CPictureReader();  // waits for a read that runs
    CPictureReader(const CPictureReader&) = delete;
    CPictureReader& operator=(const CPictureReader&) = delete;

    // The picture of entry: Ready with *r pointing at it (valid until the
    // next Get or Retry), else *r null; Reading starts a read when none runs
    // or waits for the entry; Failed when its last read failed.
    State Get(CKMFile* entry, FRAME_RECORD** r);
    // The reason the entry's last read failed, in words.
    std::wstring Error(CKMFile* entry) const;
    // The entry's failed read is forgotten: the next Get reads it again.
    void Retry(CKMFile* entry);
    // Runs on the reader thread before each read, so a test can hold a read
    // until the user-interface thread has done something (null: none).
    void SetBeforeRead(std::function<void()> hook);
    // Most bytes of pictures kept; the newest stays even when larger.
    static constexpr size_t kKeptBytes = size_t{256} << 20;

private:
    struct EntryRef {
        void operator()(CKMFile* e) const { e->ReleaseEntry(); }
    };
    using EntryPtr = std::unique_ptr<CKMFile, EntryRef>;
    // The file as it is on disk: a change of either reads the picture again.
    struct Stamp {
        int64_t size = -1;
        int64_t written = 0;
        bool operator==(const Stamp&) const = default;
    };
    struct Picture {
        EntryPtr entry;
        Stamp stamp;
        FRAME_RECORD record;  // blocks std::malloc'ed by the engine's read
        std::wstring error;   // not empty: the read failed
        ~Picture();
    };
    struct Request {
        EntryPtr entry;
        ComPtr<IUnknown> source;
        int64_t position = 0;
        Stamp stamp;
    };

    static Stamp StampOf(const CKMFile& entry);
    Picture* Find(CKMFile* entry, const Stamp& stamp);
    void Ask(CKMFile* entry, const Stamp& stamp);
    void Keep(std::shared_ptr<Picture> picture);
    void WorkerLoop();
    static std::shared_ptr<Picture> Read(const Request& request);

    IUiPoster& m_poster;
    std::function<void()> m_onRead;
    std::shared_ptr<int> m_life = std::make_shared<int>(0);  // posted outcomes check it
    std::list<std::shared_ptr<Picture>> m_kept;               // newest first
    CKMFile* m_asked = nullptr;  // the entry a read runs or waits for
    Stamp m_askedStamp;

    std::mutex m_mutex;  // guards what follows
    std::condition_variable m_cv;
    std::unique_ptr<Request> m_waiting;
    std::function<void()> m_beforeRead;
    bool m_stop = false;
    std::thread m_worker;
};
