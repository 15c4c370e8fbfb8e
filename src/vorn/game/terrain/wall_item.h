#pragma once

#include "vorn/game/world/qb_object.h"

namespace Vorn {

/// A wall as levels, scripts and the editor describe it: a centre line with a width. Adding it to a game builds the
/// barriers that movers collide with; the item itself is neither solid nor drawn in play.
class WallItem : public CentroidObject
{
public:
    static constexpr S32 MinWidth = 1;
    static constexpr S32 MaxWidth = 2500;
    static constexpr S32 DefaultWidth = 50;

    WallItem();
    WallItem* clone() const override;

    S32 getWidth() const { return mWidth; }
    void setWidth(S32 width);
    /// Goes up to the next multiple of `step`, or down to the previous one for a negative step.
    void changeWidth(S32 step);

    /// Two points for each stretch of the centre line, drawn out far enough to close the corners.
    const Vector<Point>& getExtendedEndPoints() const { return mExtendedEndPoints; }
    void computeExtendedEndPoints();

    /// The extent is that of the wall's segments, and so is set by the `WallSegmentManager`.
    Rect calcExtents() const override { return getExtent(); }
    void onPointsChanged() override;

    void addToGame(Game* game, GridDatabase* database) override;
    void onAddedToGame(Game* game) override;

    bool hasTeam() const override { return false; }
    bool canBeHostile() const override { return false; }
    bool canBeNeutral() const override { return false; }

    /// Unlike other objects, walls read the whole line, with its keyword.
    bool processArguments(S32 argc, const char** argv, Game* game) override;
    std::string toLevelCode() const override;

    /// Throws a `LuaException` when barriers have been built from the wall, which would not follow a change.
    void checkScriptMayModify(lua_State* L) const;
    void setPosFromLua(lua_State* L, S32 index) override;
    void setGeomFromLua(lua_State* L, S32 index) override;

    void renderEditor(F32 currentScale, bool snappingToWallCorners) override;
    F32 getEditorRadius(F32 currentScale) const override;
    const char* getOnScreenName() const override { return "Wall"; }
    const char* getPrettyNamePlural() const override { return "Walls"; }
    const char* getOnDockName() const override { return "Wall"; }
    const char* getEditorHelpString() const override { return "Walls define the general form of your level."; }
    const char* getInstructionMsg(S32) const override { return "[+] and [-] to change width"; }
    void fillAttributesVectors(Vector<std::string>& keys, Vector<std::string>& values) const override;

private:
    S32 mWidth = DefaultWidth;
    bool mAlreadyAdded = false;
    Vector<Point> mExtendedEndPoints;
};

}  // namespace Vorn
