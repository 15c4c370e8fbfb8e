#pragma once

#include "vorn/client/helpers/helper_menu.h"

namespace Vorn {

/// Shows an admin a random way to deal the players to the teams, and asks the server for it if he accepts.
class TeamShuffleHelper : public HelperMenu
{
public:
    /// Holds copies, as players and teams may be gone while the helper is still being drawn.
    struct ProposedTeam
    {
        std::string name;
        Color color;
        Vector<std::string> players;
    };

    using HelperMenu::HelperMenu;

    /// Draws a new proposal.
    void shuffle();
    /// By team index.
    const Vector<ProposedTeam>& getProposal() const { return mTeams; }

    HelperType getType() const override { return ShuffleTeamsHelperType; }
    bool isMovementDisabled() const override { return true; }
    void onActivated() override;
    void render() override;
    /// Uses up every key.
    bool processInputCode(InputCode code) override;

protected:
    const char* getCancelMessage() const override { return "Shuffle canceled -- teams unchanged"; }

private:
    ProposedTeam& pickTeamWithRoom();
    void requestTeamChanges() const;

    S32 getWidestName() const;
    void calcPlacements();
    void renderTeam(const ProposedTeam& team, S32 left, S32 top) const;

    Vector<ProposedTeam> mTeams;
    S32 mPlayersPerTeam = 0;  ///< At most.

    // The grid of the teams' panels
    S32 mColumns = 0;
    S32 mColumnWidth = 0;
    S32 mRowHeight = 0;
    S32 mLeftMargin = 0;
    S32 mTopMargin = 0;
};

}  // namespace Vorn
