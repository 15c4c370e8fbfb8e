#pragma once

#include "qor/base/types.h"

namespace Qor {

/// Why a connection, or an attempt at one, ended. The codes travel in five bits and are not checked on arrival,
/// so a peer may deliver any value from 0 to 31.
enum class TerminationReason : U32
{
    ReasonTimedOut = 0,
    ReasonIdle = 1,
    ReasonSelfDisconnect = 2,
    ReasonKickedByAdmin = 3,
    ReasonFloodControl = 4,
    ReasonPuzzle = 5,
    ReasonError = 6,
    ReasonShutdown = 7,
    ReasonBadPassword = 8,
    ReasonIncompatibleProtocol = 12,
    ReasonIncompatibleRPCCount = 13,
    ReasonServerFull = 14,
    ReasonNeedPassword = 15,
    ReasonResourceAccessDenied = 16,
    ReasonBanned = 17,
    ReasonAnonymous = 18,
    ReasonNone = 20,  ///< Nothing went wrong: the connection has served its purpose.
};

/// The range of the reason field on the wire.
constexpr U32 TerminationReasonCount = 19;

}  // namespace Qor
