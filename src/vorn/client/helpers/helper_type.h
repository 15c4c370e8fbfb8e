#pragma once

namespace Vorn {

/// The slide-out menus of the game screen.
enum class HelperType
{
    ChatHelperType,
    QuickChatHelperType,
    LoadoutHelperType,
    EngineerHelperType,
    ShuffleTeamsHelperType,
};
using enum HelperType;

/// What becomes of the line that is typed into the chat helper.
enum class ChatType
{
    GlobalChat,
    TeamChat,
    CmdChat,
    NoChat,
};

}  // namespace Vorn
