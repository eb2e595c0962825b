#include "mediaeng/probe/DamageText.h"
#include "mediaeng/av/AvHandles.h"
#include "mediaeng/core/EngineTexts.h"
#include <cerrno>

namespace mediaeng {

bool IsDamageError(int averror)
{
    switch (averror) {
    case AVERROR_INVALIDDATA:
    case AVERROR_PATCHWELCOME:
    case AVERROR_BUG:
    case AVERROR_BUG2:
    case AVERROR(EPERM):  // -1: what many demuxers return when a seek or read finds nothing it can use
    case AVERROR(ENOMEM):  // a chunk or packet length no file can have, taken at its word
    case AVERROR(EINVAL):  // a header value the readers cannot take
    case AVERROR_EOF:      // the data stops before what its headers announce
    case AVERROR(EIO):     // the same, from readers that ask for more than is left
        return true;
    default:
        return false;
    }
}

std::string ReadErrorText(int averror)
{
    if (averror == AVERROR_EOF || averror == AVERROR(EIO)) return EngineTextUtf8(text::kFileCutOff);
    return IsDamageError(averror) ? EngineTextUtf8(text::kFileDamaged) : av::AvErrorText(averror);
}

}  // namespace mediaeng
