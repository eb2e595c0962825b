/*
 * Sets up the engine once per process, whatever threads call it: FFmpeg log routing first, then
 * class registration.
 */
#include "engine/EngineInit.h"
#include "mediaeng/av/FfmpegLog.h"
#include "mediaeng/classes/EngineClasses.h"
#include <mutex>

void EngineInitialize()
{
    static std::once_flag once;
    std::call_once(once, [] {
        mediaeng::av::RouteFfmpegLog();
        mediaeng::RegisterEngineClasses();
    });
}
