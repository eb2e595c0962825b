#pragma once
// A codec as users know it ("H.264", "AAC"), from FFmpeg's id ("h264").
#include <string>

namespace mediaeng::probe {

// Our own names for the common codecs; any other takes FFmpeg's long name
// without its remarks ("Opus (Opus Interactive Audio Codec)" -> "Opus").
// A still picture's JPEG is "JPEG", not "Motion JPEG".
std::wstring CodecDisplayName(const std::string& codecId, bool still = false);

}  // namespace mediaeng::probe
