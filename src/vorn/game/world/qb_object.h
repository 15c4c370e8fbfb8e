#pragma once

#include "qor/base/string_table.h"
#include "qor/ghost/net_object.h"
#include "vorn/core/base/color.h"
#include "vorn/core/base/move.h"
#include "vorn/core/lua/lua_object.h"
#include "vorn/game/rules/team_constants.h"
#include "vorn/game/world/damage_info.h"
#include "vorn/game/world/editor_object.h"
#include "vorn/game/world/grid_database.h"
#include "vorn/game/world/idle_call_path.h"

#include <string>

namespace Vorn {

using Qor::GhostConnection;

class AwakeObjects;
class ClientInfo;
class ControlObjectConnection;
class Game;
class GameClient;

/// The copies that a moving object keeps of its position, velocity and angle.
enum MoveStateIndex : U32
{
    ActualState,      ///< Where physics has put it.
    RenderState,      ///< Where a client draws it.
    LastUpdateState,  ///< Where the server's last update put it.
    MoveStateCount,
};

/// The base of everything that lives in a level: a shape in a spatial database, an object that the server
/// replicates, something the editor can place and something scripts can see.
///
/// Once added to a game, an object belongs to that game's database, or as a ghost to its connection. Game code ends
/// it with `deleteObject`, never with `delete`, because whoever is calling may still be using it.
class QbObject : public DatabaseObject, public Qor::NetObject, public EditorObject, public LuaBound<QbObject>
{
public:
    /// Update bits that this class sets. Subclasses define the rest.
    static constexpr U32 GeomMask = 0x1;
    static constexpr U32 TeamMask = 0x2;

    QbObject();
    ~QbObject() override;
    QbObject* clone() const override;

    // Life in a game

    /// Without a database the object belongs to the game, but stays the caller's to delete.
    virtual void addToGame(Game* game, GridDatabase* database);
    virtual void onAddedToGame(Game* game);
    virtual void removeFromGame(bool deleteObject);
    /// Marks the object deleted, so that searches no longer find it, and has its game delete it after the delay.
    void deleteObject(U32 delayMs = 0);
    /// Takes the object out of the world and out of scripts' reach at once. A running game frees it later.
    virtual void removeForScript();

    virtual void idle(IdleCallPath path);
    /// Whether its idle has nothing to do until something gives it work: the idle pass then passes over it. Whatever
    /// gives a resting object work calls `wake`; an object whose idle depends on what lies around it never rests.
    virtual bool isAtRest() const { return false; }
    bool isResting() const { return mResting; }
    void wake();

    Game* getGame() const { return mGame; }
    /// Null unless the object's game is a client.
    GameClient* getClientGame() const;
    U32 getCreationTime() const { return mCreationTime; }

    // Identity

    S32 getSerialNumber() const { return mSerialNumber; }
    /// Positive when a level or a script gave it; the automatic ids are negative.
    S32 getId() const { return mId; }
    void setUserAssignedId(S32 id, bool permitZero);

    S32 getTeam() const { return mTeam; }
    void setTeam(S32 team);
    virtual bool hasTeam() const { return true; }
    virtual bool canBeHostile() const { return true; }
    virtual bool canBeNeutral() const { return true; }
    /// The colour that the game gives the object's team.
    Color getColor() const;

    ClientInfo* getOwner() const { return mOwner; }
    void setOwner(ClientInfo* owner);

    /// The words shown when this object kills a ship.
    const StringTableEntry& getKillString() const { return mKillString; }

    // Shape and motion

    void onGeomChanged() override;
    void onPointsChanged() override;
    void updateExtentInDatabase() { setExtent(calcExtents()); }

    virtual bool isMoveObject() const { return false; }
    virtual Point getVel() const { return {}; }

    /// The input that the object acts on. Its time is the length of the current tick.
    const Move& getCurrentMove() const { return mCurrentMove; }
    void setCurrentMove(const Move& move) { mCurrentMove = move; }
    void setCurrentMoveTime(U32 ms) { mCurrentMove.time = ms; }
    const Move& getLastMove() const { return mLastMove; }
    void setLastMove(const Move& move) { mLastMove = move; }

