#pragma once

namespace Vorn {

/// Tells an object's `idle` who is advancing it.
enum class IdleCallPath
{
    ServerMainLoop,
    ServerClientMove,  ///< The server applies one move of the client that controls the object.
    ClientOtherObject,
    ClientLocalShip,
    ClientMoveReplay,  ///< The client predicts its ship with a move that the server has not acknowledged.
};

}  // namespace Vorn
