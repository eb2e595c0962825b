#pragma once
// FFmpeg's own log goes through the program, never to the terminal: what
// FFmpeg's readers and decoders warn of while a file converts is told once
// per file in the program's words (a damaged part, a guessed length), and
// FFmpeg's own text is kept for a details view; everything else (the
// encoders' notes and statistics, the notes of a probe the program words
// itself) is dropped.
//
// A file's lines are gathered by a capture that the threads converting the
// file join for their lifetime (CFfmpegLogCapture::Scope). A decoder tied to
// the capture (TieDecoderToCapture) is heard from FFmpeg's own decoding
// threads too.
#include <mutex>
#include <string>
#include <vector>

struct AVCodecContext;

namespace mediaeng::av {

// Installs the route; the engine calls it once at its start.
void RouteFfmpegLog();

// Before the decoder opens: what it says from any thread goes to the capture
// the calling thread has joined, while that capture lives.
void TieDecoderToCapture(AVCodecContext* decoder);

// What FFmpeg's warnings about a file come to, for the user.
enum class FfmpegSaid {
    DamagedPart,   // a reader or decoder met data it could not take
    GuessedLength, // the file states no length: it was worked out, maybe wrongly
};

class CFfmpegLogCapture {
public:
    // At most this many of FFmpeg's lines a file: a damaged stream repeats itself.
    static constexpr size_t kMaxLines = 5;

    CFfmpegLogCapture();
    ~CFfmpegLogCapture();
    CFfmpegLogCapture(const CFfmpegLogCapture&) = delete;
    CFfmpegLogCapture& operator=(const CFfmpegLogCapture&) = delete;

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
    // What the messages so far came to, each once, in the order first said;
    // forgets it.
    std::vector<FfmpegSaid> TakeSaid();
    // FFmpeg's own lines so far, each once, with the step that said it;
    // forgets them.
    std::vector<std::wstring> TakeDetails();

private:
    std::mutex m_mutex;
    std::vector<FfmpegSaid> m_said;
    std::vector<std::wstring> m_details;
};

}  // namespace mediaeng::av
