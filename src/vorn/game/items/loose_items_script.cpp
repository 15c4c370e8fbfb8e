// Asteroids, test items and resource items as scripts see them.

#include "vorn/game/items/asteroid.h"
#include "vorn/game/items/resource_item.h"
#include "vorn/game/items/test_item.h"
#include "vorn/game/world/object_binding.h"

namespace Vorn {
namespace {

using namespace LuaBase;
using enum LuaArgType;

/// Counts from the largest size, unlike `setSize`.
S32 getSizeIndex(Asteroid& asteroid, lua_State* L)
{
    // If SizeCount were 4, the internal index 1 would be reported as 3.
    return returnInt(L, Asteroid::SizeCount - asteroid.getInternalSizeIndex());
}

// Since getSizeIndex subtracts the internal index from this count, a script gets that index back
// by subtracting the result from the count again.
S32 getSizeCount(Asteroid&, lua_State* L)
{
    return returnInt(L, Asteroid::SizeCount);
}

// Zero and negative sizes choose the default size. A positive one goes to resize as it is, without
// the reversal that getSizeIndex makes.
S32 setSize(Asteroid& asteroid, lua_State* L)
{
    const S32 size = getInt(L, 1);
    asteroid.resize(size > 0 ? size : Asteroid::DefaultSizeIndex);
    return 0;
}

const BoundClass<Asteroid, MoveObject> asteroidClass("Asteroid", {createAtPoint<Asteroid>, {{}, {PT}}},
                                                     {
                                                         {"getSizeIndex", getSizeIndex},
                                                         {"getSizeCount", getSizeCount},
                                                         {"setSize", setSize, {{INT}}},
                                                     });

// Test items add no methods of their own to those of MoveObject, and resource items add none to
// those of MountableItem.
const BoundClass<TestItem, MoveObject> testItemClass("TestItem", {createAtPoint<TestItem>, {{}, {PT}}}, {});

const BoundClass<ResourceItem, MountableItem> resourceItemClass("ResourceItem",
                                                                {createAtPoint<ResourceItem>, {{}, {PT}}}, {});

}  // namespace
}  // namespace Vorn
