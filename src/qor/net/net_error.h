#pragma once

namespace Qor {

/// The outcome of a socket operation.
enum class NetError
{
    NoError,
    WrongTransport,  ///< The destination's transport is not the socket's.
    WouldBlock,      ///< Not now; also what any failed datagram receive reports.
    UnknownError,
};

}  // namespace Qor
