// The seven modules that a ship can carry. Their numbers travel in packets, statistics and scripts.
#pragma once

#include "vorn/core/base/types.h"

namespace Vorn {

enum ShipModule : S32
{
    ModuleShield,
    ModuleTurbo,
    ModuleSensor,
    ModuleRepair,
    ModuleEngineer,
    ModuleCloak,
    ModuleArmor,
    ModuleCount,
    ModuleNone,  ///< an empty loadout slot
};

enum class ModuleUseType
{
    WhileHeld,
    AlwaysOn,
    WhileHeldWithOneShot,
};

/// One row of the module table.
struct ModuleInfo
{
    const char* name;        ///< also the word in loadout presets and statistics
    S32 primaryEnergyDrain;  ///< per millisecond while the module is on
    S32 primaryUseCost;      ///< of one use of the one-shot function
    ModuleUseType primaryUseType;
    bool hasSecondary;
    S32 secondaryUseCost;
    const char* menuName;
    const char* menuHelp;

    /// `module` must be below `ModuleCount`.
    static const ModuleInfo& getModuleInfo(ShipModule module);

    const char* getName() const { return name; }
    S32 getPrimaryUseCost() const { return primaryUseCost; }
};

}  // namespace Vorn
