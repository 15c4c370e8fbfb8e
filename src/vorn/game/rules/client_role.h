#pragma once

#include "vorn/core/base/types.h"

namespace Vorn {

/// What a player may do on a server. Each role has the rights of those before it.
enum class ClientRole : U32
{
    Player,
    LevelChanger,
    Admin,
    Owner,
    Count,  ///< The top of the range on the wire.
};

}  // namespace Vorn
