#include "vorn/game/modes/core_game_type.h"

#include "vorn/game/modes/core_item.h"
#include "vorn/game/modes/mode_rules.h"
#include "vorn/game/protocol/message_color.h"
#include "vorn/game/rules/client_info.h"
#include "vorn/game/rules/game_client.h"
#include "vorn/game/ship/ship.h"
#include "vorn/media/art/item_art.h"
#include "vorn/media/gfx/shapes.h"

#include <ranges>

namespace Vorn {
namespace {

constexpr S32 PlayerPointsPerCore = 5;

constexpr S32 OrnamentDrop = 16;
constexpr S32 OrnamentSize = 20;
constexpr F32 WarningRadius = 15;
constexpr U32 WarningBlinkMs = 300;
constexpr F32 WarningBlinkAlpha = 0.6f;

}  // namespace

QOR_IMPLEMENT_CLASS(CoreGameType, Qor::NetClassGroupGameMask, Qor::NetClassTypeObject, 0);

CoreGameType::CoreGameType() = default;
CoreGameType::~CoreGameType() = default;

bool CoreGameType::processArguments(S32 argc, const char** argv, Game*)
{
    if (argc > 0)
        readGameTime(argv[0]);
    return true;
}

std::string CoreGameType::toLevelCode() const
{
    return std::string(getClassName()) + " " + getGameTimeLevelCode();
}

Vector<GameParameter> CoreGameType::getGameParameters() const
{
    Vector<GameParameter> parameters = GameType::getGameParameters();
    parameters.erase(findGameParameter(parameters, "Win Score"));
    return parameters;
}

S32 CoreGameType::getEventScore(ScoringGroup group, ScoringEvent event, S32 data) const
{
    if (group == ScoringGroup::Team)
        return NotScored;

    switch (event) {
    case ScoringEvent::EnemyCoreDestroyed:
        return PlayerPointsPerCore * data;
    case ScoringEvent::OwnCoreDestroyed:
        return -PlayerPointsPerCore * data;
    default:
        return getCombatScore(group, event);
    }
}

void CoreGameType::updateScore(ClientInfo* player, S32 team, ScoringEvent event, S32 data)
{
    if (isGameOver())
        return;

    if (player) {
        const S32 points = getEventScore(ScoringGroup::Individual, event, data);
        QOR_ASSERT(points != NotScored, "Bad score value");
        player->addScore(points);
    }

    const bool coreHasFallen = event == ScoringEvent::EnemyCoreDestroyed || event == ScoringEvent::OwnCoreDestroyed;
    if (!coreHasFallen || !getGame()->isValidTeam(team))
        return;

    changeCoreCount(team, -1);
    if (countTeamsWithAScore() <= 1)
        endGame();
}

void CoreGameType::changeCoreCount(S32 team, S32 change)
{
    if (!getGame()->isServer() || !getGame()->isValidTeam(team))
        return;

    Team& owner = *getGame()->getPlayingTeam(team);
    owner.addScore(change);
    updateLeadingTeamAndScore();
    s2cSetTeamScore(team, owner.getScore());
}

/// A score counts whether above or below 0: a reset of the scores leaves them apart from the cores still standing.
S32 CoreGameType::countTeamsWithAScore() const
{
    S32 count = 0;
    for (S32 team = 0; team < getGame()->getTeamCount(); ++team)
        if (getGame()->getPlayingTeam(team)->getScore() != 0)
            ++count;
    return count;
}

void CoreGameType::addCore(CoreItem* core, S32 team)
{
    mCores.push_back(core);
    changeCoreCount(team, 1);
}

void CoreGameType::removeCore(CoreItem* core)
{
    if (const S32 index = mCores.indexOf(core); index >= 0)
        mCores.eraseFast(index);
}

void CoreGameType::coreChangedTeam(S32 oldTeam, S32 newTeam)
{
    changeCoreCount(oldTeam, -1);
    changeCoreCount(newTeam, 1);
}

void CoreGameType::coreDestroyed(const ClientInfo* destroyer, S32 coreTeam, S32 data)
{
    const StringTableEntry teamName = getGame()->getTeamName(coreTeam);
    const bool isOwn = destroyer && destroyer->getTeamIndex() == coreTeam;

    if (destroyer)
        broadcastMessage(MessagePaleGreen, SFXFlagCapture,
                         isOwn ? "%e0 destroyed own %e1 Core!" : "%e0 destroyed a %e1 Core!",
                         {destroyer->getName(), teamName});
    else
        broadcastMessage(MessagePaleGreen, SFXFlagCapture, "Something destroyed a %e0 Core!", {teamName});

    // The destroyer is named, but gets no points.
    updateScore(nullptr, coreTeam, isOwn ? ScoringEvent::OwnCoreDestroyed : ScoringEvent::EnemyCoreDestroyed, data);
}

bool CoreGameType::isTeamCoreBeingAttacked(S32 team) const
{
    return std::ranges::any_of(
        mCores, [team](const CoreItem* core) { return core && core->getTeam() == team && core->isBeingAttacked(); });
}

void CoreGameType::renderInterfaceOverlay(S32 canvasWidth, S32 canvasHeight) const
{
    GameType::renderInterfaceOverlay(canvasWidth, canvasHeight);
    const Ship* ship = getGame()->client().getLocalPlayerShip();
    if (!ship)
        return;

    for (const CoreItem* core : mCores | std::views::reverse)
        if (core && core->getTeam() != ship->getTeam())
            renderObjectiveArrow(core, canvasWidth, canvasHeight);
}

void CoreGameType::renderScoreboardOrnament(S32 team, S32 x, S32 y) const
{
    const Point centre(x, y + OrnamentDrop);
    renderCoreSimple(centre, getTeamColor(team), OrnamentSize);
    if (!isTeamCoreBeingAttacked(team))
        return;

    if (getGame()->getCurrentTime() % WarningBlinkMs <= WarningBlinkMs / 2)
        drawCircle(centre, WarningRadius, &Colors::Yellow, WarningBlinkAlpha);
    else
        drawCircle(centre, WarningRadius, &Colors::Red80);
}

}  // namespace Vorn
