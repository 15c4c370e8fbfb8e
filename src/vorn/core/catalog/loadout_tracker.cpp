/*
 * Keeps a ship's loadout and converts it to and from its two outside forms, the byte vector and
 * the preset text. Both forms list the module slots first and the weapon slots after them, five
 * entries in all, and both readers depend on that order. Input that names an unknown module or
 * weapon leaves an empty loadout, not a partly filled one. The flags of active modules are indexed
 * by module and not by slot, so changing a slot does not touch them.
 */
#include "vorn/core/catalog/loadout_tracker.h"

#include "qor/base/log.h"
#include "vorn/core/base/string_utils.h"

#include <algorithm>

namespace Vorn {

namespace {

constexpr S32 SlotCount = ShipModuleCount + ShipWeaponCount;

// ModuleNone lies above ModuleCount, so an empty slot fails this test as well as a number out of
// range.
bool isModule(S32 number)
{
    return number >= 0 && number < ModuleCount;
}

bool isWeapon(S32 number)
{
    return number >= 0 && number < WeaponCount;
}

// Tries the table names in order, ignoring case. ModuleNone tells the caller that no name fits.
ShipModule findModule(const std::string& name)
{
    for (S32 i = 0; i < ModuleCount; ++i)
        if (stringsEqualNoCase(name, ModuleInfo::getModuleInfo(ShipModule{i}).name))
            return ShipModule{i};
    return ModuleNone;
}

WeaponType findWeapon(const std::string& name)
{
    for (S32 i = 0; i < WeaponCount; ++i)
        if (stringsEqualNoCase(name, WeaponInfo::getWeaponInfo(WeaponType{i}).name))
            return WeaponType{i};
    return WeaponNone;
}

}  // namespace

LoadoutTracker::LoadoutTracker(const std::string& presetText)
{
    setLoadoutFromPresetText(presetText);
}

LoadoutTracker::LoadoutTracker(const Vector<U8>& bytes)
{
    setLoadout(bytes);
}

void LoadoutTracker::resetLoadout()
{
    *this = LoadoutTracker();
}

void LoadoutTracker::setModule(U32 slot, ShipModule module)
{
    QOR_ASSERT(slot < ShipModuleCount, "Invalid modIndex!");
    mModule[slot] = module;
}

ShipModule LoadoutTracker::getModule(U32 slot) const
{
    QOR_ASSERT(slot < ShipModuleCount, "Invalid modIndex!");
    return mModule[slot];
}

bool LoadoutTracker::hasModule(ShipModule module) const
{
    return std::ranges::find(mModule, module) != mModule.end();
}

void LoadoutTracker::setWeapon(U32 slot, WeaponType weapon)
{
    QOR_ASSERT(slot < ShipWeaponCount, "Invalid weapon slot!");
    mWeapon[slot] = weapon;
}

WeaponType LoadoutTracker::getWeapon(U32 slot) const
{
    QOR_ASSERT(slot < ShipWeaponCount, "Invalid weapon slot!");
    return mWeapon[slot];
}

bool LoadoutTracker::hasWeapon(WeaponType weapon) const
{
    return std::ranges::find(mWeapon, weapon) != mWeapon.end();
}

void LoadoutTracker::setModuleIndxPrimary(U32 slot, bool active)
{
    // The slot is turned into its module first, so the flag belongs to the module. For an empty
    // slot the call does nothing.
    setModulePrimary(getModule(slot), active);
}

void LoadoutTracker::setModuleIndxSecondary(U32 slot, bool active)
{
    setModuleSecondary(getModule(slot), active);
}

void LoadoutTracker::deactivateAllModules()
{
    mModulePrimaryActive.fill(false);
    mModuleSecondaryActive.fill(false);
}

bool LoadoutTracker::update(const LoadoutTracker& other)
{
    // Must be compared before the copy below, after which both sides would be equal. Only slots
    // count: if nothing but the active modules differ, they are still copied but the result is
    // false.
    const bool changed = *this != other;
    // The assignment overwrites the selection too, so it is saved here and put back afterwards.
    const U32 activeWeaponIndex = mActiveWeaponIndex;
    *this = other;
    mActiveWeaponIndex = activeWeaponIndex;
    return changed;
}

bool LoadoutTracker::operator==(const LoadoutTracker& other) const
{
    return mModule == other.mModule && mWeapon == other.mWeapon;
}

// An empty module slot is written as the number of ModuleNone, which setLoadout refuses. A loadout
// with such a slot therefore comes back wholly empty.
Vector<U8> LoadoutTracker::toU8Vector() const
{
    Vector<U8> bytes;
    for (const ShipModule module : mModule)
        bytes.push_back(static_cast<U8>(module));
    for (const WeaponType weapon : mWeapon)
        bytes.push_back(static_cast<U8>(weapon));
    return bytes;
}

void LoadoutTracker::setLoadout(const Vector<U8>& bytes)
{
    // Clearing comes first, so that each early return below leaves an invalid loadout. It also
    // resets the selected weapon and switches all modules off.
    resetLoadout();
    if (bytes.size() != SlotCount)
        return;

    const U8* weapons = bytes.begin() + ShipModuleCount;
    // All bytes are checked before the first slot is written, so one bad byte cannot leave a
    // mixture of old and new.
    if (!std::all_of(bytes.begin(), weapons, isModule) || !std::all_of(weapons, bytes.end(), isWeapon))
        return;

    for (S32 slot = 0; slot < ShipModuleCount; ++slot)
        mModule[slot] = ShipModule{bytes[slot]};
    for (S32 slot = 0; slot < ShipWeaponCount; ++slot)
        mWeapon[slot] = WeaponType{weapons[slot]};
}

std::string LoadoutTracker::toString(bool compact) const
{
    // Only the first module slot decides this. With that one filled, other empty slots appear as
    // empty names between the commas.
    if (!isValid())
        return compact ? "" : "<< Undefined >>";

    // A loadout that is still being chosen has empty slots.
    Vector<std::string> names;
    for (const ShipModule module : mModule)
        names.push_back(isModule(module) ? ModuleInfo::getModuleInfo(module).name : "");
    for (const WeaponType weapon : mWeapon)
        names.push_back(isWeapon(weapon) ? WeaponInfo::getWeaponInfo(weapon).name : "");
    return joinStrings(names, compact ? "," : ", ");
}

void LoadoutTracker::setLoadoutFromPresetText(const std::string& text)
{
    // No preset is not an error: nothing is logged and the loadout stays as it was.
    if (text.empty())
        return;

    Vector<std::string> names;
    splitString(text, names, ',');
    if (names.size() != SlotCount) {
        Qor::logMessage(Qor::LogConfigurationError, "Misconfigured loadout preset found in INI");
        return;
    }

    // One pointer runs on through both loops: names 0 and 1 fill the modules, names 2 to 4 the
    // weapons.
    const std::string* name = names.begin();
    for (ShipModule& module : mModule) {
        module = findModule(*name);
        if (module == ModuleNone) {
            Qor::logMessage(Qor::LogConfigurationError, "Unknown module found in loadout preset in INI file: %s",
                            name->c_str());
            // Earlier slots may already hold new values, so everything is cleared. On success only
            // the slots change; the selected weapon and the active modules stay.
            resetLoadout();
            return;
        }
        ++name;
    }
    for (WeaponType& weapon : mWeapon) {
        weapon = findWeapon(*name);
        if (weapon == WeaponNone) {
            Qor::logMessage(Qor::LogConfigurationError, "Unknown weapon found in loadout preset in INI file: %s",
                            name->c_str());
            resetLoadout();
            return;
        }
        ++name;
    }
}

}  // namespace Vorn
