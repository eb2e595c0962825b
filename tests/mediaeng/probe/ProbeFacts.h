#pragma once
// Reads one fact of a probed source by its name, as the program's panes do.
#include "engine/EngineNode.h"
#include "engine/LockSchema.h"
#include "platform/Variant.h"
#include <string>

namespace probetest {

// The named item's value; an empty variant when the source has no such item.
inline CVariant Fact(IEngineNode* source, const wchar_t* name)
{
    CVariant v;
    CSchemaLock lock;
    ComPtr<IUnknown> item;
    auto c = ComPtr<IEngineNode>(source).As<IPropertyContainer>();
    if (c && SUCCEEDED(c->GetItemByName(name, item.ReleaseAndGetAddressOf())))
        if (auto value = item.As<IEngineValue>()) value->GetValue(&v);
    return v;
}

// A source as the probe left it: its result and error text.
struct Opened {
    ComPtr<IEngineNode> source;
    HRESULT hr = E_FAIL;
    std::wstring error;
};

}  // namespace probetest
