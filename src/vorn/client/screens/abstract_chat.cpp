/*
 * Feeds and draws the lobby conversation, which lives in the client's `ChatRoom`; only the typed
 * line is kept here. Lines from others, the player's own lines and the notices of joining and
 * leaving all pass through `addMessage`, which applies the mute list and picks the colour. Drawing
 * reads the same room back and stacks the messages upwards from the newest, while the typed line
 * and the player list go where the caller puts them.
 */
#include "vorn/client/screens/abstract_chat.h"

#include "qor/base/log.h"
#include "vorn/client/hud/game_screen.h"
#include "vorn/client/screens/query_servers_screen.h"
#include "vorn/client/screens/ui_manager.h"
#include "vorn/client/session/client_game.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/core/config/game_settings.h"
#include "vorn/game/protocol/master_server_connection.h"
#include "vorn/media/audio/sound_id.h"
#include "vorn/media/gfx/draw_text.h"
#include "vorn/media/gfx/gl_utils.h"
#include "vorn/media/gfx/screen_info.h"
#include "vorn/media/text/font_manager.h"

namespace Vorn {
namespace {

constexpr U32 MaxTypedLength = 200;
constexpr U32 VisibleTypedLength = 50;

constexpr S32 TextSize = 14;
constexpr S32 TimeSize = 8;
constexpr S32 PlayerListSize = 11;

constexpr S32 MessageLeft = 7;
constexpr S32 MessageRightMargin = 30;
constexpr S32 TimeDrop = 5;
constexpr S32 GapAfterSender = 5;
constexpr S32 CompositionLeft = 15;

/// What stands before the text of a message: its time and, but for a notice, its sender.
class MessageHead
{
public:
    // An open line from Ace gets the sender text "Ace>", a private one "Ace*>". A notice has no
    // name, bracket or gap, so its text follows the time directly.
    explicit MessageHead(const ChatMessage& line)
        : mTime("[" + line.time + "] "),
          mSender((line.isSystem ? "" : line.from) + (line.isPrivate ? "*" : "") + (line.isSystem ? "" : ">")),
          mGap(line.isSystem ? 0 : GapAfterSender)
    {}

    // Widths are measured in the current font, so the font context that `render` draws with must
    // already be in force here, or the message would not start where its head ends.
    S32 getRight() const { return getSenderLeft() + getStringWidth(TextSize, mSender) + mGap; }

    void render(S32 y) const
    {
        drawString(MessageLeft, y + TimeDrop, TimeSize, mTime);
        drawString(getSenderLeft(), y, TextSize, mSender);
    }

private:
    S32 getSenderLeft() const { return MessageLeft + getStringWidth(TimeSize, mTime); }

