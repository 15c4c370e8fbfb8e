// Lines and boxes that a server has a client show.

#include "qor/rpc/rpc_implement.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/game/protocol/game_connection.h"
#include "vorn/game/protocol/message_template.h"
#include "vorn/game/rules/game_client.h"
#include "vorn/game/rules/game_type.h"
#include "vorn/media/effects/fx_manager.h"

namespace Vorn {
namespace {

// Indexed by the color number that the server sends, so the entries must keep the order of the
// message color constants.
constexpr Color MessageColors[MessageColorCount] = {
    Colors::White, Colors::Red, Colors::Green, Colors::Blue, Colors::Cyan, Colors::Yellow, Colors::PaleGreen,
};

/// The sound of voice chat has no samples of its own.
bool isPlayable(U32 sound)
{
    // The number comes off the wire, so the upper bound matters as much as the two special values:
    // nothing at or above NumSFXBuffers reaches the sound code.
    return sound != NoSound && sound != SFXVoice && sound < NumSFXBuffers;
}

// Integers are printed as numbers, and any other type must offer getString(). The choice has to be
// made at compile time, since an integer has no such method and the unused branch would not
// compile.
template <typename T>
Vector<std::string> toTexts(const Vector<T>& values)
{
    Vector<std::string> texts;
    for (const T& value : values) {
        if constexpr (std::is_integral_v<T>)
            texts.push_back(intToString(value));
        else
            texts.push_back(value.getString());
    }
    return texts;
}

}  // namespace

// A script's line waits from the moment it is posted until it is delivered. Passing both event
// counts lets the waiting list compare them with the places noted by postScriptLine().
bool GameConnection::hasRoomForScriptLine(const std::string& scriptId)
{
    return mWaitingScriptLines.hasRoom(scriptId, getOrderedEventsPosted(), getOrderedEventsDelivered());
}

// Keeps at most one notice on its way, however often the loadout changes. If the posted count is 7
// and the notice raises it to 8, further calls return at once until 8 events are delivered.
void GameConnection::tellOfNewLoadout()
{
    if (getOrderedEventsDelivered() < mLoadoutNoticeEnd)
        return;
    s2cDisplayMessage(MessageCyan, SFXUIBoop, "Ship loadout configuration updated.");
    // Has to be read after the post, so that the count includes the notice itself.
    mLoadoutNoticeEnd = getOrderedEventsPosted();
}

void GameConnection::postScriptLine(const std::string& scriptId, const RefPtr<Qor::NetEvent>& line)
{
    // The places are counted in ordered events, so a line sent with another guarantee would have
    // no place among them.
    QOR_ASSERT(line->getGuarantee() == Qor::GuaranteeType::GuaranteedOrdered, "A script's line must come in order");
    // Taken before posting, which raises the count. A line that could not be posted is not added
    // and takes up no room.
    const S64 place = getOrderedEventsPosted();
    if (postNetEvent(line))
        mWaitingScriptLines.add(scriptId, place);
}

void GameConnection::displayMessage(U32 color, U32 sound, const std::string& text)
{
    // An unknown color number falls back to white instead of reading past the table. The text goes
    // through "%s" so that a percent sign in it, as in "100%", is shown and not taken for a
    // format.
    mClientGame->displayMessage(MessageColors[color < MessageColorCount ? color : MessageWhite], "%s", text.c_str());
    if (isPlayable(sound))
        mClientGame->playSoundEffect(sound);
}

void GameConnection::displayMessageE(U32 color, U32 sound, const StringTableEntry& format,
                                     const Vector<StringTableEntry>& entries)
{
    // The template is filled on the client; the server sends the format and its entries
    // separately.
    displayMessage(color, sound, fillMessageTemplate(format.getString(), {{'e', toTexts(entries)}}));
}

QOR_IMPLEMENT_RPC(GameConnection, s2cDisplayMessage, (WireColor color, WireSound sound, StringTableEntry text),
                  (color, sound, text), GuaranteedOrdered, ServerToClient)
{
    displayMessage(color, sound, text.getString());
}

QOR_IMPLEMENT_RPC(GameConnection, s2cDisplayMessageE,
                  (WireColor color, WireSound sound, StringTableEntry format, const Vector<StringTableEntry>& entries),
                  (color, sound, format, entries), GuaranteedOrdered, ServerToClient)
{
    displayMessageE(color, sound, format, entries);
}

QOR_IMPLEMENT_RPC(GameConnection, s2cDisplayMessageESI,
                  (WireColor color, WireSound sound, StringTableEntry format, const Vector<StringTableEntry>& entries,
                   const Vector<StringPtr>& strings, const Vector<S32>& numbers),
                  (color, sound, format, entries, strings, numbers), GuaranteedOrdered, ServerToClient)
{
    // The letter in a placeholder picks the list and the digit the position: as %e0 is the first
    // entry, %s1 is the second string and %i0 the first number.
    const MessageArguments arguments = {{'e', toTexts(entries)}, {'s', toTexts(strings)}, {'i', toTexts(numbers)}};
    displayMessage(color, sound, fillMessageTemplate(format.getString(), arguments));
}

QOR_IMPLEMENT_RPC(GameConnection, s2cDisplaySuccessMessage, (StringTableEntry text), (text), GuaranteedOrdered,
                  ServerToClient)
{
    // The fixed format keeps percent signs in the server's text from being read as placeholders.
    mClientGame->displaySuccessMessage("%s", text.getString());
}

QOR_IMPLEMENT_RPC(GameConnection, s2cDisplayErrorMessage, (StringTableEntry text), (text), GuaranteedOrdered,
                  ServerToClient)
{
    mClientGame->displayErrorMessage("%s", text.getString());
}

QOR_IMPLEMENT_RPC(GameConnection, s2cTouchdownScored,
                  (WireSound sound, S32 team, StringTableEntry format, const Vector<StringTableEntry>& entries,
                   Point pos),
                  (sound, team, format, entries, pos), GuaranteedOrdered, ServerToClient)
{
    // An empty format means a score without a message. The sound is then not played either,
    // because it is started by the same call.
    if (!format.isEmpty())
        displayMessageE(MessagePaleGreen, sound, format, entries);

    // There may be no game type on the client at this moment, and the team number comes from the
    // server, so both are checked before the team's color is looked up.
    if (GameType* gameType = mClientGame->getGameType(); gameType && mClientGame->isValidTeam(team)) {
        gameType->onMajorScore(team);
        mClientGame->getFxManager().emitTextEffect("Touchdown!", gameType->getTeamColor(team), pos);
    }
}

QOR_IMPLEMENT_RPC(GameConnection, s2cDisplayMessageBox,
                  (StringTableEntry title, StringTableEntry instructions, const Vector<StringTableEntry>& lines),
                  (title, instructions, lines), GuaranteedOrdered, ServerToClient)
{
    // The texts are shown as they come; no template is filled in here.
    mClientGame->displayMessageBox(title.getString(), instructions.getString(), lines);
}

}  // namespace Vorn
