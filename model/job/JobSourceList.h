#pragma once
// The sources handed to one conversion job, in the order they were added:
// each engine media object with the source entry it came from.
#include "platform/Unknown.h"
#include <unordered_map>
#include <vector>

class CKMFile;

struct CJobSource {
    ComPtr<IUnknown> media;
    CKMFile* entry = nullptr;  // owned by its input list, alive for the transfer
};

using CJobSourceList = std::vector<CJobSource>;

// The entry of a job's source by the source's identity, whichever interface
// it is reached by; built once for a list, so each look-up costs the same
// however long the list is. The list's sources must outlive the index.
class CJobSourceIndex {
public:
    explicit CJobSourceIndex(const CJobSourceList& sources);
    // Null when media is none of the list's sources.
    CKMFile* Find(IUnknown* media) const;

private:
    std::unordered_map<IUnknown*, CKMFile*> m_entries;
};
