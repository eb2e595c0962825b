#pragma once
// Turns of files converting side by side, in the batch's order: what must be
// done as one file after another would do it (taking the output's names,
// adding a picture to a sheet) is done in the file's turn, which comes once
// every file before it has passed its own. A file passes its turn whether it
// took it or not (it failed first), so none waits for a turn never passed.
//
// Threads: any file's thread; the lock is held only to read or change the
// turns, never while a turn is in use.
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <vector>

namespace mediaeng::job {

class CFileTurns {
public:
    explicit CFileTurns(size_t files) : m_passed(files, false) {}

    // Waits until every file before `file` has passed its turn.
    void Wait(size_t file)
    {
        std::unique_lock<std::mutex> lk(m_mutex);
        m_changed.wait(lk, [&] { return m_next >= file; });
    }
    void Pass(size_t file)
    {
        {
            std::lock_guard<std::mutex> lk(m_mutex);
            if (file < m_passed.size()) m_passed[file] = true;
            while (m_next < m_passed.size() && m_passed[m_next]) ++m_next;
        }
        m_changed.notify_all();
    }

    // One file's turn: taken when asked, passed at the latest when it goes.
    class CTurn {
    public:
        CTurn(CFileTurns& turns, size_t file) : m_turns(turns), m_file(file) {}
        ~CTurn() { Pass(); }
        CTurn(const CTurn&) = delete;
        CTurn& operator=(const CTurn&) = delete;
        void Take() { m_turns.Wait(m_file); }
        void Pass()
        {
            if (m_passed) return;
            m_passed = true;
            m_turns.Pass(m_file);
        }

    private:
        CFileTurns& m_turns;
        size_t m_file;
        bool m_passed = false;
    };

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<bool> m_passed;
    size_t m_next = 0;  // the first file that has not passed
};

}  // namespace mediaeng::job
