#pragma once

#include "vorn/core/base/types.h"
#include "vorn/core/catalog/module_info.h"
#include "vorn/core/catalog/weapon_info.h"

#include <array>
#include <string>

namespace Vorn {

inline constexpr S32 ShipModuleCount = 2;  ///< module slots of a ship
inline constexpr S32 ShipWeaponCount = 3;  ///< weapon slots of a ship

/// One ship configuration: two modules and three weapons, with the selected weapon and the modules that are
/// switched on. A loadout whose first module slot is empty is invalid. Comparison looks at the slots only.
class LoadoutTracker
{
public:
    LoadoutTracker() = default;
    explicit LoadoutTracker(const std::string& presetText);
    explicit LoadoutTracker(const Vector<U8>& bytes);

    void resetLoadout();
    bool isValid() const { return mModule[0] != ModuleNone; }

    void setModule(U32 slot, ShipModule module);
    ShipModule getModule(U32 slot) const;
    bool hasModule(ShipModule module) const;

    void setWeapon(U32 slot, WeaponType weapon);
    WeaponType getWeapon(U32 slot) const;
    bool hasWeapon(WeaponType weapon) const;

    /// The index wraps around, so that counting up cycles through the slots.
    void setActiveWeapon(U32 index) { mActiveWeaponIndex = index % ShipWeaponCount; }
    U32 getActiveWeaponIndex() const { return mActiveWeaponIndex; }
    WeaponType getActiveWeapon() const { return mWeapon[mActiveWeaponIndex]; }
    bool isWeaponActive(U32 index) const { return index == mActiveWeaponIndex; }

    // `ModuleNone`, and so an empty slot, is never active. A ship reads these flags many times a tick, so they are
    // defined here, where the compiler can fold them into the loops that read them.
    void setModulePrimary(ShipModule module, bool active)
    {
        if (isKnownModule(module))
            mModulePrimaryActive[module] = active;
    }
    void setModuleSecondary(ShipModule module, bool active)
    {
        if (isKnownModule(module))
            mModuleSecondaryActive[module] = active;
    }
    void setModuleIndxPrimary(U32 slot, bool active);
    void setModuleIndxSecondary(U32 slot, bool active);
    bool isModulePrimaryActive(ShipModule module) const
    {
        return isKnownModule(module) && mModulePrimaryActive[module];
    }
    bool isModuleSecondaryActive(ShipModule module) const
    {
        return isKnownModule(module) && mModuleSecondaryActive[module];
    }
    /// Whether the same modules are switched on, primary and secondary, whatever the slots hold.
    bool hasSameModuleStates(const LoadoutTracker& other) const
    {
        return mModulePrimaryActive == other.mModulePrimaryActive &&
               mModuleSecondaryActive == other.mModuleSecondaryActive;
    }
    void deactivateAllModules();

    /// Takes over all but the selected weapon. True when a slot changed.
    bool update(const LoadoutTracker& other);

    bool operator==(const LoadoutTracker& other) const;

    /// The wire form: one byte per slot, modules first.
    Vector<U8> toU8Vector() const;
    /// Anything but five bytes in range leaves the loadout invalid.
    void setLoadout(const Vector<U8>& bytes);

    /// The preset form: "Turbo, Shield, Phaser, Mine, Burst", without the blanks when compact.
    std::string toString(bool compact) const;
    /// Logs what is wrong with bad text. The wrong number of names changes nothing; an unknown name clears the loadout.
    void setLoadoutFromPresetText(const std::string& text);

private:
    static bool isKnownModule(ShipModule module) { return module >= 0 && module < ModuleCount; }

    std::array<ShipModule, ShipModuleCount> mModule{ModuleNone, ModuleNone};
    std::array<WeaponType, ShipWeaponCount> mWeapon{WeaponNone, WeaponNone, WeaponNone};
    U32 mActiveWeaponIndex = 0;
    std::array<bool, ModuleCount> mModulePrimaryActive{};
    std::array<bool, ModuleCount> mModuleSecondaryActive{};
};

}  // namespace Vorn
