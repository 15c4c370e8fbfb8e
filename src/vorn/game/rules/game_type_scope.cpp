// GameType: which objects each client is told about. The query runs for every packet and must not change the game.

#include "qor/crypto/random.h"
#include "qor/rpc/rpc_implement.h"
#include "vorn/game/bots/robot.h"
#include "vorn/game/protocol/game_connection.h"
#include "vorn/game/rules/client_info.h"
#include "vorn/game/rules/game_type.h"
#include "vorn/game/server/server_game.h"
#include "vorn/game/ship/ship.h"
#include "vorn/game/weapons/spy_bug.h"
#include "vorn/game/world/mountable_item.h"

#include <cmath>
#include <ranges>

namespace Vorn {
namespace {

constexpr Point SpyBugRange(SpyBug::Range, SpyBug::Range);
constexpr Point ItemSightRange(600, 450);
constexpr Point ItemSightRangeWithSensor(800, 600);

// The item cache has a set for each low byte of an id, and holds four items in each.
constexpr S32 ItemCacheSets = 256;
constexpr S32 ItemCacheWays = 4;

Rect getAreaAround(const Point& centre, const Point& halfSize)
{
    return {centre - halfSize, centre + halfSize};
}

void putCargoInScope(const Ship& ship, GameConnection& connection)
{
    for (S32 i = 0; i < ship.getMountedItemCount(); ++i) {
        if (MountableItem* item = ship.getMountedItem(i))
            connection.objectInScope(item);
    }
}

/// The union of several searches, with each object in it once.
class ScopeSearch
{
public:
    explicit ScopeSearch(const GridDatabase& database) : mDatabase(database) { mFound.clear(); }

    void add(TestFunc test, const Rect& area)
    {
        mDatabase.findObjects(test, mFound, area, mHasSearched);
        mHasSearched = true;
    }

    /// Each object within any of the areas, each cell that they cover searched once.
    void addAll(TestFunc test, const Vector<Rect>& areas)
    {
        mDatabase.findObjectsInAny(test, areas, mFound);
        mHasSearched = true;
    }

    void addViewOf(const Ship& ship, TestFunc test)
    {
        add(test, getAreaAround(ship.getActualPos(), Game::getScopeRange(ship.hasModule(ModuleSensor))));
    }

    void putInScope(GameConnection& connection) const
    {
        for (DatabaseObject* object : mFound) {
            connection.objectInScope(static_cast<QbObject*>(object));
            if (isShipType(object->getObjectTypeNumber()))
                putCargoInScope(*static_cast<Ship*>(object), connection);
        }
    }

private:
    /// Searches never overlap, so one list serves them all and keeps its room from packet to packet.
    static GridDatabase::ObjectList& foundList()
    {
        static GridDatabase::ObjectList found;
        return found;
    }

