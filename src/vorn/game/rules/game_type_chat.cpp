// GameType: the server's messages to the players, and what the players say to each other.

#include "qor/base/text_cut.h"
#include "qor/rpc/rpc_implement.h"
#include "qor/stream/bit_stream.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/core/config/game_settings.h"
#include "vorn/game/protocol/game_connection.h"
#include "vorn/game/rules/client_info.h"
#include "vorn/game/rules/game_client.h"
#include "vorn/game/rules/game_type.h"
#include "vorn/game/scripting/event_manager.h"
#include "vorn/game/server/server_game.h"

namespace Vorn {
namespace {

/// The announcement calls are younger than the rest.
constexpr S32 AnnouncementVersion = 1;

/// What the game keeps of a line: all that its clients are sent. A line that fills the room may come from a client that
/// cut it at the byte, and so end in part of a character, which goes.
std::string keptOfLine(const std::string& text)
{
    // A result of exactly MaxStringLength bytes goes through dropCutCharacter; a shorter one is
    // kept as it came. The view does not own its bytes, so a string is built from it before
    // returning.
    const std::string_view kept = Qor::cutAtCharacter(text, Qor::BitStream::MaxStringLength);
    return std::string(kept.size() == Qor::BitStream::MaxStringLength ? Qor::dropCutCharacter(kept) : kept);
}

// A connection without a ClientInfo is taken to be the recorder, the one member of an audience
// that has no player. The name goes into the refusal that postLine gives back to a script.
std::string describeListener(const GameConnection& connection)
{
    const ClientInfo* listener = connection.getClientInfo();
    return listener ? listener->getName().getString() : std::string("the recording");
}

}  // namespace

// The list is built anew on each call, so a caller may remove listeners from it, as sendChat does,
// without touching the server's own list. Announcements and voice don't go through here: they
// choose their receivers themselves.
Vector<RefPtr<GameConnection>> GameType::getAudience() const
{
    Vector<RefPtr<GameConnection>> audience = mGame->server().getPlayerConnections();
    // Null when there is no recorder; the audience is then just the players.
    if (GameConnection* recorder = getRecorder())
        audience.push_back(recorder);
    return audience;
}

// Silent once mGameOver is set. A message about the end of the game must therefore be sent before
// the flag, which is why endGame calls onGameOver first.
void GameType::broadcastMessage(U32 color, U32 sound, const StringTableEntry& message)
{
    if (mGameOver)
        return;

    for (GameConnection* connection : getAudience())
        connection->s2cDisplayMessage(color, sound, message);
}

// The format and its arguments travel apart and are not joined here. A place such as %e0 stands
// for the first argument, %e1 for the second. It has the same silence after the end of the game as
// the plain form.
void GameType::broadcastMessage(U32 color, U32 sound, const StringTableEntry& format,
                                const Vector<StringTableEntry>& arguments)
{
    if (mGameOver)
        return;

    for (GameConnection* connection : getAudience())
        connection->s2cDisplayMessageE(color, sound, format, arguments);
}

// An empty scriptId marks a line that comes from no script: it is posted to every listener without
// a limit. A script's line is first checked for room and counted under the script's id. The result
// is empty if the line was accepted, otherwise it holds the reason for the script. One event
// object is shared by all the connections.
GameType::LineRefusal GameType::postLine(const Vector<RefPtr<GameConnection>>& listeners,
                                         const RefPtr<Qor::NetEvent>& line, std::string_view scriptId)
{
    if (scriptId.empty()) {
        for (GameConnection* connection : listeners)
            connection->postNetEvent(line);
        return {};
    }

    // A client that takes in nothing, as a hostile one may for a minute, misses the line rather than deny it to all.
    const std::string script(scriptId);
    // Room is looked up for all listeners before anything is posted, so a refused line has reached
    // nobody. The plain pointers stay valid because the listeners vector holds references to the
    // connections during the call.
    Vector<GameConnection*> withRoom;
    for (GameConnection* connection : listeners)
        if (connection->hasRoomForScriptLine(script))
            withRoom.push_back(connection);
    // Refuses only if there are listeners and none has room. With three listeners of which one is
    // full, the other two get the line and the script sees no refusal; with all three full, the
    // refusal names the first. With no listeners at all the line counts as sent.
    if (withRoom.empty() && !listeners.empty())
        return formatString("Too many lines are waiting to be sent to %s: a script may have %d on their way to each "
                            "player, and all scripts together %d",
                            describeListener(*listeners.front()).c_str(), WaitingScriptLines::LimitPerScript,
                            WaitingScriptLines::LimitPerConnection);

    for (GameConnection* connection : withRoom)
        connection->postScriptLine(script, line);
    return {};
}

// The team matters only if global is false. The sender may be null, for a line that no player
// stands behind; such a line, like a robot's, fires no MsgReceived event. The sender is not taken
// out of the audience, so a player gets the own line back from the server.
GameType::LineRefusal GameType::sendChat(const StringTableEntry& senderName, ClientInfo* sender,
                                         const std::string& message, bool global, S32 team, std::string_view scriptId)
{
    Vector<RefPtr<GameConnection>> listeners = getAudience();
    // The recorder has no player, and hears every team.
    listeners.eraseIf([&](const GameConnection* connection) {
        // With global false and team 1, a player of team 0 is erased and one of team 1 stays. With
        // global true nobody is erased.
        const ClientInfo* listener = connection->getClientInfo();
        return !global && listener && listener->getTeamIndex() != team;
    });

    const std::string kept = keptOfLine(message);
    // The _construct form builds the event without sending it, which leaves the choice of
    // receivers to postLine.
    const RefPtr<Qor::NetEvent> line = s2cDisplayChatMessage_construct(global, senderName, kept);
    // Must come before the event below: scripts are not to hear a line that was refused.
    if (LineRefusal refusal = postLine(listeners, line, scriptId))
        return refusal;

    // The scripts hear the line as the players get it.
    if (sender && !sender->isRobot())
        EventManager::get()->fireEvent(nullptr, EventType::MsgReceived, kept.c_str(), sender->getPlayerInfo(), global);
    return {};
}

// Works only inside a remote call, as it asks for the caller. No scriptId is handed on, so
// postLine takes its unlimited path and can't refuse; that is why the result of sendChat is not
// looked at.
void GameType::relayPlayerChat(bool global, const std::string& message)
{
    ClientInfo& caller = getCaller();
    if (getCallerConnection().checkMessage(message, global ? ChatKind::Global : ChatKind::Team))
        sendChat(caller.getName(), &caller, message, global, caller.getTeamIndex());
}

// Differs from c2sSendChatSTE just in the type that carries the message; both end in
// relayPlayerChat, so a rule for player chat belongs there.
QOR_IMPLEMENT_RPC(GameType, c2sSendChat, (bool global, StringPtr message), (global, message), GuaranteedOrdered,
                  RPCToGhostParent)
{
    relayPlayerChat(global, message.getString());
}

QOR_IMPLEMENT_RPC(GameType, c2sSendChatSTE, (bool global, StringTableEntry message), (global, message),
                  GuaranteedOrdered, RPCToGhostParent)
{
    relayPlayerChat(global, message.getString());
}

QOR_IMPLEMENT_RPC(GameType, s2cDisplayChatMessage, (bool global, StringTableEntry senderName, StringPtr message),
                  (global, senderName, message), GuaranteedOrdered, RPCToGhost)
{
    mGame->client().gotChatMessage(senderName, message.getString(), global);
}

// A recipient who is unknown or has no connection, such as a robot, yields no refusal: the line is
// dropped and the script is not told. Unlike a player's private message, no copy goes to a sender.
GameType::LineRefusal GameType::sendPrivateChat(const StringTableEntry& senderName,
                                                const StringTableEntry& recipientName, const std::string& message,
                                                std::string_view scriptId)
{
    const ClientInfo* recipient = mGame->findClientInfo(recipientName);
    if (!recipient || !recipient->getConnection())
        return {};

    const RefPtr<Qor::NetEvent> line = s2cDisplayChatPM_construct(senderName, recipientName, keptOfLine(message));
    return postLine({recipient->getConnection()}, line, scriptId);
}

// The order of the tests decides the answer. An unknown name and a robot each get an error
// message, while a message to oneself is dropped without one and doesn't reach checkMessage.
QOR_IMPLEMENT_RPC(GameType, c2sSendChatPM, (StringTableEntry recipientName, StringPtr message),
                  (recipientName, message), GuaranteedOrdered, RPCToGhostParent)
{
    GameConnection& connection = getCallerConnection();
    const ClientInfo* recipient = mGame->findClientInfo(recipientName);

    if (!recipient) {
        connection.s2cDisplayErrorMessage("!!! Player not found");
    } else if (!recipient->getConnection()) {
        connection.s2cDisplayErrorMessage("!!! Don't PM bots... they don't read their mail");
    } else if (recipient != &getCaller() && connection.checkMessage(message.getString(), ChatKind::Private)) {
        // The same event goes to both ends, so the sender sees the message as the recipient does.
        // The recorder is not among the receivers.
        const RefPtr<Qor::NetEvent> line = s2cDisplayChatPM_construct(getCaller().getName(), recipientName, message);
        recipient->getConnection()->postNetEvent(line);
        connection.postNetEvent(line);
    }
}

QOR_IMPLEMENT_RPC(GameType, s2cDisplayChatPM,
                  (StringTableEntry senderName, StringTableEntry recipientName, StringPtr message),
                  (senderName, recipientName, message), GuaranteedOrdered, RPCToGhost)
{
    mGame->client().gotChatPM(senderName, recipientName, message.getString());
}

// Takes the player connections directly instead of getAudience, so the recorder is not sent a
// script's announcement.
GameType::LineRefusal GameType::sendAnnouncement(const std::string& message, std::string_view scriptId)
{
    const RefPtr<Qor::NetEvent> announcement = s2cDisplayAnnouncement_construct(keptOfLine(message));
    return postLine(mGame->server().getPlayerConnections(), announcement, scriptId);
}

// A call from a player who is not an admin is ignored without an answer.
QOR_IMPLEMENT_RPC(GameType, c2sSendAnnouncement, (const std::string& message), (message), GuaranteedOrdered,
                  RPCToGhostParent, AnnouncementVersion)
{
    if (getCaller().isAdmin())
        s2cDisplayAnnouncement(message);
}

QOR_IMPLEMENT_RPC(GameType, s2cDisplayAnnouncement, (const std::string& message), (message), GuaranteedOrdered,
                  RPCToGhost, AnnouncementVersion)
{
    mGame->client().gotAnnouncement(message);
}

// Unguaranteed, as a lost piece of speech is not worth sending again late. The echo flag says
// whether the speaker wants to hear the own voice.
QOR_IMPLEMENT_RPC(GameType, c2sVoiceChat, (bool echo, RefPtr<Qor::ByteBuffer> voiceData), (echo, voiceData),
                  Unguaranteed, RPCToGhostParent)
{
    const ClientInfo& speaker = getCaller();
    if (getCallerConnection().isChatMuted() || !mGame->getSettings()->getIniSettings()->enableServerVoiceChat)
        return;

    const RefPtr<Qor::NetEvent> voice = s2cVoiceChat_construct(speaker.getName(), voiceData);
    for (const ClientInfo* listener : mGame->getClientInfos()) {
        GameConnection* connection = listener->getConnection();
        // The speaker is judged by echo alone, the others by team. With echo false, a speaker on
        // team 0 reaches the rest of team 0 but not himself. Robots have no connection and drop
        // out in the next test.
        const bool isAddressed = listener == &speaker ? echo : listener->getTeamIndex() == speaker.getTeamIndex();
        if (isAddressed && connection && connection->isVoiceChatEnabled())
            connection->postNetEvent(voice);
    }

    // The recorder gets the voice whatever the team, and isn't asked whether voice chat is
    // enabled.
    if (GameConnection* recorder = getRecorder())
        recorder->postNetEvent(voice);
}

QOR_IMPLEMENT_RPC(GameType, s2cVoiceChat, (StringTableEntry speakerName, RefPtr<Qor::ByteBuffer> voiceData),
                  (speakerName, voiceData), Unguaranteed, RPCToGhost)
{
    mGame->client().gotVoiceChat(speakerName, voiceData);
}

}  // namespace Vorn
