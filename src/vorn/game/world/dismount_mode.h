#pragma once

namespace Vorn {

/// Why an item leaves the ship that carries it.
enum class DismountMode
{
    Normal,          ///< The player dropped it, or it changes ships.
    MountWasKilled,  ///< The ship is gone, so anyone may pick the item up at once.
    Silent,          ///< The game type took it, as when a flag scores, and announces that itself.
};

}  // namespace Vorn
