#pragma once

#include "vorn/game/weapons/burst.h"

namespace Vorn {

/// A hidden sensor that shows its surroundings to its team, or without teams to whoever laid it, until it is shot.
/// A neutral one serves everybody.
class SpyBug : public Burst
{
public:
    QOR_DECLARE_CLASS(SpyBug);

    /// The half-size of the square that it watches.
    static constexpr F32 Range = 300;

    explicit SpyBug(const Point& pos = {}, QbObject* shooter = nullptr);
    SpyBug* clone() const override;

    /// For the server.
    bool canBeSeenBy(const ClientInfo* player, bool isTeamGame) const;
    /// For a client, with the local player's team.
    bool canBeSeenByTeam(S32 team, bool isTeamGame) const;

    void onAddedToGame(Game* game) override;
    void idle(IdleCallPath path) override;
    bool collide(QbObject* other) override;
    void damageObject(DamageInfo* info) override;

    U32 packUpdate(GhostConnection* connection, U32 updateMask, BitStream* stream) override;
    void unpackUpdate(GhostConnection* connection, BitStream* stream) override;

    void renderItem(const Point& pos) override;

    bool processArguments(S32 argc, const char** argv, Game* game) override;
    std::string toLevelCode() const override;
    bool canBeHostile() const override { return false; }

    bool canAddToEditor() const override { return true; }
    void renderEditor(F32 currentScale, bool snappingToWallCorners) override;
    void renderDock() override;
    const char* getOnScreenName() const override { return "Spy Bug"; }
    const char* getPrettyNamePlural() const override { return "Spy Bugs"; }
    const char* getOnDockName() const override { return "Bug"; }
    const char* getEditorHelpString() const override;
};

}  // namespace Vorn
