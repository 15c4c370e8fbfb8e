#pragma once

#include "qor/base/string_table.h"
#include "vorn/core/base/color.h"

#include <array>
#include <map>

namespace Vorn {

/// One line of the lobby chat.
struct ChatMessage
{
    std::string from;
    std::string message;
    std::string time;  ///< When it arrived, as "13:05".
    Color color;
    bool isPrivate = false;
    bool isSystem = false;  ///< A notice, which shows no sender.
};

/// What a client knows of the master server's lobby: the latest lines, the other players, and the colour that each
/// name keeps for the whole session.
class ChatRoom
{
public:
    static constexpr U32 MessagesToRetain = 80;

    void addMessage(ChatMessage message);
    /// Of all lines ever added.
    U32 getMessageCount() const { return mMessageCount; }
    /// Lines are counted from the first ever added; one that is no longer kept gives the line that took its place.
    const ChatMessage& getMessage(U32 index) const { return mMessages[index % MessagesToRetain]; }

    const Vector<StringTableEntry>& getPlayers() const { return mPlayersInChat; }
    void setPlayers(const Vector<StringTableEntry>& names) { mPlayersInChat = names; }
    void addPlayer(const StringTableEntry& name) { mPlayersInChat.push_back(name); }
    /// False when he was not there.
    bool removePlayer(const StringTableEntry& name);
    bool isPlayerInChat(const StringTableEntry& name) const { return mPlayersInChat.contains(name); }

    /// A name that is new gets the next colour of the palette.
    const Color& getSenderColor(const std::string& nickname);

private:
    const Color& nextPaletteColor();

    std::array<ChatMessage, MessagesToRetain> mMessages;
    U32 mMessageCount = 0;
    Vector<StringTableEntry> mPlayersInChat;
    std::map<std::string, Color> mNicknameColors;
    U32 mColorIndex = 0;  ///< Of the colour handed out last.
};

}  // namespace Vorn