    const GridDatabase& mDatabase;
    GridDatabase::ObjectList& mFound = foundList();
    bool mHasSearched = false;
};

bool isCarriedFlag(const QbObject& object)
{
    return object.getObjectTypeNumber() == FlagTypeNumber && static_cast<const MountableItem&>(object).isMounted();
}

TestFunc getCommanderMapTest(const Ship& teammate)
{
    return teammate.hasModule(ModuleSensor) ? isVisibleOnCmdrsMapWithSensorType : isVisibleOnCmdrsMapType;
}

bool canSeeItemAt(const Ship& ship, const Point& pos)
{
    const Point range = ship.hasModule(ModuleSensor) ? ItemSightRangeWithSensor : ItemSightRange;
    const Point delta = ship.getActualPos() - pos;
    return std::abs(delta.x) < range.x && std::abs(delta.y) < range.y;
}

}  // namespace

void GameType::performScopeQuery(GhostConnection* ghostConnection)
{
    auto& connection = static_cast<GameConnection&>(*ghostConnection);

    connection.objectInScope(this);
    if (!connection.isReadyForRegularGhosts())
        return;

    // A carried flag would give its ship away, so it is only sent along with that.
    for (const SafePtr<QbObject>& object : mGame->getScopeAlwaysList()) {
        if (object && !isCarriedFlag(*object))
            connection.objectInScope(object);
    }

    if (QbObject* controlObject = connection.getControlObject()) {
        scopeObjectsForClient(controlObject, connection.getClientInfo());
        connection.objectInScope(controlObject);
    }

    scopeSpyBugViews(connection, *connection.getClientInfo());
}

void GameType::scopeObjectsForClient(QbObject* controlObject, ClientInfo* clientInfo)
{
    GameConnection* connection = clientInfo->getConnection();
    QOR_ASSERT(connection, "NULL gameConnection!");

    // By class, because a wreck no longer has a ship's type number.
    const auto* ownShip = dynamic_cast<const Ship*>(controlObject);
    QOR_ASSERT(ownShip, "Control object not a ship!");

    ScopeSearch search(*mGame->getGameObjDatabase());
    search.addViewOf(*ownShip, isAnyObjectType);

    if (connection->isInCommanderMap() && isTeamGame()) {
        for (const ClientInfo* other : mGame->getClientInfos()) {
            const Ship* ship = other->getShip();
            if (ship && ship != ownShip && other->getTeamIndex() == clientInfo->getTeamIndex())
                search.addViewOf(*ship, getCommanderMapTest(*ship));
        }
    }
    search.putInScope(*connection);

    if (connection->isInCommanderMap() && mShowAllBots) {
        const ServerGame& server = mGame->server();
        for (S32 i = 0; i < server.getBotCount(); ++i)
            connection->objectInScope(server.getBot(i));
    }
}

void GameType::scopeSpyBugViews(GameConnection& connection, const ClientInfo& player)
{
    const GridDatabase& database = *mGame->getGameObjDatabase();

    // The views of a crowd of spy bugs overlap almost wholly, so they are searched as one.
    static Vector<Rect> views;
    views.clear();
    for (const DatabaseObject* object : *database.findObjects_fast(SpyBugTypeNumber) | std::views::reverse) {
        const auto* spyBug = static_cast<const SpyBug*>(object);
        if (spyBug->canBeSeenBy(&player, isTeamGame()))
            views.push_back(getAreaAround(spyBug->getActualPos(), SpyBugRange));
    }
    if (views.empty())
        return;

    ScopeSearch search(database);
    search.addAll(isAnyObjectType, views);
    search.putInScope(connection);
}

void GameType::addItemOfInterest(MoveItem* item)
{
    // A script may take a flag out of the game and put it back.
    const auto isThisItem = [item](const ItemOfInterest& entry) { return entry.item == item; };
    if (std::ranges::none_of(mItemsOfInterest, isThisItem))
        mItemsOfInterest.push_back({item});
}

void GameType::updateItemsOfInterest()
{
    mItemsOfInterest.eraseIf([](const ItemOfInterest& entry) { return !entry.item || !entry.item->getDatabase(); });

    for (ItemOfInterest& entry : mItemsOfInterest) {
        const Point pos = entry.item->getActualPos();

        entry.teamVisibilityMask = 0;
        for (const Ship* ship : entry.item->query<Ship>(isShipType, getAreaAround(pos, ItemSightRangeWithSensor))) {
            if (canSeeItemAt(*ship, pos))
                entry.teamVisibilityMask |= 1u << (static_cast<U32>(ship->getTeam()) % 32);
        }
    }
}

QOR_IMPLEMENT_RPC(GameType, c2sResendItemStatus, (U16 itemId), (itemId), Guaranteed, RPCToGhostParent)
{
    if (MoveItem* item = findItemById(itemId))
        item->markPositionDirty();
}

MoveItem* GameType::findItemById(U16 itemId)
{
    mItemCache.resize(ItemCacheSets * ItemCacheWays);
    const std::span<SafePtr<MoveItem>> set(&mItemCache[itemId % ItemCacheSets * ItemCacheWays], ItemCacheWays);

    for (const SafePtr<MoveItem>& item : set) {
        if (item && item->getItemId() == itemId)
            return item;
    }

    for (DatabaseObject* object : *mGame->getGameObjDatabase()->findObjects_fast()) {
        auto* item = dynamic_cast<MoveItem*>(object);
        if (item && item->getItemId() == itemId) {
            const auto freeWay = std::ranges::find_if(set, &SafePtr<MoveItem>::isNull);
            (freeWay != set.end() ? *freeWay : set[Qor::Random::readI(0, ItemCacheWays - 1)]) = item;
            return item;
        }
    }
    return nullptr;
}

}  // namespace Vorn
