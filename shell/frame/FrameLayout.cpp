/*
 * Picks the source pages' sizes, keeping remembered values unless they are missing or do not fit.
 */
#include "shell/frame/FrameLayout.h"

int SourceLeftColumnWidth(int stored, int clientWidth)
{
    // Example: clientWidth 800 and stored 760 (not below 750) give 320.
    if (stored < 0 || stored >= clientWidth - 50)
        return static_cast<int>(clientWidth * 0.4);
    return stored;
}

SourceRowHeights SourceRows(int storedPreview, int storedProperties, int clientHeight)
{
    if (storedPreview < 0 || storedProperties < 0) {
        const int top = static_cast<int>(clientHeight * 0.33);
        return {top, clientHeight - top};
    }
    return {storedPreview, storedProperties};
}
