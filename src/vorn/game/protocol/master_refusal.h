/// The reasons for which the master server turns a player away. The numbers are its own: between a client and a game
/// server they mean something else, or nothing.
#pragma once

#include "qor/net/termination_reason.h"

namespace Vorn {

inline constexpr Qor::TerminationReason ReasonBadLogin{8};
inline constexpr Qor::TerminationReason ReasonDuplicateId{9};
inline constexpr Qor::TerminationReason ReasonInvalidUsername{10};

}  // namespace Vorn
