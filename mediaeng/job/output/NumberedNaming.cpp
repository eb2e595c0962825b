/*
 * Adds the numeric variable to a pattern that lacks it, so "clip.mkv" becomes "clip_%n.mkv". A dot
 * found only in a folder name, as in "v1.0/clip", is not taken as the extension, which gives
 * "v1.0/clip_%n".
 */
#include "mediaeng/job/output/NumberedNaming.h"

namespace mediaeng::job {

CNamingSettings NumberedNaming(const CNamingSettings& naming)
{
    CNamingSettings n = naming;
    if (n.pattern.find(L"%n") != std::wstring::npos) return n;
    const size_t slash = n.pattern.find_last_of(L"/\\");
    const size_t dot = n.pattern.rfind(L'.');
    if (dot != std::wstring::npos && (slash == std::wstring::npos || dot > slash))
        n.pattern.insert(dot, L"_%n");
    else
        n.pattern += L"_%n";
    return n;
}

}  // namespace mediaeng::job
