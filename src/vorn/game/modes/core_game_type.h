#pragma once

#include "vorn/game/rules/game_type.h"

namespace Vorn {

class CoreItem;

/// Core: a team's score is the number of its cores that still stand, and the last team with any wins.
class CoreGameType : public GameType
{
public:
    QOR_DECLARE_CLASS(CoreGameType);

    CoreGameType();
    ~CoreGameType() override;

    GameTypeId getGameTypeId() const override { return GameTypeId::Core; }
    const char* getShortName() const override { return "Core"; }
    Instructions getInstructionString() const override { return {"Destroy enemy Cores", nullptr}; }
    HelpItem getGameStartInlineHelpItem() const override { return HelpItem::CoreStart; }
    bool canBeIndividualGame() const override { return false; }

    /// There is no winning score, so the only word is the game's minutes.
    bool processArguments(S32 argc, const char** argv, Game* game) override;
    std::string toLevelCode() const override;
    Vector<GameParameter> getGameParameters() const override;

    S32 getEventScore(ScoringGroup group, ScoringEvent event, S32 data) const override;
    /// For the fall of a core, the team is the one that loses it.
    void updateScore(ClientInfo* player, S32 team, ScoringEvent event, S32 data) override;
    using GameType::updateScore;

    /// Gives the team a point.
    void addCore(CoreItem* core, S32 team);
    /// Leaves the scores as they are.
    void removeCore(CoreItem* core);
    void coreChangedTeam(S32 oldTeam, S32 newTeam);
    /// The destroyer may be null.
    void coreDestroyed(const ClientInfo* destroyer, S32 coreTeam, S32 data);
    bool isTeamCoreBeingAttacked(S32 team) const;

    void renderInterfaceOverlay(S32 canvasWidth, S32 canvasHeight) const override;
    void renderScoreboardOrnament(S32 team, S32 x, S32 y) const override;

private:
    /// Does nothing off the server, or for a team that does not play.
    void changeCoreCount(S32 team, S32 change);
    S32 countTeamsWithAScore() const;

    Vector<SafePtr<CoreItem>> mCores;  ///< Entries may have gone null.
};

}  // namespace Vorn
