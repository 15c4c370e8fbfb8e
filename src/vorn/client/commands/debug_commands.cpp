/*
 * Switches extra views on and off and sets up conditions for testing. The commands that look into
 * zones, ids, paths or robots ask isTestServerCheck first; the others work on any server. showBots
 * goes out as a request through the GameType, while pauseBots and stepBots act directly on the
 * EventManager of this process.
 */
#include "vorn/client/commands/command_handlers.h"
#include "vorn/client/hud/game_screen.h"
#include "vorn/client/session/client_game.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/core/config/game_settings.h"
#include "vorn/game/protocol/game_connection.h"
#include "vorn/game/rules/game_type.h"
#include "vorn/game/scripting/event_manager.h"
#include "vorn/media/gfx/gl_utils.h"

namespace Vorn::Commands {
namespace {

constexpr F32 MinLineWidth = 0.125f;
constexpr F32 MaxLineWidth = 255;
// Holds for each direction by itself, not for the sum of both.
constexpr S32 MaxLagMs = 5000;

bool isValidLag(S32 ms)
{
    return ms >= 0 && ms <= MaxLagMs;
}

/// From a percentage to a chance.
std::optional<F32> readPacketLoss(const std::string& word)
{
    // An empty word reads as 0, so a percentage that was left out means no loss.
    const std::optional<F64> percent = readFiniteNumber(word);
    if (!percent || *percent < 0 || *percent > 100)
        return std::nullopt;
    // 25 percent becomes 0.25.
    return static_cast<F32>(*percent / 100);
}

}  // namespace

void showCoordinates(ClientGame& game, const CommandLine&)
{
    game.getGameScreen()->getView().toggleShowCoordinates();
}

void showZones(ClientGame& game, const CommandLine&)
{
    if (isTestServerCheck(game, "!!! Zones can only be displayed on a test server"))
        game.getGameScreen()->getView().toggleShowBotZones();
}

void showIds(ClientGame& game, const CommandLine&)
{
    if (isTestServerCheck(game, "!!! Ids can only be displayed on a test server"))
        game.getGameScreen()->getView().toggleShowObjectIds();
}

void showPaths(ClientGame& game, const CommandLine&)
{
    if (isTestServerCheck(game, "!!! Robots can only be shown on a test server"))
        game.getGameScreen()->getView().toggleShowBotPaths();
}

void showBots(ClientGame& game, const CommandLine&)
{
    if (isTestServerCheck(game, "!!! Robots can only be displayed on a test server") && game.getGameType())
        game.getGameType()->c2sShowBots();
}

void showObjectOutlines(ClientGame& game, const CommandLine&)
{
    game.toggleShowAllObjectOutlines();
}

void pauseBots(ClientGame& game, const CommandLine&)
{
    if (isTestServerCheck(game, "!!! Robots can only be frozen on a test server"))
        EventManager::get()->togglePauseStatus();
}

void stepBots(ClientGame& game, const CommandLine& words)
{
    // Only a missing count turns into 1; a given one is passed on as it reads.
    if (isTestServerCheck(game, "!!! Robots can only be stepped on a test server"))
        EventManager::get()->addSteps(words.has(1) ? stringToInt(words[1]) : 1);
}

void setLineWidth(ClientGame& game, const CommandLine& words)
{
    // An empty word would read as 0 too, so it needs the separate test below. A word without a
    // number at its start also gives 0, which the clamp raises to MinLineWidth.
    const std::optional<F64> width = readFiniteNumber(words[1]);
    if (!require(game, !words[1].empty() && width, "!!! Need to supply line width"))
        return;

    LineWidth::setStandard(std::clamp(static_cast<F32>(*width), MinLineWidth, MaxLineWidth));
    // Comes second, because it hands the new standard on to GL.
    setGLLineWidth(LineWidth::standard());
}

void setMaxFps(ClientGame& game, const CommandLine& words)
{
    const S32 rate = stringToInt(words[1]);
    if (require(game, rate > 0, "!!! Usage: /maxfps <frame rate>, default = 100"))
        game.getSettings()->getIniSettings()->maxFPS = rate;
}

void simulateLag(ClientGame& game, const CommandLine& words)
{
    const S32 lag = stringToInt(words[1]);
    const std::optional<F32> sendLoss = readPacketLoss(words[2]);
    // All the values are checked before the connection is touched, so a refusal leaves the earlier
    // simulation as it was.
    if (!require(game, isValidLag(lag), "!!! Send lag too high or invalid") ||
        !require(game, sendLoss.has_value(), "!!! Send packet loss must be between 0 and 100 percent"))
        return;

    // A single lag is that of the round trip.
    const S32 sendLag = words.has(3) ? lag : lag / 2;
    // Taking the remainder and not another half keeps odd sums whole: /lag 101 gives 50 for
    // sending and 51 for receiving. With /lag 200 10 50 the 200 counts for sending alone, and
    // receiving gets 50.
    const S32 receiveLag = words.has(3) ? stringToInt(words[3]) : lag - sendLag;
    // Without a fourth number, the loss for sending holds in both directions.
    const std::optional<F32> receiveLoss = words.has(4) ? readPacketLoss(words[4]) : sendLoss;
    if (require(game, receiveLoss.has_value(), "!!! Receive packet loss must be between 0 and 100 percent") &&
        require(game, isValidLag(receiveLag), "!!! Receive lag too high or invalid"))
        game.getConnectionToServer()->setSimulatedNetParams(*sendLoss, sendLag, *receiveLoss, receiveLag);
}

}  // namespace Vorn::Commands
