#pragma once

#include "vorn/game/world/zone.h"

namespace Vorn {

/// The area in which ships hand in their flags. All of a level's open and close together; outside a Nexus game they
/// stay closed.
class NexusZone : public GameZone
{
public:
    QOR_DECLARE_CLASS(NexusZone);

    NexusZone();
    NexusZone* clone() const override;

    void onAddedToGame(Game* game) override;
    bool collide(QbObject* other) override;
    bool isOpen() const;

    /// Reads a polygon, or the old form: a centre and, optionally, half the width and height.
    bool processArguments(S32 argc, const char** argv, Game* game) override;
    std::string toLevelCode() const override;

    void render() override;
    void renderEditor(F32 currentScale, bool snappingToWallCorners) override;
    void renderDock() override;

    const char* getOnScreenName() const override { return "Nexus"; }
    const char* getOnDockName() const override { return "Nexus"; }
    const char* getPrettyNamePlural() const override { return "Nexii"; }
    const char* getEditorHelpString() const override;

    /// Makes every Nexus glow.
    QOR_DECLARE_RPC(s2cFlagsReturned, ());

private:
    bool readRectangle(Vector<const char*>& numbers, F32 gridSize);
};

}  // namespace Vorn
