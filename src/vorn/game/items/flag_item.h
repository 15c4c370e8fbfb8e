#pragma once

#include "vorn/game/world/mountable_item.h"

namespace Vorn {

class GoalZone;

/// The flag of the flag games. It knows its home and the goal zone it sits in; what a touch or a drop means is up to
/// the game type.
class FlagItem : public MountableItem
{
public:
    QOR_DECLARE_CLASS(FlagItem);

    static constexpr F32 Radius = 24;

    FlagItem();
    FlagItem(const Point& pos, bool collideable, F32 radius, F32 mass);
    /// A flag thrown into play. With `useDropDelay`, no ship can take it at first.
    FlagItem(const Point& pos, const Point& vel, bool useDropDelay);
    ~FlagItem() override;
    FlagItem* clone() const override;

    void onAddedToGame(Game* game) override;

    /// Whether the flag has not been carried since it was placed or sent home.
    bool isAtHome() const { return mIsAtHome; }
    /// Moves the flag to a free flag spawn that its team may use, which becomes its home.
    virtual void sendHome();

    GoalZone* getZone() const;
    /// Clear the zone before setting another, or the first stays marked as holding a flag.
    void setZone(GoalZone* zone);

    /// How many flags the object stands for. Only the bundle on a Nexus player's ship can change that.
    virtual U32 getFlagCount() const { return 1; }
    virtual void changeFlagCount(U32 count);

    /// For the game type, to time the flag's points or its return. Clients don't see it.
    Timer& getTimer() { return mTimer; }

    void mountToShip(Ship* ship) override;
    void dismount(DismountMode dismountMode) override;
    bool collide(QbObject* other) override;
    TestFunc getCollisionTestFunc() const override { return isFlagCollideableType; }

    bool processArguments(S32 argc, const char** argv, Game* game) override;
    std::string toLevelCode() const override;

    U32 packUpdate(GhostConnection* connection, U32 updateMask, BitStream* stream) override;
    void unpackUpdate(GhostConnection* connection, BitStream* stream) override;

    void renderItem(const Point& pos) override;
    void renderItemAlpha(const Point& pos, F32 alpha) override;
    void renderDock() override;

    const char* getOnScreenName() const override { return "Flag"; }
    const char* getPrettyNamePlural() const override { return "Flags"; }
    const char* getOnDockName() const override { return "Flag"; }
    const char* getEditorHelpString() const override { return "Flag item, used by a variety of game types."; }

protected:
    /// The highest update bit of this class.
    static constexpr U32 ZoneMask = 0x100;

private:
    Vector<Point> findFreeSpawnPoints() const;

    Point mInitialPos;
    bool mIsAtHome = true;
    S32 mSpawnTime = 0;  ///< From the level line, for the flag spawn that it also stands for.
    SafePtr<GoalZone> mZone;
    Timer mTimer;
};

}  // namespace Vorn