    // Collisions and damage

    /// Whether the object wants physical contact with `other`. It may act on the touch, as a pickup does.
    virtual bool collide(QbObject* other);
    /// Contact has been made. True when that consumed it, so that the mover passes through.
    virtual bool collided(QbObject* other, U32 stateIndex);

    /// Calls nest, and must come in pairs.
    void disableCollision();
    void enableCollision();
    bool isCollisionEnabled() const override { return mDisableCollisionCount == 0; }

    virtual F32 getHealth() const { return 1; }
    virtual bool isDestroyed() const { return false; }
    virtual void damageObject(DamageInfo* info);
    /// True once the object has done what it was for and only waits to be deleted: blasts neither damage nor push it.
    virtual bool isSpent() const { return false; }
    /// The points at which a repair beam coming from `from` can reach the object.
    virtual Vector<Point> getRepairLocations(const Point& from) const;

    /// What a blast's search returned: how many objects in all, which is what it cost, and of them those that the
    /// blast may still damage, watched, since its damage may destroy some of them before it reaches the rest.
    struct BlastSearch
    {
        Vector<SafePtr<QbObject>> targets;
        S32 found = 0;
    };
    /// What has already gone off lies in every later blast until it is deleted, and is left out at once.
    BlastSearch findBlastTargets(const Point& centre, S32 outerRadius, TestFunc test) const;
    /// Damages and pushes an object that a blast found, where the blast sees it: fully within the inner radius,
    /// fading out at the outer one. What has gone off since the search is passed over. True when it hit a ship.
    bool damageInBlast(QbObject& victim, const Point& centre, S32 innerRadius, S32 outerRadius, const DamageInfo& info,
                       F32 force);

    static bool segmentIntersectsObject(const QbObject* other, const Point& start, const Point& end, F32& time);
    bool circleIntersectsObject(const Point& centre, F32 radius) const;

    // Searches of the object's own database. They find nothing while it is in none.

    template <typename Filter>
    void findObjects(const Filter& filter, GridDatabase::ObjectList& fillVector, const Rect& area) const
    {
        if (getDatabase())
            getDatabase()->findObjects(filter, fillVector, area);
    }

    template <typename T = QbObject, typename Filter>
    Vector<T*> query(const Filter& filter, const Rect& area) const
    {
        return getDatabase() ? getDatabase()->query<T>(filter, area) : Vector<T*>();
    }

    template <typename Filter>
    QbObject* findObjectLOS(Filter filter, U32 stateIndex, const Point& start, const Point& end, F32& time,
                            Point& normal) const
    {
        if (!getDatabase())
            return nullptr;
        return static_cast<QbObject*>(getDatabase()->findObjectLOS(filter, stateIndex, start, end, time, normal));
    }

    // Replication

    bool onGhostAdd(GhostConnection* connection) override;
    void onGhostAddBeforeUpdate(GhostConnection* connection) override;
    F32 getUpdatePriority(GhostConnection* connection, U32 updateMask, S32 updateSkips) override;

    /// Makes this a client's copy, for an object that a client builds from level data.
    void markAsGhost();
    /// Sends the object to every client, wherever it is.
    void setScopeAlways();

    ControlObjectConnection* getControllingConnection() const { return mControllingConnection; }
    void setControllingConnection(ControlObjectConnection* connection);
    bool isControlled() const { return mControllingConnection.isValid(); }

    /// The state that a client predicts for the object it controls.
    virtual void writeControlState(BitStream* stream);
    virtual void readControlState(BitStream* stream);
    virtual void onMovesReplayed() {}

    /// A position in the connection's short form, which is relative to the viewer's ship.
    static void writePosition(GhostConnection* connection, const Point& pos, BitStream* stream);
    static Point readPosition(GhostConnection* connection, BitStream* stream);
    static void writeCompressedVelocity(const Point& vel, U32 maxMagnitude, BitStream* stream);
    static void readCompressedVelocity(Point& vel, U32 maxMagnitude, BitStream* stream);
    void packTeam(BitStream* stream) const;
    void unpackTeam(BitStream* stream);

    // Drawing

