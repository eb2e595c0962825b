#pragma once
// A media source for a run that names an entry's file and carries the facts
// its list already read, without opening the file: the run opens the file
// when it comes to it, so starting a run costs nothing per listed file.
#include "platform/Unknown.h"

class CKMFile;

// For an entry whose facts were read and whose source was let go; null when
// the engine makes no media source.
ComPtr<IUnknown> DescribeSource(const CKMFile& entry);
// Whether the described entry is a still picture (its facts say so).
bool IsDescribedStill(const CKMFile& entry);
