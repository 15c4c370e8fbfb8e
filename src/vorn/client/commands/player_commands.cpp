/*
 * Carries out the commands a player types that touch the session rather than the ship: fetching
 * and rating levels, private messages, muting, volumes and music tracks. A handler gets the game
 * and the typed line already split, with the command as word 0 and its first argument as word 1.
 * Arguments are checked before anything changes, and most mistakes are answered with a message on
 * the player's own screen. The handlers keep no state; results go to the mute lists, the INI
 * settings, the sound system or the server connection.
 */
#include "vorn/client/commands/command_handlers.h"
#include "vorn/client/level_database/level_database.h"
#include "vorn/client/session/client_game.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/core/config/game_settings.h"
#include "vorn/game/protocol/game_connection.h"
#include "vorn/game/rules/game_type.h"
#include "vorn/media/audio/sound_system.h"

namespace Vorn::Commands {
namespace {

// Also the divisor in toGain, so the loudest setting gives a gain of exactly 1.
constexpr S32 MaxVolume = 10;

/// The name of the player that the first argument means, in his own spelling.
std::optional<std::string> readPlayerName(ClientGame& game, const CommandLine& words)
{
    std::string name = words[1];
    if (game.checkName(name))
        return name;

    game.displayErrorMessage("!!! Unknown name: %s", name.c_str());
    return std::nullopt;
}

/// Reads a volume from 0 to MaxVolume, and tells the player that the channel now has it.
std::optional<S32> acceptVolume(ClientGame& game, const CommandLine& words, const char* channel)
{
    // The order counts: the first digit is looked at only when there is an argument. Asking for a
    // digit also turns away "-3", which is why only the upper end is capped below.
    if (!require(game, words.has(1), "!!! Need to specify volume") ||
        !require(game, startsWithDigit(words[1]), "!!! Invalid value... volume not changed"))
        return std::nullopt;

    // "15" becomes 10 here and is accepted, not refused. The reply then shows the capped number.
    const S32 volume = std::min(stringToInt(words[1]), MaxVolume);
    // The player is told before the caller has stored or sent the value, so a caller must not turn
    // it down afterwards.
    game.displayCommandReply("%s volume changed to %d %s", channel, volume, volume == 0 ? "[MUTE]" : "");
    return volume;
}

F32 toGain(S32 volume)
{
    // The cast has to come before the division: 7 gives 0.7, while whole numbers would give 0 for
    // everything below 10.
    return static_cast<F32>(volume) / MaxVolume;
}

}  // namespace

void downloadLevel(ClientGame& game, const CommandLine& words)
{
    if (require(game, words.has(1), "!!! You must specify a level"))
        Vorn::downloadLevel(&game, words[1]);
}

void rateLevel(ClientGame& game, const CommandLine& words)
{
    if (!game.canRateLevel())
        return;

    // The words must match exactly. They become +1, 0 and -1, and anything else submits nothing.
    if (words[1] == "up")
        submitLevelRating(&game, 1);
    else if (words[1] == "neutral")
        submitLevelRating(&game, 0);
    else if (words[1] == "down")
        submitLevelRating(&game, -1);
    else
        game.displayErrorMessage(R"(!!! You must specify a rating ("up", "neutral", or "down"))");
}

void submitPassword(ClientGame& game, const CommandLine& words)
{
    if (words.has(1))
        game.submitServerPermissionsPassword(words[1]);
}

void getMap(ClientGame& game, const CommandLine&)
{
    GameConnection* connection = game.getConnectionToServer();
    if (require(game, !connection->isLocalConnection(), "!!! Can't download levels from a local server"))
        connection->requestCurrentLevel();
}

void goIdle(ClientGame& game, const CommandLine&)
{
    // Repeating the command while the spawn is already delayed sends no second request.
    if (!game.isSpawnDelayed())
        game.requestSpawnDelayed(true);
}

void sendPrivateMessage(ClientGame& game, const CommandLine& words)
{
    // Two arguments are needed, as the message is everything from word 2 on: "/pm Ann see you"
    // sends "see you" to Ann.
    if (!require(game, words.has(2), "!!! Usage: /pm <player name> <message>"))
        return;

    const auto name = readPlayerName(game, words);
    // Without a game type there is nobody to carry the message, and it is dropped without a word.
    if (name && game.getGameType())
        game.getGameType()->c2sSendChatPM(*name, words.getTextFrom(2));
}

void mute(ClientGame& game, const CommandLine& words)
{
    if (!require(game, words.has(1), "!!! Usage: /mute <player name>"))
        return;
    const auto name = readPlayerName(game, words);
    if (!name)
        return;

    // The same command mutes and unmutes. The list is searched with the name readPlayerName
    // returned, not with the word as typed.
    if (game.isOnMuteList(*name)) {
        game.removeFromMuteList(*name);
        game.displaySuccessMessage("Player %s has been unmuted", name->c_str());
    } else {
        game.addToMuteList(*name);
        game.displaySuccessMessage("Player %s has been muted", name->c_str());
    }
}

void muteVoice(ClientGame& game, const CommandLine& words)
{
    if (!require(game, words.has(1), "!!! Usage: /vmute <player name>"))
        return;
    const auto name = readPlayerName(game, words);
    if (!name)
        return;

    // Voice has its own list, so muting a player's voice leaves his text messages alone, and the
    // other way round.
    if (game.isOnVoiceMuteList(*name)) {
        game.removeFromVoiceMuteList(*name);
        game.displaySuccessMessage("Voice for %s has been unmuted", name->c_str());
    } else {
        game.addToVoiceMuteList(*name);
        game.displaySuccessMessage("Voice for %s has been muted", name->c_str());
    }
}

void setServerVolume(ClientGame& game, const CommandLine& words)
{
    // The test is whether a volume was read, not whether it is nonzero, so 0 gets through and
    // mutes. The server is sent the whole number from 0 to 10, which fits an S8, and not a gain.
    if (const auto volume = acceptVolume(game, words, "Server alerts chat"))
        game.getConnectionToServer()->c2sSetServerAlertVolume(static_cast<S8>(*volume));
}

void setMusicVolume(ClientGame& game, const CommandLine& words)
{
    if (const auto volume = acceptVolume(game, words, "Music"))
        game.getSettings()->getIniSettings()->setMusicVolume(toGain(*volume));
}

void setEffectsVolume(ClientGame& game, const CommandLine& words)
{
    if (const auto volume = acceptVolume(game, words, "SFX"))
        game.getSettings()->getIniSettings()->effectsVolume = toGain(*volume);
}

void setVoiceVolume(ClientGame& game, const CommandLine& words)
{
    const auto volume = acceptVolume(game, words, "Voice chat");
    if (!volume)
        return;

    // The server sends no voices to a player who does not listen.
    F32& gain = game.getSettings()->getIniSettings()->voiceChatVolume;
    const bool listens = *volume != 0;
    // Compared with the old gain, so this must come before the assignment below. Going from 0.5 to
    // 0 tells the server to stop, from 0 to 3 to start again, and from 0.5 to 0.8 sends nothing.
    if (listens != (gain != 0))
        game.getConnectionToServer()->s2rVoiceChatEnable(listens);
    gain = toGain(*volume);
}

void playNextTrack(ClientGame&, const CommandLine&)
{
    SoundSystem::playNextTrack();
}

void playPrevTrack(ClientGame&, const CommandLine&)
{
    SoundSystem::playPrevTrack();
}

}  // namespace Vorn::Commands
