/*
 * Loads player texts by resource id, falling back to "#id", and registers the player's message
 * arguments once.
 */
#include "player/PlayerStrings.h"
#include "engine/MsgMng.h"
#include "platform/ResourceLibrary.h"

std::wstring PlayerText(unsigned id)
{
    std::wstring text = LoadResString(id);
    return text.empty() ? L"#" + std::to_wstring(id) : text;
}

void RegisterPlayerMessages()
{
    // The static's initializer runs the call only on the first call.
    static const bool registered = (CMsgMng::SetMessageArgs(IDS_PLAY_GRAPH_FAILED, "s"), true);
    (void)registered;
}
