#pragma once
// Records what a watermark editor tells its owner, in order.
#include "controls/editors/WatermarkPropertiesCallback.h"
#include <vector>

struct RecordingCallback : IWatermarkPropertiesCallback {
    void OnWatermarkSelected(CWatermarkObj* w) override { selected.push_back(w); }
    void OnWatermarkChanged(CWatermarkObj* w) override { changed.push_back(w); }
    std::vector<CWatermarkObj*> selected;
    std::vector<CWatermarkObj*> changed;
};
