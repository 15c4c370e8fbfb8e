#pragma once

namespace Vorn {

/// Why an item leaves the ship that carries it.
enum class DismountMode
{
    Normal,          ///< The player dropped it, or it changes ships.
    MountWasKilled,  ///< The ship was destroyed.
    SpawnDelayed,    ///< The ship went because its player sits out, so anyone may pick the item up at once.
    Silent,          ///< The game type took it, as when a flag scores, and announces that itself.
};

/// Whether the ship that carried the item is gone with the dismount.
constexpr bool isMountGone(DismountMode mode)
{
    return mode == DismountMode::MountWasKilled || mode == DismountMode::SpawnDelayed;
}

}  // namespace Vorn
