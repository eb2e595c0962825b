#pragma once
// FFmpeg's own log goes through the program, never to the terminal: what
// FFmpeg's readers and decoders warn of while a file converts becomes a line
// of that file's log, in words; everything else (the encoders' notes and
// statistics, the notes of a probe the program words itself) is dropped.
//
// A file's lines are gathered by a capture that the threads converting the
// file join for their lifetime (CFfmpegLogCapture::Scope); FFmpeg's own
// worker threads join none, so what they log is dropped too.
#include <mutex>
#include <string>
#include <vector>

namespace mediaeng::av {

// Installs the route; the engine calls it once at its start.
void RouteFfmpegLog();

class CFfmpegLogCapture {
public:
    // At most this many lines a file: a damaged stream repeats itself.
    static constexpr size_t kMaxLines = 5;

    // While it lives, FFmpeg's warnings and errors logged on this thread go
    // to the capture.
    class Scope {
    public:
        explicit Scope(CFfmpegLogCapture& capture);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        CFfmpegLogCapture* m_previous;
    };

    // One FFmpeg message: its source's kind (an AVClassCategory) and text;
    // kept when a reader or decoder of the file says it.
    void Add(int category, const char* text);
    // The lines so far, in words, and forgets them.
    std::vector<std::wstring> Take();

private:
    std::mutex m_mutex;
    std::vector<std::wstring> m_lines;
};

}  // namespace mediaeng::av
