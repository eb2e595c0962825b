#pragma once
// A bare engine object to hand where an item is asked for and never read.
#include "platform/Unknown.h"

class CTestItem : public CComObjectBase<IUnknown> {};
