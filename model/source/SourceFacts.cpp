/*
 * Reads an opened media source into a CSourceFacts value: whether it has video, audio and a frame
 * size, plus its duration, frame size, aspect ratio and listed title count. Any property that is
 * absent (VT_EMPTY) or has no number that fits leaves its field at the struct's default. Duration
 * in seconds is turned into 100-ns units. A given aspect ratio replaces the width with height
 * times ratio.
 */
#include "model/source/SourceFacts.h"
#include "engine/EngineNode.h"
#include "engine/MediaSourceKeys.h"
#include "model/source/MediaKind.h"
#include "model/source/PropertyAccess.h"
#include <cmath>
#include <limits>

namespace {
constexpr double kUnitsPerSecond = 10'000'000.0;

// Truncates toward zero; false when the value does not fit (or is no number).
template <class T>
bool TruncateTo(double value, T& out)
{
    if (!std::isfinite(value)) return false;
    // The upper test is >= because max() of int64_t converts to exactly 2^63, one past the range,
    // so a value equal to it must be refused before the cast.
    double t = std::trunc(value);
    if (t < static_cast<double>(std::numeric_limits<T>::min())
        || t >= static_cast<double>(std::numeric_limits<T>::max()))
        return false;
    out = static_cast<T>(t);
    return true;
}

int32_t ListedTitleCount(IUnknown* source)
{
    ComPtr<IEngineCollection> subFiles = GetSubFiles(source);
    int32_t count = 0;
    // A missing collection, a failed count or a negative count all read as zero titles.
    if (!subFiles || FAILED(subFiles->GetCount(&count)) || count < 0) return 0;
    return count;
}
}  // namespace

CSourceFacts ReadSourceFacts(IUnknown* source)
{
    CSourceFacts facts;
    facts.hasVideo = HasVideo(source) ? 1 : 0;
    facts.hasAudio = HasAudio(source) ? 1 : 0;
    facts.hasFrameSize = HasFrameSize(source) ? 1 : 0;

    CVariant duration;
    GetSourcePropertyValue(source, sourcekey::DurationByS, &duration);
    if (duration.vt != VT_EMPTY) {
        int64_t units = 0;
        // Example: 90.5 s gives 905,000,000 units. A negative or overflowing product leaves
        // duration at -1.
        if (TruncateTo(duration.AsDouble() * kUnitsPerSecond, units) && units >= 0) facts.duration = units;
    }
    CVariant width, height;
    GetSourcePropertyValue(source, sourcekey::Width, &width);
    GetSourcePropertyValue(source, sourcekey::Height, &height);
    facts.width = width.vt != VT_EMPTY ? width.AsInt() : 0;
    facts.height = height.vt != VT_EMPTY ? height.AsInt() : 0;

    CVariant aspect;
    GetSourcePropertyValue(source, sourcekey::AspectRatio, &aspect);
    if (aspect.vt != VT_EMPTY) {
        double ratio = aspect.AsDouble();
        int32_t displayWidth = 0;
        // Example: height 576 with ratio 1.7777 gives 1023.95, truncated to 1023. With no height,
        // height is 0, so the width becomes 0 while aspectGiven is still set.
        if (TruncateTo(facts.height * ratio, displayWidth) && displayWidth >= 0) {
            facts.width = displayWidth;
            facts.aspectRatio = ratio;
            facts.aspectGiven = true;
        }
    }
    facts.subFiles = ListedTitleCount(source);
    return facts;
}
