#pragma once

#include "vorn/game/world/move_item.h"

namespace Vorn {

/// A drifting rock that kills unshielded ships. Each hit splits it into two of the next smaller size, and a hit
/// at size 1 destroys it.
class Asteroid : public VelocityItem
{
public:
    QOR_DECLARE_CLASS(Asteroid);

    static constexpr S32 DefaultSizeIndex = 3;
    static constexpr S32 MaxEditorSizeIndex = 5;
    /// The sizes that scripts count.
    static constexpr S32 SizeCount = 4;

    Asteroid();
    Asteroid* clone() const override;

    static F32 getAsteroidRadius(S32 sizeIndex);
    static F32 getAsteroidMass(S32 sizeIndex);
    static S32 getDesignCount();

    /// Larger is bigger; each step doubles radius and mass.
    S32 getInternalSizeIndex() const { return mSizeIndex; }
    /// For the editor, which stops at `MaxEditorSizeIndex`.
    void setInternalSizeIndex(S32 sizeIndex);
    /// Any size that an update can carry.
    void resize(S32 sizeIndex);

    void damageObject(DamageInfo* info) override;
    bool collide(QbObject* other) override;
    TestFunc getCollisionTestFunc() const override { return isAsteroidCollideableType; }

    bool processArguments(S32 argc, const char** argv, Game* game) override;
    std::string toLevelCode() const override;

    U32 packUpdate(GhostConnection* connection, U32 updateMask, BitStream* stream) override;
    void unpackUpdate(GhostConnection* connection, BitStream* stream) override;

    bool isVisible() const override { return !mHasExploded; }
    void renderItem(const Point& pos) override;
    void renderDock() override;

    const char* getOnScreenName() const override { return "Asteroid"; }
    const char* getPrettyNamePlural() const override { return "Asteroids"; }
    const char* getOnDockName() const override { return "Ast."; }
    const char* getEditorHelpString() const override;
    void fillAttributesVectors(Vector<std::string>& keys, Vector<std::string>& values) const override;

private:
    static constexpr U32 ItemChangedMask = 0x80;

    void explode();
    void split();

    S32 mSizeIndex = DefaultSizeIndex;
    S32 mDesign;
    bool mHasExploded = false;
};

}  // namespace Vorn
