#pragma once

#include "vorn/core/base/timer.h"
#include "vorn/game/weapons/burst.h"

namespace Vorn {

/// Lies hidden, arms itself once nothing is near, and from then on explodes when something comes near. Mines that
/// a blast of another mine reaches go off a moment later, in a chain.
class Mine : public Burst
{
public:
    QOR_DECLARE_CLASS(Mine);

    explicit Mine(const Point& pos = {}, QbObject* shooter = nullptr);
    Mine* clone() const override;

    bool isArmed() const { return mArmed; }

    void idle(IdleCallPath path) override;
    bool collide(QbObject* other) override;
    void damageObject(DamageInfo* info) override;

    U32 packUpdate(GhostConnection* connection, U32 updateMask, BitStream* stream) override;
    void unpackUpdate(GhostConnection* connection, BitStream* stream) override;

    void renderItem(const Point& pos) override;

    bool hasTeam() const override { return false; }
    bool canBeHostile() const override { return false; }
    bool canBeNeutral() const override { return false; }

    bool canAddToEditor() const override { return true; }
    void renderEditor(F32 currentScale, bool snappingToWallCorners) override;
    void renderDock() override;
    const char* getOnScreenName() const override { return "Mine"; }
    const char* getPrettyNamePlural() const override { return "Mines"; }
    const char* getOnDockName() const override { return "Mine"; }
    const char* getEditorHelpString() const override;

private:
    static constexpr U32 ArmedMask = 0x80;

    bool isSomethingNear() const;

    bool mArmed = false;
    Timer mChainTimer;
};

}  // namespace Vorn
