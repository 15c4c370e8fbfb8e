/*
 * Turns the calls that a game client receives into records that a test can read afterwards. Some
 * overrides also pass the call to `GameClient`, so that its own handling still runs; others end
 * here and only take notes. Names that arrive as string table entries are stored as plain strings.
 * The flag behind `isInGame` is driven from here too: it is set once the sync messages are
 * complete, and cleared when ghosting or the connection ends.
 */
#include "support/game/headless_client.h"

#include "vorn/core/base/string_utils.h"

namespace Vorn::Test {
namespace {

Vector<std::string> toTexts(const Vector<StringTableEntry>& entries)
{
    Vector<std::string> texts;
    for (const StringTableEntry& entry : entries)
        texts.emplace_back(entry.getString());
    return texts;
}

}  // namespace

HeadlessClient::HeadlessClient(const Qor::Address& bindAddress, GameSettingsPtr settings)
    : GameClient(bindAddress, std::move(settings))
{}

HeadlessClient::~HeadlessClient()
{
    // Shut down while this class is still whole: once the base destructor runs, virtual calls no
    // longer reach these overrides and the records are gone.
    shutDown();
}

bool HeadlessClient::wasTold(std::string_view part) const
{
    // Matches any part of a line, case included. Only `messages` is searched, so chat and
    // announcements have to be looked up in their own lists.
    return std::ranges::any_of(messages, [&](const std::string& line) { return line.find(part) != std::string::npos; });
}

std::string HeadlessClient::transcript() const
{
    return joinStrings(messages, "\n");
}

bool HeadlessClient::heard(U32 soundId) const
{
    return sounds.contains(soundId);
}

void HeadlessClient::forget()
{
    messages.clear();
    // Goes with `messages`, as the two are paired by index.
    messageColors.clear();
    chat.clear();
    sounds.clear();
}

void HeadlessClient::idle(U32 timeDelta)
{
    GameClient::idle(timeDelta);
    // Runs after the base, so an effect that the base adds in this tick is advanced by the same
    // step.
    mEffects.idle(timeDelta);
}

// From the game server

void HeadlessClient::onEndGhosting()
{
    GameClient::onEndGhosting();
    // From here until the next sync is complete, `isInGame` is false even though the connection
    // may still stand.
    mSynchronised = false;
}

void HeadlessClient::onSyncMessagesComplete()
{
    GameClient::onSyncMessagesComplete();
    mSynchronised = true;
}

void HeadlessClient::onConnectionTerminated(const Qor::Address& serverAddress, Qor::TerminationReason reason,
                                            const std::string& text, bool established)
{
    GameClient::onConnectionTerminated(serverAddress, reason, text, established);
    // Replaces the record of an earlier ending, so only the latest can be read.
    termination = Termination{reason, text, established};
    mSynchronised = false;
}

void HeadlessClient::gotEngineerResponseEvent(U32 response)
{
    GameClient::gotEngineerResponseEvent(response);
    engineerResponses.push_back(response);
}

void HeadlessClient::gotVoiceChat(const StringTableEntry& name, const RefPtr<Qor::ByteBuffer>& voiceData)
{
    GameClient::gotVoiceChat(name, voiceData);
    voiceSpeakers.emplace_back(name.getString());
}

void HeadlessClient::showMessage(const Color& color, const std::string& text)
{
    messages.push_back(text);
    messageColors.push_back(color);
}

void HeadlessClient::gotChatMessage(const StringTableEntry& sender, const std::string& message, bool global)
{
    // The empty recipient marks the line as not private; `global` alone does not tell, since it is
    // false for private messages too.
    chat.push_back({sender.getString(), message, global, ""});
}

void HeadlessClient::gotChatPM(const StringTableEntry& from, const StringTableEntry& to, const std::string& message)
{
    chat.push_back({from.getString(), message, false, to.getString()});
}

void HeadlessClient::displayMessageBox(const std::string& title, const std::string& instructions,
                                       const Vector<StringTableEntry>& lines)
{
    messageBoxes.push_back({title, instructions, toTexts(lines)});
}

void HeadlessClient::displayShutdownMessage(U16 seconds, const StringTableEntry& requester, const std::string& reason,
                                            bool thisClientAsked)
{
    shutdownNotice = ShutdownNotice{seconds, requester.getString(), reason, thisClientAsked};
}

RefPtr<SoundEffect> HeadlessClient::playSoundEffect(U32 soundId, F32 gain)
{
    // Noted ahead of the base call, so the id counts whatever becomes of the sound itself.
    sounds.push_back(soundId);
    return GameClient::playSoundEffect(soundId, gain);
}

RefPtr<SoundEffect> HeadlessClient::playSoundEffectAtPosVel(U32 soundId, const Point& position, const Point& velocity,
                                                            F32 gain)
{
    sounds.push_back(soundId);
    return GameClient::playSoundEffectAtPosVel(soundId, position, velocity, gain);
}

void HeadlessClient::addInlineHelpItem(HelpItem item)
{
    // An item that is already listed keeps its place and is not listed twice.
    if (!helpItems.contains(item))
        helpItems.push_back(item);
}

void HeadlessClient::removeInlineHelpItem(HelpItem item, bool)
{
    // The flag for marking it as seen is ignored, so the same item can be added again later.
    helpItems.remove(item);
}

// The menus

void HeadlessClient::gotPingResponse(const Qor::Address&, const Qor::Nonce& nonce, U32 token, S32 serverId)
{
    // The address is dropped; a test tells answers apart by nonce, token and server id.
    pingAnswers.push_back({nonce, token, serverId});
}

void HeadlessClient::gotQueryResponse(const Qor::Address&, const QueryResponse& response)
{
    queryAnswers.push_back(response);
}

void HeadlessClient::onArrangedConnectionRejected(const std::string& text)
{
    GameClient::onArrangedConnectionRejected(text);
    arrangedConnectionRefusal = text;
}

void HeadlessClient::gotGlobalChatMessage(const std::string& sender, const std::string& message, bool isPrivate)
{
    // No recipient is given here, so a private lobby line shows only by `global` being false.
    lobbyChat.push_back({sender, message, !isPrivate, ""});
}

void HeadlessClient::setPlayersInGlobalChat(const Vector<StringTableEntry>& names)
{
    // Replaces the whole list; the two calls below then adjust it name by name.
    lobbyPlayers = toTexts(names);
}

void HeadlessClient::playerJoinedGlobalChat(const StringTableEntry& name)
{
    lobbyPlayers.emplace_back(name.getString());
}

void HeadlessClient::playerLeftGlobalChat(const StringTableEntry& name)
{
    lobbyPlayers.remove(name.getString());
}

void HeadlessClient::setHighScores(const Vector<StringTableEntry>&, const Vector<std::string>& names,
                                   const Vector<std::string>&)
{
    highScoreNames = names;
}

}  // namespace Vorn::Test
