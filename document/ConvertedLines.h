#pragma once
// When the log says "File converted.": once for each source the engine counts
// as converted, when the count rises. A source split into parts writes one
// output a part, but is converted once, when its last part is done; the
// outputs of a source that failed or was cut off by a stop say nothing.

class CConvertedLines {
public:
    // A run starts: nothing said yet.
    void Reset() { m_said = 0; }
    // The engine's count of sources converted so far: how many lines are due
    // now. A count that falls and rises again says nothing twice.
    int DueAt(int convertedSoFar);

private:
    int m_said = 0;
};
