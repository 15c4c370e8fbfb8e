// What each chat command does. A handler checks the player's role and the arguments only to answer at once; the server
// checks again. One that refuses shows why and sends nothing. There is always a connection, but between levels there
// is no GameType, and a command that needs one then does nothing.
#pragma once

#include "vorn/client/commands/chat_commands.h"

#include <optional>

namespace Vorn::Commands {

using Handler = void(ClientGame& game, const CommandLine& words);

// For every player (player_commands.cpp)
Handler downloadLevel, rateLevel, submitPassword, getMap, goIdle, sendPrivateMessage, mute, muteVoice;
Handler setServerVolume, setMusicVolume, setEffectsVolume, setVoiceVolume, playNextTrack, playPrevTrack;

// Levels and robots (level_commands.cpp)
Handler nextLevel, previousLevel, restartLevel, randomLevel, chooseLevel, showNextLevel, showPreviousLevel;
Handler addTime, setTime, setScore, resetScore, addBot, addBots, kickBot, kickBots;

// For admins and owners (admin_commands.cpp)
Handler announce, kick, ban, banIp, muteGlobally, renamePlayer, setMaxBots, shuffleTeams, togglePause, clearCache;
Handler setLevelChangePassword, setServerPassword, setAdminPassword, setOwnerPassword;
Handler setLevelDir, setServerName, setServerDescription, deleteCurrentLevel, undeleteLevel, shutDown;

// For designers and developers (debug_commands.cpp)
Handler showCoordinates, showZones, showIds, showPaths, showBots, showObjectOutlines, pauseBots, stepBots;
Handler setLineWidth, setMaxFps, simulateLag;

// What the handlers share (command_handlers.cpp)

/// Passes the condition on, and shows the refusal when it is false.
bool require(ClientGame& game, bool condition, const char* refusal);
bool hasOwner(ClientGame& game, const char* refusal);
bool hasAdmin(ClientGame& game, const char* refusal);
bool hasLevelChange(ClientGame& game, const char* refusal);
bool isTestServerCheck(ClientGame& game, const char* refusal);

bool startsWithDigit(const std::string& word);
/// The number that the word starts with, or 0. Nothing for "nan", "inf" or a number too large for an F32.
std::optional<F64> readFiniteNumber(const std::string& word);

}  // namespace Vorn::Commands
