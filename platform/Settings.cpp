/*
 * Keeps the settings as a sorted map of sections to key-value maps behind m_mutex. The map is
 * loaded from the file at construction and again on SetPath, and written back whole as text.
 * Setters mark it dirty and wake a writer thread, which the first change starts. WriterLoop waits
 * until no change has come for the settle time and calls WritePending, which formats a copy under
 * m_mutex and writes it under m_fileMutex alone. Flush, the destructor and the signal watcher
 * reach the same WritePending, while SetPath writes under both locks through SaveLocked.
 */
#include "platform/Settings.h"
#include "platform/Archive.h"
#include "platform/TextConv.h"
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <pthread.h>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
std::string Trim(const std::string& s)
{
    size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

// Backslashes and line breaks are escaped so any text survives a round trip.
std::string Escape(const std::string& s)
{
    std::string out;
    for (char c : s) {
        if (c == '\\') out += "\\\\";
        else if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else out += c;
    }
    return out;
}

// A backslash takes the next character: n and r become line breaks and anything else, such as a
// second backslash, stands for itself. A backslash at the very end is kept.
std::string Unescape(const std::string& s)
{
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            char n = s[++i];
            out += n == 'n' ? '\n' : n == 'r' ? '\r' : n;
        } else {
            out += s[i];
        }
    }
    return out;
}
}

// One store per process, built on first use and destroyed at exit, where its destructor stops the
// writer and flushes.
CSettingsStore& CSettingsStore::Instance()
{
    static CSettingsStore store;
    return store;
}

// Empty variables count as unset. Without XDG_CONFIG_HOME or HOME the folder falls back to the
// system temporary folder, or to /tmp when even that is unknown.
fs::path CSettingsStore::DefaultPath()
{
    if (const char* p = std::getenv("KM_SETTINGS_FILE"); p && *p) return p;
    fs::path base;
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x)
        base = x;
    else if (const char* h = std::getenv("HOME"); h && *h)
        base = fs::path(h) / ".config";
    else {
        std::error_code ec;
        base = fs::temp_directory_path(ec);
        if (ec) base = "/tmp";
    }
    return base / "KestrelMedia Soft" / "KestrelMedia.ini";
}

// This runs inside Instance's one-time initialization, so no other thread can reach the store yet
// and loading needs no lock.
CSettingsStore::CSettingsStore() : m_path(DefaultPath())
{
    LoadLocked();
}

