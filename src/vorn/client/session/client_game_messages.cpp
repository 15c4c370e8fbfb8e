// ClientGame: other players, and what they and the server say.

#include "vorn/client/helpers/helper_manager.h"
#include "vorn/client/hud/game_screen.h"
#include "vorn/client/screens/ui_manager.h"
#include "vorn/client/session/client_game.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/game/rules/client_info.h"
#include "vorn/game/rules/game_type.h"

namespace Vorn {
namespace {

constexpr Color GlobalChatColor = Colors::Gray90;
constexpr Color TeamChatColor = Colors::Green;
constexpr Color PrivateChatColor = Colors::Yellow;

// Gives "Ann: hello" for the speaker Ann. For a private message that the local player sent, the
// name passed in is the receiver's.
std::string quote(const StringTableEntry& speaker, const std::string& message)
{
    return formatString("%s: %s", speaker.getString(), message.c_str());
}

}  // namespace

void ClientGame::showMessage(const Color& color, const std::string& text)
{
    getGameScreen()->getMessageArea().displayMessage(color, text);
}

// Accepts a name that findClientInfo() knows as it stands. Otherwise exactly one player must match
// when case is ignored, and the name is then rewritten in that player's own spelling: "bob"
// becomes "Bob". If both "Bob" and "BOB" match, the result is false and the name is left as typed.
bool ClientGame::checkName(std::string& name) const
{
    if (findClientInfo(name))
        return true;

    const auto matches = [&](const ClientInfo* player) {
        return stringsEqualNoCase(player->getName().getString(), name);
    };
    // Two or more matches are refused as well as none. The count of one also guarantees that the
    // search below finds an element to dereference.
    if (std::ranges::count_if(getClientInfos(), matches) != 1)
        return false;

    name = (*std::ranges::find_if(getClientInfos(), matches))->getName().getString();
    return true;
}

// Prefers the server's record of this player and falls back to the local one while there is no
// such record.
const StringTableEntry& ClientGame::getNameOnServer() const
{
    const ClientInfo* player = getLocalRemoteClientInfo() ? getLocalRemoteClientInfo() : getLocalClientInfo();
    return player->getName();
}

void ClientGame::onPlayerJoined(ClientInfo* clientInfo, bool isLocalClient, bool playAlert, bool showMessage)
{
    GameClient::onPlayerJoined(clientInfo, isLocalClient, playAlert, showMessage);

    // The scoreboard key may already be down when the local player joins, so the updates are
    // requested here. The game type is tested last because the request goes through it.
    if (isLocalClient && getGameScreen()->isScoreboardKeyDown() && getGameType())
        getGameType()->c2sRequestScoreboardUpdates(true);
    getGameScreen()->getHelperManager().onPlayerJoined();
}

void ClientGame::onPlayerQuit(const StringTableEntry& name)
{
    GameClient::onPlayerQuit(name);
    getGameScreen()->getHelperManager().onPlayerQuit();
}

void ClientGame::gotChatMessage(const StringTableEntry& sender, const std::string& message, bool global)
{
    // Leaving at once also keeps a muted sender from triggering the help item below.
    if (isOnMuteList(sender.getString()))
        return;

    getGameScreen()->getMessageArea().displayChatMessage(global ? GlobalChatColor : TeamChatColor,
                                                         quote(sender, message));
    // The hint on how to chat is for a player who has just been spoken to, so the player's own
    // messages do not bring it up.
    if (!isLocalPlayer(sender))
        addInlineHelpItem(HelpItem::HowToChat);
}

// When Ann writes "hi" to Bob, Bob sees "from Ann: hi" and Ann sees "to Bob: hi". A message
// between two other players is not displayed.
void ClientGame::gotChatPM(const StringTableEntry& from, const StringTableEntry& to, const std::string& message)
{
    MessageArea& messages = getGameScreen()->getMessageArea();

    // A note to oneself must be tested first, because it would also satisfy both of the tests that
    // follow. It is shown once, without "from" or "to".
    if (isLocalPlayer(from) && isLocalPlayer(to))
        messages.displayChatMessage(PrivateChatColor, quote(to, message));
    else if (isLocalPlayer(to))
        messages.displayChatMessage(PrivateChatColor, "from " + quote(from, message));
    else if (isLocalPlayer(from))
        messages.displayChatMessage(PrivateChatColor, "to " + quote(to, message));
}

void ClientGame::gotVoiceChat(const StringTableEntry& name, const RefPtr<Qor::ByteBuffer>& voiceData)
{
    // Voice has a mute list of its own, apart from the one for text chat. Data from a muted player
    // is dropped before the base class gets it.
    if (!isOnVoiceMuteList(name.getString()))
        GameClient::gotVoiceChat(name, voiceData);
}

void ClientGame::gotAnnouncement(const std::string& text)
{
    getGameScreen()->getMessageArea().setAnnouncement(text);
}

void ClientGame::displayMessageBox(const std::string& title, const std::string& instructions,
                                   const Vector<StringTableEntry>& lines)
{
    mUIManager->displayMessageBox(title, instructions, lines);
}

void ClientGame::displayShutdownMessage(U16 seconds, const StringTableEntry& requester, const std::string& reason,
                                        bool thisClientAsked)
{
    getGameScreen()->getShutdownNotice().start(seconds, requester.getString(), reason, thisClientAsked);
}

void ClientGame::cancelShutdown()
{
    getGameScreen()->getShutdownNotice().cancel();
}

}  // namespace Vorn
