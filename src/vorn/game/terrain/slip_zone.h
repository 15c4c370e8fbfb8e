#pragma once

#include "vorn/game/world/zone.h"

namespace Vorn {

/// An area in which ships answer the controls sluggishly. Every client has it, because prediction needs it.
class SlipZone : public GameZone
{
public:
    QOR_DECLARE_CLASS(SlipZone);

    static constexpr F32 DefaultSlipAmount = 0.1f;

    SlipZone();
    SlipZone* clone() const override;

    /// The factor for the acceleration of a ship whose centre is inside.
    F32 getSlipAmount() const { return mSlipAmount; }

    void onAddedToGame(Game* game) override;

    bool processArguments(S32 argc, const char** argv, Game* game) override;
    std::string toLevelCode() const override;

    U32 packUpdate(GhostConnection* connection, U32 updateMask, BitStream* stream) override;
    void unpackUpdate(GhostConnection* connection, BitStream* stream) override;

    void render() override;
    void renderEditor(F32 currentScale, bool snappingToWallCorners) override;
    void renderDock() override { render(); }
    const char* getOnScreenName() const override { return "Inertia"; }
    const char* getPrettyNamePlural() const override { return "Inertia zones"; }
    const char* getOnDockName() const override { return "Inertia"; }
    const char* getEditorHelpString() const override { return "Areas of higher than normal inertia."; }

private:
    F32 mSlipAmount = DefaultSlipAmount;
};

}  // namespace Vorn