// The writer is joined before Flush, so the last write cannot overlap one of the writer's own, and
// Flush then writes whatever changed after its last pass.
CSettingsStore::~CSettingsStore()
{
    {
        std::lock_guard<std::mutex> lk(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    if (m_writer.joinable()) m_writer.join();
    Flush();
}

// m_fileMutex is taken first, in the lock order, so no WritePending is under way while the path
// changes. The map is cleared because LoadLocked only adds keys, and keys of the old file would
// otherwise carry over.
void CSettingsStore::SetPath(const fs::path& path)
{
    std::lock_guard<std::mutex> file(m_fileMutex);
    std::lock_guard<std::mutex> lk(m_mutex);
    if (m_dirty) SaveLocked();
    m_path = path;
    m_sections.clear();
    LoadLocked();
}

bool CSettingsStore::Flush()
{
    return WritePending();
}

void CSettingsStore::SetBeforeWrite(std::function<void()> hook)
{
    std::lock_guard<std::mutex> lk(m_mutex);
    m_beforeWrite = std::move(hook);
}

// The wake makes a waiting WriterLoop work out its due time again with the new value.
void CSettingsStore::SetSettleTime(std::chrono::milliseconds settle)
{
    {
        std::lock_guard<std::mutex> lk(m_mutex);
        m_settle = settle;
    }
    m_changed.notify_all();
}

std::chrono::milliseconds CSettingsStore::SettleTime() const
{
    std::lock_guard<std::mutex> lk(m_mutex);
    return m_settle;
}

unsigned CSettingsStore::WriteCount() const
{
    std::lock_guard<std::mutex> lk(m_mutex);
    return m_writes;
}

// With nothing dirty the loop sleeps until a change; otherwise it sleeps until the last change
// plus the settle time and checks again on every wake. Example: with a settle time of 300 ms and
// changes at 0 and 200 ms, the wait at 300 ms finds the due time moved to 500 ms and waits again,
// so one write follows.
void CSettingsStore::WriterLoop()
{
    std::unique_lock<std::mutex> lk(m_mutex);
    while (!m_stop) {
        if (!m_dirty) {
            m_changed.wait(lk);
            continue;
        }
        const auto due = m_lastChange + m_settle;
        if (std::chrono::steady_clock::now() < due) {
            m_changed.wait_until(lk, due);
            continue;  // a later change moved the time, or the settle time changed
        }
        // m_mutex is let go because WritePending takes m_fileMutex before m_mutex.
        lk.unlock();
        WritePending();
        lk.lock();
    }
}

fs::path CSettingsStore::Path() const
{
    std::lock_guard<std::mutex> lk(m_mutex);
    return m_path;
}

// A missing file leaves the map as it was. Keys and values are trimmed, and a value is unescaped
// after trimming. A key seen twice keeps its last value, and comments are not kept, so the next
// write drops them.
void CSettingsStore::LoadLocked()
{
    std::ifstream in(m_path);
    if (!in) return;
    std::string line;
    std::wstring section;
    while (std::getline(in, line)) {
        std::string t = Trim(line);
        if (t.empty() || t[0] == '#' || t[0] == ';') continue;
        if (t.front() == '[' && t.back() == ']') {
            section = Utf8ToWide(t.substr(1, t.size() - 2));
            continue;
        }
        size_t eq = t.find('=');
        if (eq == std::string::npos) continue;
        m_sections[section][Utf8ToWide(Trim(t.substr(0, eq)))] = Utf8ToWide(Unescape(Trim(t.substr(eq + 1))));
    }
}

namespace {
bool WriteSettingsFile(const fs::path& path, const std::string& text)
{
    std::error_code ec;
    // A failure to create the folder is not reported here; only Commit's result is returned.
    fs::create_directories(path.parent_path(), ec);
    CFileWriteArchive ar(path);
    ar.Write(text.data(), text.size());
    return ar.Commit();
}
}  // namespace

// std::map keeps sections and keys sorted, so the file comes out in that order whatever order the
// keys were set in; only values are escaped.
std::string CSettingsStore::FormatLocked() const
{
    std::ostringstream out;
    for (const auto& [name, keys] : m_sections) {
        out << '[' << WideToUtf8(name) << "]\n";
        for (const auto& [k, v] : keys) out << WideToUtf8(k) << '=' << Escape(WideToUtf8(v)) << '\n';
    }
    return out.str();
}

// Only where the store changes files: its readers wait for this write.
bool CSettingsStore::SaveLocked()
{
    // The caller holds m_fileMutex and m_mutex, as SetPath does. A failed write also counts in
    // m_writes.
    m_lastWriteFailed = !WriteSettingsFile(m_path, FormatLocked());
    m_dirty = false;  // a failed write is not tried again until the next change
    ++m_writes;
    return !m_lastWriteFailed;
}

bool CSettingsStore::WritePending()
{
    std::lock_guard<std::mutex> file(m_fileMutex);
    fs::path path;
    std::string text;
    std::function<void()> beforeWrite;
    {
        std::lock_guard<std::mutex> lk(m_mutex);
        if (!m_dirty) return !m_lastWriteFailed;
        path = m_path;
        text = FormatLocked();
        beforeWrite = m_beforeWrite;
        // Clearing this with the copy means a change made during the write marks the store again
        // and goes out with the next pass.
        m_dirty = false;  // a failed write is not tried again until the next change
    }
    // The hook runs with only m_fileMutex held, so a test that stalls it blocks other writes but
    // not readers or setters.
    if (beforeWrite) beforeWrite();
    const bool written = WriteSettingsFile(path, text);
    std::lock_guard<std::mutex> lk(m_mutex);
    m_lastWriteFailed = !written;
    ++m_writes;
    return written;
}

// The value is taken only when the whole text is a base-10 number. "42" gives 42, while "42x" or a
// number beyond long's range gives def.
int CSettingsStore::GetInt(const std::wstring& section, const std::wstring& key, int def)
{
    std::wstring text = GetString(section, key, L"");
    if (text.empty()) return def;
    try {
        size_t used = 0;
        long v = std::stol(text, &used, 10);
        return used == text.size() ? static_cast<int>(v) : def;
    } catch (...) {
        return def;
    }
}

std::wstring CSettingsStore::GetString(const std::wstring& section, const std::wstring& key, const std::wstring& def)
{
    std::lock_guard<std::mutex> lk(m_mutex);
    auto s = m_sections.find(section);
    if (s == m_sections.end()) return def;
    auto k = s->second.find(key);
    return k == s->second.end() ? def : k->second;
}

bool CSettingsStore::SetInt(const std::wstring& section, const std::wstring& key, int value)
{
    return SetString(section, key, std::to_wstring(value));
}

bool CSettingsStore::SetString(const std::wstring& section, const std::wstring& key, const std::wstring& value)
{
    {
        std::lock_guard<std::mutex> lk(m_mutex);
        auto& keys = m_sections[section];
        // An equal value leaves the store clean, and the result then reports the last write.
        if (auto it = keys.find(key); it != keys.end() && it->second == value) return !m_lastWriteFailed;
        keys[key] = value;
        MarkChangedLocked();
    }
    // The notify follows the unlock so the woken writer does not block straight away on m_mutex.
    m_changed.notify_all();
    return true;
}

// Under the lock: the writer thread writes once the changes settle.
void CSettingsStore::MarkChangedLocked()
{
    m_dirty = true;
    m_lastChange = std::chrono::steady_clock::now();
    // No writer starts once m_stop is set, so a change during destruction starts no thread that
    // nothing would join.
    if (!m_writer.joinable() && !m_stop)
        m_writer = std::thread([this] {
            pthread_setname_np(pthread_self(), "km-settings");
            WriterLoop();
        });
}

void CSettingsStore::Remove(const std::wstring& section, const std::wstring& key)
{
    {
        std::lock_guard<std::mutex> lk(m_mutex);
        auto s = m_sections.find(section);
        // Nothing is marked when the section or key is absent, so a repeated Remove writes
        // nothing.
        if (s == m_sections.end() || s->second.erase(key) == 0) return;
        if (s->second.empty()) m_sections.erase(s);
        MarkChangedLocked();
    }
    m_changed.notify_all();
}

// ---- signals ----------------------------------------------------------------

namespace {
// The read end is for the watcher thread and the write end for the handler; both stay -1 until
// pipe2 succeeds.
int g_signalPipe[2] = {-1, -1};

extern "C" void OnEndSignal(int sig)
{
    const unsigned char b = static_cast<unsigned char>(sig);
    // Only a write is safe here; the watcher thread does the rest.
    [[maybe_unused]] ssize_t n = write(g_signalPipe[1], &b, 1);
}
}  // namespace

void CSettingsStore::FlushOnSignals()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // Without the pipe no handler is installed, and the signals keep their default action.
        if (pipe2(g_signalPipe, O_CLOEXEC) != 0) return;
        // The watcher lives as long as the process; it is detached because
        // nothing ends it but a signal.
        std::thread([] {
            pthread_setname_np(pthread_self(), "km-signals");
            unsigned char sig = 0;
            // This retries because a read interrupted by a signal returns -1.
            while (read(g_signalPipe[0], &sig, 1) != 1) {}
            CSettingsStore::Instance().Flush();
            // The default action comes back before the re-raise, so the signal now ends the
            // process.
            std::signal(sig, SIG_DFL);
            kill(getpid(), sig);
        }).detach();
        struct sigaction sa {};
        sa.sa_handler = OnEndSignal;
        sigemptyset(&sa.sa_mask);
        sigaction(SIGTERM, &sa, nullptr);
        sigaction(SIGINT, &sa, nullptr);
    });
}
