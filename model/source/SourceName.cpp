/*
 * Shows an engine file name the way disc titles are shown.
 */
#include "model/source/SourceName.h"
#include "platform/DiscTitleName.h"

std::wstring ShownSourceName(const std::wstring& engineFileName)
{
    return ShownDiscTitleName(engineFileName);
}