    std::string mTime;
    std::string mSender;
    S32 mGap;
};

}  // namespace

AbstractChat::AbstractChat(ClientGame* game) : mLineEditor(MaxTypedLength, "", VisibleTypedLength), mClient(game) {}

ChatRoom& AbstractChat::getRoom() const
{
    return mClient->getLobby();
}

void AbstractChat::addMessage(const std::string& from, const std::string& message, bool isPrivate, bool isSystem,
                              bool fromSelf)
{
    // This comes before anything is stored, so a muted sender's private message raises no
    // notification either.
    if (mClient->isOnMuteList(from))
        return;

    const Color color = fromSelf ? Colors::White : getRoom().getSenderColor(from);
    getRoom().addMessage({from, message, Qor::getLogTimeShort(), color, isPrivate, isSystem});
    if (isPrivate && !fromSelf)
        notifyPrivateMessage(from, message);
}

void AbstractChat::notifyPrivateMessage(const std::string& from, const std::string& message) const
{
    // The server browser gets no notification. On other screens the message is shown together with
    // the key that opens the chat.
    if (mClient->getUIManager()->isCurrentUI<QueryServersUserInterface>())
        return;

    const char* key = mClient->getGameScreen()->getInputCodeString(BindingName::OutOfGameChat);
    mClient->displayMessage(Colors::Blue, "Private message from %s: Press [%s] to enter chat mode", from.c_str(), key);
    // The text is passed as an argument and not as the format, so a percent sign in it does no
    // harm.
    mClient->displayMessage(Colors::Blue, "> %s", message.c_str());
}

void AbstractChat::sendTypedMessage()
{
    // An empty line is neither sent nor added, but the editor is still cleared and the sound still
    // plays.
    if (hasTypedText()) {
        if (MasterServerConnection* master = mClient->getConnectionToMaster())
            master->c2mSendChat(mLineEditor.c_str());
        // `getTypedText` refers to the editor's own string, so the line has to be sent and added
        // before the editor is cleared.
        addMessage(mClient->getPlayerName(), getTypedText(), false, false, true);
    }
    clearTypedMessage();
    UserInterface::playBoop();
}

// Who is there

void AbstractChat::setPlayersInChat(const Vector<StringTableEntry>& names)
{
    getRoom().setPlayers(names);
}

void AbstractChat::playerJoinedChat(const StringTableEntry& name)
{
    getRoom().addPlayer(name);
    announce(name, "joined", SFXPlayerJoined);
}

void AbstractChat::playerLeftChat(const StringTableEntry& name)
{
    if (getRoom().removePlayer(name))
        announce(name, "left", SFXPlayerLeft);
}

void AbstractChat::announce(const StringTableEntry& name, const char* deed, U32 soundId)
{
    const std::string notice = formatString("----- Player %s %s the conversation -----", name.getString(), deed);
    // The notice counts as the player's own line, which makes it white and keeps it from raising a
    // notification. As a system line it is drawn without the name passed here.
    addMessage(mClient->getPlayerName(), notice, false, true, true);
    mClient->playSoundEffect(soundId, mClient->getSettings()->getIniSettings()->effectsVolume);
}

void AbstractChat::leaveGlobalChat()
{
    if (MasterServerConnection* master = mClient->getConnectionToMaster())
        master->c2mLeaveGlobalChat();
}

// Drawing

void AbstractChat::renderMessages(S32 top, S32 lineCount) const
{
    const FontContextScope font(ChatMessageContext);

    // Too few messages to fill the area start at its top, so they are measured first.
    const S32 height = stackMessages(top, top + lineCount * ChatLineHeight, false);
    // With room for 10 lines and only 3 messages of one line each, measuring gives 3 * 17 = 51, so
    // this pass starts at `top` + 51 and the oldest message lands at `top`. Once the area is full,
    // both passes start from about the same bottom.
    stackMessages(top, top + height, true);
}

/// Places the messages upwards from the newest, until they reach the top. Returns the height that they take.
S32 AbstractChat::stackMessages(S32 top, S32 bottom, bool draw) const
{
    const ChatRoom& room = getRoom();
    const U32 keptCount = std::min(room.getMessageCount(), ChatRoom::MessagesToRetain);

    S32 y = bottom;
    for (U32 age = 1; age <= keptCount && y > top; ++age) {
        // Age 1 is the newest message: with 5 messages, ages 1, 2 and 3 read the indexes 4, 3 and
        // 2. The age never exceeds the count, so the unsigned difference cannot wrap.
        const ChatMessage& line = room.getMessage(room.getMessageCount() - age);
        const MessageHead head(line);
        const S32 x = head.getRight();
        const S32 width = getCanvasWidth() - MessageRightMargin - x;

        setGLColor(line.color);
        const S32 placedLines = drawWrappedString(line.message, x, y, width, top, ChatLineHeight, TextSize, draw);
        y -= placedLines * ChatLineHeight;
        // The head belongs beside the first line placed, and `y` has just moved there: a message
        // of two lines that starts from 300 has its head at 266.
        if (draw && placedLines > 0)
            head.render(y);
    }
    return bottom - y;
}

void AbstractChat::renderComposition(S32 y) const
{
    const FontContextScope font(InputContext);

    setGLColor(Colors::Cyan);
    const S32 x = CompositionLeft + drawStringAndGetWidth(CompositionLeft, y, TextSize, "> ");
    setGLColor(Colors::White);
    drawString(x, y, TextSize, mLineEditor.getVisibleText());
    mLineEditor.drawCursor(x, y, TextSize);
}

void AbstractChat::renderPlayerList(S32 x, S32 y) const
{
    const Vector<StringTableEntry>& players = getRoom().getPlayers();
    if (players.empty()) {
        setGLColor(Colors::White);
        drawString(x, y, PlayerListSize, "No other players currently in lobby/chat room");
    }

    for (const StringTableEntry& player : players) {
        const std::string name = player.getString();
        setGLColor(getRoom().getSenderColor(name));
        // The last player is told by address and not by name, so an equal name earlier in the list
        // still gets its separator.
        x += drawStringAndGetWidth(x, y, PlayerListSize, &player == &players.back() ? name : name + "; ");
    }
}

}  // namespace Vorn
