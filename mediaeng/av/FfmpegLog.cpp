#include "mediaeng/av/FfmpegLog.h"
#include "platform/TextConv.h"
#include <algorithm>
#include <cstdio>
#include <utility>
#include <set>
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/log.h>
}

namespace mediaeng::av {

namespace {
thread_local CFfmpegLogCapture* t_capture = nullptr;

// The captures alive now: a decoder's tie is followed only to one of them.
std::mutex g_liveMutex;
std::set<const void*> g_live;

// Who speaks, as the user knows the step; null for what does not concern
// the file itself (the encoders' and writers' notes on our own settings).
const char* StepOf(int category)
{
    switch (category) {
    case AV_CLASS_CATEGORY_DECODER:
        return "Decoding the file";
    case AV_CLASS_CATEGORY_DEMUXER:
    case AV_CLASS_CATEGORY_INPUT:
        return "Reading the file";
    default:
        return nullptr;
    }
}

// Notes a reader gives on whole files: an MP4's cover picture is a track
// with no clock of its own.
bool IsNote(const std::string& said)
{
    for (const char* note : {"timescale not set"})
        if (said.find(note) != std::string::npos) return true;
    return false;
}

// A length FFmpeg had to work out (from the bitrate, without a start time)
// is a guess; anything else a reader or decoder warns of is damage.
FfmpegSaid Meaning(const std::string& said)
{
    for (const char* guess : {"Estimating duration", "estimate_timings", "this may be inaccurate"})
        if (said.find(guess) != std::string::npos) return FfmpegSaid::GuessedLength;
    return FfmpegSaid::DamagedPart;
}

int CategoryOf(void* context)
{
    if (!context) return AV_CLASS_CATEGORY_NA;
    const AVClass* cls = *static_cast<const AVClass**>(context);
    if (!cls) return AV_CLASS_CATEGORY_NA;
    return cls->get_category ? cls->get_category(context) : cls->category;
}

void OnFfmpegLog(void* context, int level, const char* format, va_list args)
{
    // Only a file being converted has a line to give FFmpeg's warnings.
    if (level > AV_LOG_WARNING) return;
    const int category = CategoryOf(context);
    char text[512];
    if (CFfmpegLogCapture* capture = t_capture) {
        std::vsnprintf(text, sizeof text, format, args);
        capture->Add(category, text);
        return;
    }
    // A decoding thread of FFmpeg's own: its context is a copy of the tied one.
    if (category != AV_CLASS_CATEGORY_DECODER) return;
    void* tie = static_cast<AVCodecContext*>(context)->opaque;
    std::lock_guard<std::mutex> lk(g_liveMutex);
    if (!tie || !g_live.count(tie)) return;
    std::vsnprintf(text, sizeof text, format, args);
    static_cast<CFfmpegLogCapture*>(tie)->Add(category, text);
}
}  // namespace

void RouteFfmpegLog()
{
    av_log_set_level(AV_LOG_WARNING);
    av_log_set_callback(OnFfmpegLog);
}

void TieDecoderToCapture(AVCodecContext* decoder)
{
    if (decoder) decoder->opaque = t_capture;
}

CFfmpegLogCapture::CFfmpegLogCapture()
{
    std::lock_guard<std::mutex> lk(g_liveMutex);
    g_live.insert(this);
}

CFfmpegLogCapture::~CFfmpegLogCapture()
{
    std::lock_guard<std::mutex> lk(g_liveMutex);
    g_live.erase(this);
}

CFfmpegLogCapture::Scope::Scope(CFfmpegLogCapture& capture) : m_previous(t_capture)
{
    t_capture = &capture;
}

CFfmpegLogCapture::Scope::~Scope()
{
    t_capture = m_previous;
}

void CFfmpegLogCapture::Add(int category, const char* text)
{
    const char* step = StepOf(category);
    if (!step) return;
    std::string said(text ? text : "");
    while (!said.empty() && (said.back() == '\n' || said.back() == '\r' || said.back() == ' ' || said.back() == '.'))
        said.pop_back();
    if (said.empty() || IsNote(said)) return;
    const FfmpegSaid meaning = Meaning(said);
    std::wstring line = Utf8ToWide(std::string(step) + ": " + said + ".");
    std::lock_guard<std::mutex> lk(m_mutex);
    if (std::find(m_said.begin(), m_said.end(), meaning) == m_said.end()) m_said.push_back(meaning);
    if (m_details.size() >= kMaxLines || std::find(m_details.begin(), m_details.end(), line) != m_details.end()) return;
    m_details.push_back(std::move(line));
}

std::vector<FfmpegSaid> CFfmpegLogCapture::TakeSaid()
{
    std::lock_guard<std::mutex> lk(m_mutex);
    return std::exchange(m_said, {});
}

std::vector<std::wstring> CFfmpegLogCapture::TakeDetails()
{
    std::lock_guard<std::mutex> lk(m_mutex);
    return std::exchange(m_details, {});
}

}  // namespace mediaeng::av
