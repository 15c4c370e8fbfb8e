/*
 * Keeps the lobby chat's state: a ring of recent lines, an unordered player list, and a map from
 * each sender's name to a colour drawn in turn from a fixed palette.
 */
#include "vorn/client/session/chat_room.h"

namespace Vorn {
namespace {

constexpr Color ChatPalette[] = {
    {0.55, 0.55, 0},     {1, 0.55, 0.55}, {0, 0.6, 0},       {0.68, 1, 0.25},    {0, 0.63, 0.63},
    {0.275, 0.51, 0.71}, {1, 1, 0},       {0.5, 0.81, 0.37}, {0, 0.75, 1},       {0.93, 0.91, 0.67},
    {1, 0.5, 1},         {1, 0.73, 0.53}, {0.86, 0.078, 1},  {0.78, 0.08, 0.52}, {0.93, 0.5, 0},
    {0.63, 0.32, 0.18},  {0.5, 1, 1},     {1, 0.73, 1},      {0.48, 0.41, 0.93},
};

}  // namespace

void ChatRoom::addMessage(ChatMessage message)
{
    // The count only grows and picks the slot: with 80 slots, the 81st line (count 80) overwrites
    // slot 0.
    mMessages[mMessageCount++ % MessagesToRetain] = std::move(message);
}

bool ChatRoom::removePlayer(const StringTableEntry& name)
{
    const S32 index = mPlayersInChat.indexOf(name);
    if (index < 0)
        return false;

    // The order of players is not kept.
    mPlayersInChat.eraseFast(index);
    return true;
}

const Color& ChatRoom::getSenderColor(const std::string& nickname)
{
    // One lookup both finds and inserts; a map entry stays put, so the returned reference survives
    // later names.
    const auto [entry, isNew] = mNicknameColors.try_emplace(nickname);
    if (isNew)
        entry->second = nextPaletteColor();
    return entry->second;
}

const Color& ChatRoom::nextPaletteColor()
{
    // Steps before reading, so the first name gets entry 1, and entry 0 comes after the last one.
    mColorIndex = (mColorIndex + 1) % std::size(ChatPalette);
    return ChatPalette[mColorIndex];
}

}  // namespace Vorn
