/*
 * Turns each rise in the converted count into due lines; a falling count gives none.
 */
#include "document/ConvertedLines.h"
#include <algorithm>

int CConvertedLines::DueAt(int convertedSoFar)
{
    const int due = std::max(0, convertedSoFar - m_said);
    m_said = std::max(m_said, convertedSoFar);
    return due;
}
