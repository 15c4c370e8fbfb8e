/*
 * Holds the fixed properties of the ship modules in one constant table, which getModuleInfo
 * indexes directly with the module's number. The rows must therefore stand in the order of
 * ShipModule; the static_assert compares only their count, so two swapped rows would still
 * compile.
 */
#include "vorn/core/catalog/module_info.h"

#include "qor/base/assert.h"

#include <iterator>

namespace Vorn {

namespace {

using enum ModuleUseType;

// clang-format off
constexpr ModuleInfo Modules[] = {
    // name    drain   cost  use type              secondary, cost  menu name                menu help
    {"Shield",    40,     0, WhileHeld,            false,     0,    "Shield Generator",      ""},
    {"Turbo",     21,     0, WhileHeld,            true,      0,    "Turbo Boost",           ""},
    {"Sensor",     0, 35000, WhileHeldWithOneShot, false,     0,    "Enhanced Sensor",       ""},
    {"Repair",    21,     0, WhileHeld,            false,     0,    "Repair Module",         ""},
    {"Engineer",   0, 75000, WhileHeld,            false,     0,    "Engineer",              ""},
    {"Cloak",     14,     0, WhileHeld,            false,     0,    "Cloak Field Modulator", ""},
    {"Armor",      0,     0, AlwaysOn,             false,     0,    "Armor", "(makes ship harder to control)"},
};
// clang-format on
static_assert(std::size(Modules) == ModuleCount);

}  // namespace

// ModuleSensor is 2 and so gets the third row, "Sensor". ModuleNone has no row: check for an empty
// slot before calling.
const ModuleInfo& ModuleInfo::getModuleInfo(ShipModule module)
{
    QOR_ASSERT(module >= 0 && module < ModuleCount, "Module out of range!");
    return Modules[module];
}

}  // namespace Vorn
