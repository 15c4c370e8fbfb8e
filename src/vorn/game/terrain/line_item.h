#pragma once

#include "vorn/game/world/qb_object.h"
#include "vorn/game/world/whole_state_flows.h"

namespace Vorn {

/// A line drawn on the map in its team's colour. Unless it is global or neutral, only that team sees it.
///
/// There may be more points than an update can hold, so they follow it in a remote call. Until that arrives a ghost
/// has none. A client has at most one such call on its way, however often a script reshapes the line
/// (`WholeStateFlows`).
class LineItem : public CentroidObject
{
public:
    QOR_DECLARE_CLASS(LineItem);

    static constexpr S32 MinWidth = 1;
    static constexpr S32 MaxWidth = 255;
    static constexpr S32 DefaultWidth = 2;

    LineItem();
    LineItem* clone() const override;

    /// Level files keep a width, but all lines are drawn alike.
    S32 getWidth() const { return mWidth; }
    void setWidth(S32 width, S32 min = MinWidth, S32 max = MaxWidth);
    bool isGlobal() const { return mGlobal; }
    void setGlobal(bool global);

    void onAddedToGame(Game* game) override;
    void idle(IdleCallPath path) override;
    /// Until a client lags behind its changes.
    bool isAtRest() const override { return !mFlows.hasWork(); }

    bool processArguments(S32 argc, const char** argv, Game* game) override;
    std::string toLevelCode() const override;
    void setPosFromLua(lua_State* L, S32 index) override;
    void setGeomFromLua(lua_State* L, S32 index) override;

    void onGhostAddBeforeUpdate(GhostConnection* connection) override;
    void onGhostAvailable(GhostConnection* connection) override;
    U32 packUpdate(GhostConnection* connection, U32 updateMask, BitStream* stream) override;
    void unpackUpdate(GhostConnection* connection, BitStream* stream) override;
    QOR_DECLARE_RPC(s2cSetGeom, (const Vector<Point>& points));

    bool isVisible() const override;
    S32 getRenderSortValue() const override { return 1; }
    void render() override;

    void renderEditor(F32 currentScale, bool snappingToWallCorners) override;
    Color getEditorRenderColor() const { return getColor(); }
    const char* getOnScreenName() const override { return "Line"; }
    const char* getPrettyNamePlural() const override { return "LineItems"; }
    const char* getOnDockName() const override { return "LineItem"; }
    const char* getEditorHelpString() const override;
    void fillAttributesVectors(Vector<std::string>& keys, Vector<std::string>& values) const override;

private:
    static constexpr U32 GlobalMask = 1U << 31;

    void sendPoints();
    RefPtr<Qor::NetEvent> makePointsCall();

    S32 mWidth = DefaultWidth;
    bool mGlobal = true;
    WholeStateFlows mFlows;
};

}  // namespace Vorn
