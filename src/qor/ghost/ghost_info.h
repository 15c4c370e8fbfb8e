#pragma once

#include "qor/base/types.h"

namespace Qor {

class GhostConnection;
class NetObject;
struct GhostRef;

/// What a source connection knows about the ghost of one object. Records are reused, each keeping its ghost index.
struct GhostInfo
{
    enum State : U32
    {
        InScope = 0x01,
        ScopeAlways = 0x02,
        NotYetCreated = 0x04,  ///< The receiver has no ghost; the next update carries the class id.
        CreateInFlight = 0x08,
        KillPending = 0x10,
        KillInFlight = 0x20,
    };

    static constexpr U32 AllMaskBits = 0xFFFFFFFF;

    bool has(U32 states) const { return state & states; }
    bool isInFlight() const { return has(CreateInFlight | KillInFlight); }
    bool isFullyCreated() const { return !has(NotYetCreated | CreateInFlight | KillPending | KillInFlight); }

    void changeState(State from, State to) { state = (state & ~from) | to; }

    NetObject* object = nullptr;  ///< Null once detached.
    U32 pendingMask = 0;          ///< Not zero exactly while the record is in the update part.
    U32 state = 0;
    U32 skipCount = 0;
    U32 ghostIndex = 0;
    S32 arrayPos = 0;
    bool wasReportedOversized = false;

    GhostConnection* connection = nullptr;
    GhostRef* lastRef = nullptr;  ///< The newest update in flight.
    GhostInfo* nextForObject = nullptr;
    GhostInfo* prevForObject = nullptr;
};

}  // namespace Qor
