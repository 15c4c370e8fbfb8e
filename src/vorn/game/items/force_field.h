#pragma once

#include "vorn/game/items/engineered_item.h"

namespace Vorn {

/// The beam of a projector. It stops everything but the ships of its own team, for which it drops until it is clear
/// again.
class ForceField : public QbObject
{
public:
    QOR_DECLARE_CLASS(ForceField);

    static constexpr F32 MaxLength = 2500;

    explicit ForceField(S32 team = TeamNeutral, const Point& start = {}, const Point& end = {});

    /// The beam's rectangle. Its long sides join the first two corners and the last two.
    static Vector<Point> computeGeom(const Point& start, const Point& end, F32 scale = 1);
    /// The area that a beam counts as taking up.
    static Rect computeBounds(const Point& start, const Point& end);
    /// The wall on which a beam ends. Without one it is null, and the beam has its full length.
    static DatabaseObject* findForceFieldEnd(const GridDatabase* database, const Point& start, const Point& normal,
                                             Point& end);

    bool isUp() const { return mFieldUp; }

    void idle(IdleCallPath path) override;
    /// Only a server's field that is down has its time to come back to count.
    bool isAtRest() const override { return isGhost() || mDownTimer.getCurrent() == 0; }
    bool collide(QbObject* other) override;

    const Vector<Point>* getOutline() const override { return &mOutline; }
    const Vector<Point>* getCollisionPoly() const override { return &mOutline; }
    Rect calcExtents() const override { return computeBounds(mStart, mEnd); }

    U32 packUpdate(GhostConnection* connection, U32 updateMask, BitStream* stream) override;
    void unpackUpdate(GhostConnection* connection, BitStream* stream) override;

    S32 getRenderSortValue() const override { return 0; }
    void render() override;

    bool canAddToEditor() const override { return false; }

private:
    static constexpr U32 InitialMask = 0x4;
    static constexpr U32 StatusMask = 0x8;

    void setEnds(const Point& start, const Point& end);

    Point mStart;
    Point mEnd;
    Vector<Point> mOutline;
    Timer mDownTimer;
    bool mFieldUp = true;
};

/// Holds up a force field from its tip to the opposite wall for as long as it is enabled.
class ForceFieldProjector : public EngineeredItem
{
public:
    QOR_DECLARE_CLASS(ForceFieldProjector);

    explicit ForceFieldProjector(S32 team = TeamNeutral, const Point& anchor = {}, const Point& normal = {1, 0});
    ForceFieldProjector* clone() const override;

    static Point getForceFieldStartPoint(const Point& anchor, const Point& normal, F32 scale = 1);
    /// Where the field runs, whether or not it is there.
    void getForceFieldStartAndEndPoints(Point& start, Point& end) const;

    void idle(IdleCallPath path) override;
    bool isAtRest() const override { return isGhost() || !isHealing(); }
    void onPointsChanged() override;

    Point getScriptPos() const override;
    void setTeamFromLua(lua_State* L, S32 index) override;
    void removeForScript() override;

    void render() override;
    void renderEditor(F32 currentScale, bool snappingToWallCorners) override;
    void renderDock() override;

    /// Finds the editor's wall that the field ends on, and stretches the extent over the field.
    void recomputeFieldEnd();
    WallSegment* getEndSegment() const override { return mEndSegment; }
    void setEndSegment(WallSegment* segment) override { mEndSegment = segment; }

    const char* getOnScreenName() const override { return "ForceFld"; }
    const char* getPrettyNamePlural() const override { return "Force Field Projectors"; }
    const char* getOnDockName() const override { return "ForceFld"; }
    const char* getEditorHelpString() const override;

protected:
    Vector<Point> getObjectGeometry(const Point& anchor, const Point& normal) const override;
    F32 getSelectionOffsetMagnitude() const override;
    void onEnabled() override;
    void onDisabled() override;
    void creditKill(ClientInfo& killer) override;

private:
    SafePtr<ForceField> mField;

    // Only the editor keeps these.
    SafePtr<WallSegment> mEndSegment;
    Point mForceFieldEndPoint;
};

}  // namespace Vorn