    virtual bool isVisible() const { return true; }
    /// Lower values are drawn first.
    virtual S32 getRenderSortValue() const { return 2; }
    /// Called for the layers -1, 0 and 1. The base calls `render` in the last.
    virtual void renderLayer(S32 layerIndex);
    virtual void render() {}

    // Level files

    /// Reads the words after the class name. False refuses the line.
    virtual bool processArguments(S32 argc, const char** argv, Game* game);
    virtual std::string toLevelCode() const;
    /// The first word of a level line: the name, with "!" and the id when the object was given one.
    std::string appendId(const std::string& name) const;

    // Scripts. Each setter reads its value at `index` of the stack.

    /// The position by which scripts know the object.
    virtual Point getScriptPos() const { return getPos(); }
    virtual void setTeamFromLua(lua_State* L, S32 index);
    virtual void setPosFromLua(lua_State* L, S32 index);
    virtual void setGeomFromLua(lua_State* L, S32 index);

    // The level editor

    virtual bool canAddToEditor() const { return true; }
    virtual const Vector<Point>* getEditorHitPoly() const { return getOutline(); }
    /// Where the vertex markers are drawn, relative to the vertices.
    virtual Point getEditorSelectionOffset(F32 currentScale) const;
    /// Where the mouse holds an object that was just dragged out of the dock.
    virtual Point getInitialPlacementOffset(U32 gridSize) const;
    virtual void setSnapped(bool snapped);
    void onPointsChangedHook() override { onPointsChanged(); }

    virtual void renderEditor(F32 currentScale, bool snappingToWallCorners);
    /// Marks the vertices that are selected or under the mouse.
    void renderEditorVertices(F32 currentScale) const;

    virtual void prepareForDock(Game* game, const Point& pos, S32 team);
    /// Turns this copy of a dock object into one of level size, and returns it.
    virtual QbObject* newObjectFromDock(F32 gridSize);
    virtual void renderDock();
    virtual Point getDockLabelPos() const;
    virtual void highlightDockItem();

    void unselect();
    virtual void unselectVerts() { unselectAllVerts(); }
    /// A clone with no vertex selected.
    QbObject* copy() const;
    /// A copy that counts as another object: it has its own serial number, and no game.
    QbObject* newCopy() const;

protected:
    Move mLastMove;
    Move mCurrentMove;
    StringTableEntry mKillString;

private:
    friend class AwakeObjects;
    friend class IdlePass;

    /// Its place among its game's awake objects. A copy starts in none.
    struct AwakeEntry
    {
        AwakeObjects* list = nullptr;
        S32 slot = -1;

        AwakeEntry() = default;
        AwakeEntry(const AwakeEntry&) {}
        AwakeEntry& operator=(const AwakeEntry&) { return *this; }
        void clear()
        {
            list = nullptr;
            slot = -1;
        }
    };

    void assignNewSerialNumber();
    void rest();
    void leaveAwakeObjects();

    Game* mGame = nullptr;
    SafePtr<ControlObjectConnection> mControllingConnection;
    SafePtr<ClientInfo> mOwner;
    U32 mDisableCollisionCount = 0;
    U32 mCreationTime = 0;
    S32 mTeam = TeamNeutral;
    S32 mSerialNumber = 0;
    S32 mId = 0;
    U8 mTypeBeforeDeletion = UnknownTypeNumber;
    bool mResting = false;
    AwakeEntry mAwakeEntry;
};

/// An object that scripts place by the centre of its shape.
class CentroidObject : public QbObject
{
public:
    Point getScriptPos() const override;
    void setPosFromLua(lua_State* L, S32 index) override;
};

/// The objects of a search, for a walk during which some of them may be destroyed.
template <typename T>
Vector<SafePtr<T>> watchAll(const Vector<T*>& objects)
{
    return {objects.begin(), objects.end()};
}

}  // namespace Vorn

/// Registers a class that level lines can create, but that is never sent to clients.
#define VORN_IMPLEMENT_LEVEL_OBJECT(Class) QOR_IMPLEMENT_CLASS(Class, 0, ::Qor::NetClassTypeCount, 0)
