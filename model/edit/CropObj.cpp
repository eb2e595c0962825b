/*
 * Binds the seven crop, flip and rotate fields as integer config parameters under an output's
 * prefix, builds their property pages, and writes them into an engine node. A project file can
 * hold any values, so everything sent to the engine goes through EngineMargins and
 * EngineQuarterTurns, and Turn builds on the latter. MarginsFollowTurn expects rotate and the
 * flips to hold their new values already, with the old turn passed in.
 */
#include "model/edit/CropObj.h"
#include "engine/JobTreeKeys.h"
#include "model/config/ConfigMng.h"
#include "model/edit/EngineWrite.h"
#include <algorithm>

CCropObj::CCropObj() = default;

int CCropObj::Bind(const std::wstring& prefix, CConfigMng* node)
{
    const struct {
        const wchar_t* key;
        int32_t* field;
    } params[] = {
        {L"crop_left", &crop_left}, {L"crop_right", &crop_right}, {L"crop_top", &crop_top},
        {L"crop_bottom", &crop_bottom}, {L"flip_h", &flip_h}, {L"flip_v", &flip_v}, {L"rotate", &rotate},
    };
    // Each field is registered as an integer with default 0, its key passed together with the
    // prefix.
    for (const auto& p : params)
        CConfigMng::AddPrefixedParam(node, p.key, prefix, CONFIG_TYPE_INT, p.field, 0);
    return 0;
}

void CCropObj::CreateSchema()
{
    CSchemaProperties* margins = AddGroup(346, 0);
    // The spin boxes limit a margin to 0..16000, but a loaded file can still hold more or less.
    AddProperty(347, margins, 0, SCHEMA_TYPE_INT, &crop_left, SPF_SPIN, SPB_NONE, 0, 16000);
    AddProperty(348, margins, 0, SCHEMA_TYPE_INT, &crop_right, SPF_SPIN, SPB_NONE, 0, 16000);
    AddProperty(349, margins, 0, SCHEMA_TYPE_INT, &crop_top, SPF_SPIN, SPB_NONE, 0, 16000);
    AddProperty(350, margins, 0, SCHEMA_TYPE_INT, &crop_bottom, SPF_SPIN, SPB_NONE, 0, 16000);
    CSchemaProperties* flips = AddGroup(353, 0);
    AddProperty(354, flips, 0, SCHEMA_TYPE_INT, &flip_h, SPF_SWITCH);
    AddProperty(355, flips, 0, SCHEMA_TYPE_INT, &flip_v, SPF_SWITCH);
    CSchemaProperties* turn = AddGroup(352, 0);
    // Without typing, only the four listed turns can be picked here.
    CSchemaProperty* rot = AddProperty(356, turn, 0, SCHEMA_TYPE_INT, &rotate, SPF_NO_TYPING);
    CSchemaProperty::AddOption(rot, 0, L"None");
    CSchemaProperty::AddOption(rot, 1, L"90 deg");
    CSchemaProperty::AddOption(rot, 2, L"180 deg");
    CSchemaProperty::AddOption(rot, 3, L"270 deg");
}

void CCropObj::ClearMargins()
{
    crop_left = crop_right = crop_top = crop_bottom = 0;
}

void CCropObj::Reset()
{
    ClearMargins();
    flip_h = flip_v = rotate = 0;
}

// A project file may hold anything; the engine gets what it can use.
RECT CCropObj::EngineMargins() const
{
    return RECT{std::max(crop_left, 0), std::max(crop_top, 0), std::max(crop_right, 0), std::max(crop_bottom, 0)};
}

int32_t CCropObj::EngineQuarterTurns() const
{
    // In C++ the sign of % follows the dividend, so 4 is added before the second %: rotate -1
    // gives -1, then 3, so 270 deg; rotate 5 gives 1.
    return ((rotate % 4) + 4) % 4;
}

PictureTurn CCropObj::Turn() const
{
    return PictureTurn{EngineQuarterTurns(), flip_h != 0, flip_v != 0};
}

void CCropObj::MarginsFollowTurn(const PictureTurn& before)
{
    // Turn() gives the target from the fields already changed; if it equals before, the margins
    // come back unchanged.
    const RECT m = MarginsAfterTurn(RECT{crop_left, crop_top, crop_right, crop_bottom}, before, Turn());
    crop_left = int32_t(m.left);
    crop_top = int32_t(m.top);
    crop_right = int32_t(m.right);
    crop_bottom = int32_t(m.bottom);
}

void CCropObj::WriteEngineValues(const CCropObj& crop, IUnknown* node)
{
    const RECT margins = crop.EngineMargins();
    EngineWriteInt(node, jobkey::Crop_Left, margins.left);
    EngineWriteInt(node, jobkey::Crop_Right, margins.right);
    EngineWriteInt(node, jobkey::Crop_Top, margins.top);
    EngineWriteInt(node, jobkey::Crop_Bottom, margins.bottom);
    EngineWriteInt(node, jobkey::Rotate, crop.EngineQuarterTurns());
    // Flips go out as stored and are not reduced to 0 or 1.
    EngineWriteInt(node, jobkey::FlipH, crop.flip_h);
    EngineWriteInt(node, jobkey::FlipV, crop.flip_v);
}
