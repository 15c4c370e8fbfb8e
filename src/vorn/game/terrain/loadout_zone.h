#pragma once

#include "vorn/game/terrain/team_zone.h"

namespace Vorn {

/// Where the loadout that a player has chosen takes effect. It serves its own team, or everybody when it is neutral.
class LoadoutZone : public TeamZone
{
public:
    QOR_DECLARE_CLASS(LoadoutZone);

    LoadoutZone();
    LoadoutZone* clone() const override;

    bool collide(QbObject* other) override;

    void render() override;
    void renderEditor(F32 currentScale, bool snappingToWallCorners) override;
    void renderDock() override;
    const char* getOnScreenName() const override { return "Loadout"; }
    const char* getPrettyNamePlural() const override { return "Loadout Zones"; }
    const char* getOnDockName() const override { return "Loadout"; }
    const char* getEditorHelpString() const override;
};

}  // namespace Vorn
