#pragma once

#include "vorn/client/hud/chat_message_displayer.h"

#include <array>

namespace Vorn {

class GameSettings;

/// The text on the game screen: the server's messages at the top, and the chat and any announcement at the bottom.
///
/// In messages and chat, the name of a key binding or "playerName" between per-cent signs stands for this player's
/// key or name, so that one line from a level's script suits everybody.
class MessageArea
{
public:
    explicit MessageArea(GameSettings* settings);

    /// These two ignore an empty text.
    void displayMessage(const Color& color, const std::string& text);
    void displayChatMessage(const Color& color, const std::string& text);
    void setAnnouncement(const std::string& text);
    void clear();
    /// Steps through the chat's forms: a few lines that expire, a few that stay, and many that stay.
    void cycleMessageMode();

    const ChatMessageDisplayer& getServerMessages() const { return mServerMessages; }
    /// In its current form.
    const ChatMessageDisplayer& getChat() const { return mChatDisplayers[mMessageMode]; }

    /// With the drop and the covered band of the frame drawn last. A server message keeps its time while it is left
    /// out under a panel, since there is no other way to read it; the chat has its longer forms for that.
    void idle(U32 timeDelta, S32 drop = 0, const CanvasBand& covered = {});
    /// The server's messages are lowered by `drop` while something else hangs from the top of the canvas. Nothing
    /// is drawn in the covered band.
    void render(S32 drop = 0, const CanvasBand& covered = {}) const;

private:
    std::string substituteVariables(std::string_view text) const;
    std::optional<std::string> lookUpVariable(std::string_view name) const;
    void renderAnnouncement(const CanvasBand& covered) const;

    GameSettings* mSettings;
    ChatMessageDisplayer mServerMessages;
    std::array<ChatMessageDisplayer, 3> mChatDisplayers;
    size_t mMessageMode = 0;
    std::string mAnnouncement;
    Timer mAnnouncementTimer;
};

}  // namespace Vorn
