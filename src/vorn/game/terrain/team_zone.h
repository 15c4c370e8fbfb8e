#pragma once

#include "vorn/game/world/zone.h"

namespace Vorn {

/// A zone that belongs to a team, and that every client always has. Its level line gives the team, then the polygon.
class TeamZone : public GameZone
{
public:
    bool hasTeam() const override { return true; }
    bool canBeHostile() const override { return true; }
    bool canBeNeutral() const override { return true; }

    void onAddedToGame(Game* game) override;

    bool processArguments(S32 argc, const char** argv, Game* game) override;
    std::string toLevelCode() const override;

protected:
    explicit TeamZone(U8 typeNumber);
};

}  // namespace Vorn
