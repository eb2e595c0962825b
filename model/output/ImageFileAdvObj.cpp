/*
 * Advanced settings of the image output. Bind registers its config keys under the prefix, the
 * shared split keys first. CreateSchema builds a grid with an extract-mode switch and a split
 * group. UpdateStates sets the rows' flags from the chosen operation, extract mode and split type:
 * 0 on rows the choice uses, 1 on the rest.
 */
#include "model/output/ImageFileAdvObj.h"

#include "model/config/ConfigMng.h"
#include "model/output/OutputIds.h"
#include "model/output/SplitType.h"

CImageFileAdvObj::~CImageFileAdvObj() = default;

HRESULT CImageFileAdvObj::Bind(const std::wstring& prefix, CConfigMng* node)
{
    // If the shared split keys fail to register, the image keys are not registered either.
    HRESULT hr = RegisterSplitKeys(prefix, node);
    if (FAILED(hr)) return hr;
    const KeyEntry keys[] = {
        {L"adv_image_creation_mode", CONFIG_TYPE_INT, &adv_image_creation_mode, 0},
        {L"adv_image_extract_mode", CONFIG_TYPE_INT, &adv_image_extract_mode, 0},
    };
    return RegisterKeys(prefix, node, keys);
}

void CImageFileAdvObj::CreateSchema()
{
    CSchemaProperties* sw = AddGroup(497, ADV_GROUP_OPERATION);
    // The options' values 0 and 1 are the two extract modes that UpdateStates tests.
    CSchemaProperty* mode = AddProperty(500, sw, ADV_PROP_ENABLE_SPLIT, SCHEMA_TYPE_INT, &adv_image_extract_mode, 9);
    CSchemaProperty::AddOptionById(501, mode, 0);
    CSchemaProperty::AddOptionById(502, mode, 1);

    CSchemaProperties* split = AddGroup(366, ADV_GROUP_IMAGE_SPLIT);
    AddProperty(61406, split, ADV_PROP_START_TIME, SCHEMA_TYPE_INT, &adv_split_start_time, 0);
    CSchemaProperty::FillOptions(
        CImageSplitType(), AddProperty(61413, split, ADV_PROP_SPLIT_TYPE, SCHEMA_TYPE_INT, &adv_split_type, 9));
    // Pictures are taken, not parts cut: the rows say so in their own words.
    AddProperty(61418, split, ADV_PROP_SPLIT_TIME, SCHEMA_TYPE_INT, &adv_split_time, 0);
    AddProperty(61419, split, ADV_PROP_SPLIT_COUNT, SCHEMA_TYPE_INT, &adv_split_count_part, 0);
}

void CImageFileAdvObj::UpdateStates()
{
    // With no operation, both groups and the time and count rows get flag 1, while the start time
    // and split type rows keep their flags.
    if (adv_operation == ADV_OPERATION_NONE) {
        SetFlag(ADV_GROUP_IMAGE_SPLIT, 1, true);
        SetFlag(ADV_GROUP_OPERATION, 1, true);
        SetFlag(ADV_PROP_SPLIT_TIME, 1, true);
        SetFlag(ADV_PROP_SPLIT_COUNT, 1, true);
        return;
    }
    if (adv_operation != ADV_OPERATION_EXTRACT) return;  // unknown: the grid stays as it was
    SetFlag(ADV_GROUP_OPERATION, 0, true);
    SetFlag(ADV_GROUP_IMAGE_SPLIT, 0, true);
    // Example: with mode 0 the start time row gets 0 and the type, time and count rows get 1.
    if (adv_image_extract_mode == 0) {
        // One picture at the start position.
        SetFlag(ADV_PROP_START_TIME, 0, true);
        SetFlag(ADV_PROP_SPLIT_TYPE, 1, true);
        SetFlag(ADV_PROP_SPLIT_TIME, 1, true);
        SetFlag(ADV_PROP_SPLIT_COUNT, 1, true);
        return;
    }
    SetFlag(ADV_PROP_SPLIT_TYPE, 0, true);
    // Example: splitting by time gives the time row 0 and the count row 1; by count the reverse;
    // any other split type gives both rows 1.
    SetFlag(ADV_PROP_SPLIT_TIME, adv_split_type == SPLIT_BY_TIME ? 0 : 1, true);
    SetFlag(ADV_PROP_SPLIT_COUNT, adv_split_type == SPLIT_BY_COUNT ? 0 : 1, true);
    // The start time row gets 0 in both extract modes.
    SetFlag(ADV_PROP_START_TIME, 0, true);
}
