#pragma once

#include "qor/base/string_table.h"
#include "vorn/client/widgets/line_editor.h"

namespace Vorn {

class ChatRoom;
class ClientGame;
struct ChatMessage;

/// The part of a screen that shows the lobby chat and takes a line for it. All such screens of a client show the same
/// conversation, but each has its own typed line.
class AbstractChat
{
public:
    explicit AbstractChat(ClientGame* game);
    virtual ~AbstractChat() = default;

    /// A muted player's lines are dropped. The player's own lines are white.
    void addMessage(const std::string& from, const std::string& message, bool isPrivate, bool isSystem, bool fromSelf);

    void setPlayersInChat(const Vector<StringTableEntry>& names);
    void playerJoinedChat(const StringTableEntry& name);
    void playerLeftChat(const StringTableEntry& name);

    const std::string& getTypedText() const { return mLineEditor.getString(); }

protected:
    static constexpr S32 ChatLineHeight = 17;

    ChatRoom& getRoom() const;
    void leaveGlobalChat();

    /// Without a master server the line is only shown.
    virtual void sendTypedMessage();
    void clearTypedMessage() { mLineEditor.clear(); }
    bool hasTypedText() const { return !mLineEditor.isEmpty(); }

    /// As many of the latest messages as fit into that many lines.
    void renderMessages(S32 top, S32 lineCount) const;
    void renderComposition(S32 y) const;
    void renderPlayerList(S32 x, S32 y) const;

    LineEditor mLineEditor;

private:
    void announce(const StringTableEntry& name, const char* deed, U32 soundId);
    void notifyPrivateMessage(const std::string& from, const std::string& message) const;
    S32 stackMessages(S32 top, S32 bottom, bool draw) const;

    ClientGame* mClient;
};

}  // namespace Vorn
