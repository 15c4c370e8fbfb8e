// Repair and energy items as scripts see them.

#include "vorn/game/items/pickup_item.h"
#include "vorn/game/world/object_binding.h"

namespace Vorn {
namespace {

using namespace LuaBase;
using enum LuaArgType;

// Without a second argument the item keeps the time from its constructor: 20 seconds for repair
// and energy items, 0 for a bare PickupItem. A negative time becomes 0 in the setter, and the item
// then never comes back.
template <typename T>
std::unique_ptr<T> create(lua_State* L)
{
    auto item = createAtPoint<T>(L);
    if (lua_gettop(L) > 1)
        item->setRegenTime(getInt(L, 2));
    return item;
}

S32 isVis(PickupItem& item, lua_State* L)
{
    return returnBool(L, item.isVisible());
}

// Hiding goes through the same path as a pickup, so the item returns after its regeneration time
// unless that is 0.
S32 setVis(PickupItem& item, lua_State* L)
{
    if (getBool(L, 1))
        item.show();
    else
        item.hide();
    return 0;
}

// A countdown that is already running keeps its length; the new time counts from the next hide.
S32 setRegenTime(PickupItem& item, lua_State* L)
{
    item.setRegenTime(getInt(L, 1));
    return 0;
}

S32 getRegenTime(PickupItem& item, lua_State* L)
{
    return returnInt(L, item.getRegenTime());
}

const BoundClass<PickupItem, Item> pickupItemClass("PickupItem", {create<PickupItem>, {}},
                                                   {
                                                       {"isVis", isVis},
                                                       {"setVis", setVis, {{BOOL}}},
                                                       {"setRegenTime", setRegenTime, {{INT_GE0}}},
                                                       {"getRegenTime", getRegenTime},
                                                   });

const BoundClass<RepairItem, PickupItem> repairItemClass("RepairItem", {create<RepairItem>, {{}, {PT}, {PT, INT}}}, {});

const BoundClass<EnergyItem, PickupItem> energyItemClass("EnergyItem", {create<EnergyItem>, {{}, {PT}, {PT, INT}}}, {});

}  // namespace
}  // namespace Vorn
