#pragma once

#include "vorn/game/world/simple_line.h"

namespace Vorn {

class GridDatabase;
class MoveObject;

/// An arrow that flings the ships that touch it along itself. A client predicts the same push for its own ship.
///
/// Vertex 0 is the arrow's base. Vertex 1 only gives its direction, as all arrows have one size.
class SpeedZone : public SimpleLine
{
public:
    QOR_DECLARE_CLASS(SpeedZone);

    static constexpr U16 MinSpeed = 500;
    static constexpr U16 MaxSpeed = 5000;
    static constexpr U16 DefaultSpeed = 2000;
    /// Every ship sweeps against the arrows in its way, and passes through those that push it, each pass a sweep
    /// more; a server's game holds this many at most, whoever makes them. A level beyond is refused, and a script's
    /// arrow beyond is not added.
    static constexpr S32 MaxInGame = 1000;

    SpeedZone();
    SpeedZone* clone() const override;

    /// Empty when `added` more fit into the game of that database; else why not.
    static std::string findExcess(const GridDatabase& database, S32 added);

    /// Replaces `points` by the two chevrons, six points each, and `outline` by the polygon around both.
    static void generatePoints(const Point& start, const Point& towards, Vector<Point>& points, Vector<Point>& outline);
    /// Lays the arrow out as it points now.
    void preparePoints();

    U16 getSpeed() const { return mSpeed; }
    /// Keeps to `MinSpeed` and `MaxSpeed`.
    void setSpeed(U16 speed);
    /// Scripts may go beyond those.
    void setSpeedUnclamped(U16 speed) { mSpeed = speed; }
    /// Whether a ship is put on the centre line, and so always leaves on the same course.
    bool getSnapping() const { return mSnapEnabled; }
    void setSnapping(bool snapping) { mSnapEnabled = snapping; }
    /// In radians per second.
    F32 getRotateSpeed() const { return mRotateSpeed; }

    const Vector<Point>* getOutline() const override { return &mPolyBounds; }
    const Vector<Point>* getCollisionPoly() const override { return &mPolyBounds; }
    Rect calcExtents() const override;
    void onGeomChanging() override { onPointsChanged(); }
    void onPointsChanged() override;

    void onAddedToGame(Game* game) override;
    void idle(IdleCallPath path) override;
    /// Only a turning one has work in its idle.
    bool isAtRest() const override { return mRotateSpeed == 0; }
    bool collide(QbObject* other) override;
    bool collided(QbObject* other, U32 stateIndex) override;

    bool hasTeam() const override { return false; }
    bool canBeHostile() const override { return false; }
    bool canBeNeutral() const override { return false; }

    bool processArguments(S32 argc, const char** argv, Game* game) override;
    std::string toLevelCode() const override;

    U32 packUpdate(GhostConnection* connection, U32 updateMask, BitStream* stream) override;
    void unpackUpdate(GhostConnection* connection, BitStream* stream) override;

    S32 getRenderSortValue() const override { return 0; }
    void render() override;

    void renderEditor(F32 currentScale, bool snappingToWallCorners) override;
    Color getEditorRenderColor() const override { return Colors::Red; }
    const Vector<Point>* getEditorHitPoly() const override { return SimpleLine::getOutline(); }
    const char* getOnScreenName() const override { return "GoFast"; }
    const char* getPrettyNamePlural() const override { return "GoFasts"; }
    const char* getOnDockName() const override { return "GoFast"; }
    const char* getEditorHelpString() const override { return "Makes ships go fast in direction of arrow. [P]"; }
    void fillAttributesVectors(Vector<std::string>& keys, Vector<std::string>& values) const override;

private:
    static constexpr U32 HitMask = 0x2;

    /// Vertex 1, turned about the base as far as the arrow has rotated.
    Point getTurnedEnd() const;
    bool isAlreadyLaunched(const Point& velocity, const Point& impulse) const;
    bool snapToCentreLine(MoveObject& ship, U32 stateIndex, const Point& direction, const Point& impulse) const;
    void announcePush(const QbObject& ship);
    void readOption(std::string_view word);

    /// While a ship is swept to a centre line, which no speed zone may stop.
    static inline bool sSnapping = false;

    Vector<Point> mArrowPoints;
    Vector<Point> mPolyBounds;
    U16 mSpeed = DefaultSpeed;
    bool mSnapEnabled = false;
    F32 mRotateSpeed = 0;
    U32 mUnpackInit = 0;  ///< How often a client has been sent the settings.
};

}  // namespace Vorn
