#pragma once

#include "vorn/game/world/polygon_object.h"

namespace Vorn {

/// A solid wall as levels, scripts and the editor describe it. Adding it to a game builds the barrier that movers
/// collide with; the polygon itself is neither solid nor drawn in play.
class PolyWall : public PolygonObject
{
public:
    QOR_DECLARE_CLASS(PolyWall);

    PolyWall();
    PolyWall* clone() const override;

    void onPointsChanged() override;
    void addToGame(Game* game, GridDatabase* database) override;
    void onAddedToGame(Game* game) override;

    /// Unlike other objects, walls read the whole line, with its keyword. This also reads the old "BarrierMakerS"
    /// line, and logs that it is deprecated.
    bool processArguments(S32 argc, const char** argv, Game* game) override;
    std::string toLevelCode() const override;

    /// Throws a `LuaException` when a barrier has been built from the wall, which would not follow a change.
    void checkScriptMayModify(lua_State* L) const;
    void setPosFromLua(lua_State* L, S32 index) override;
    void setGeomFromLua(lua_State* L, S32 index) override;

    S32 getRenderSortValue() const override { return -1; }
    void renderDock() override;
    F32 getEditorRadius(F32 currentScale) const override;
    const char* getOnScreenName() const override { return "PolyWall"; }
    const char* getPrettyNamePlural() const override { return "PolyWalls"; }
    const char* getOnDockName() const override { return "PolyWall"; }
    const char* getEditorHelpString() const override;

private:
    bool mAlreadyAdded = false;
};

}  // namespace Vorn
