// Starts and ends the server of this process, for a dedicated server, the host menu and the editor's test game.
//
// Hosting that fails or ends leaves no ServerGame behind. The clients of the process are told and go on; whether the
// process does is for the main loop to decide.
#pragma once

#include "vorn/game/rules/game.h"
#include "vorn/game/rules/level_source.h"

namespace Vorn {

/// Creates the server, whose level headers `hostingLoadStep` then reads. False when hosting is over already.
bool startHosting(GameSettingsPtr settings, LevelSourcePtr levelSource, bool testServer, bool dedicated);

/// For every pass of the main loop. Reads one level header, or all of them when the process has no client; after the
/// last it starts the first level and joins the clients of this process to it. False when this step has ended hosting.
bool hostingLoadStep();

enum class ServerEnd
{
    NotYet,
    Requested,
    NoPlayableLevel,
};

/// For every tick, ahead of the games. Ends a server whose shutdown count-down is over.
ServerEnd handleServerShutdown(U32 timeDelta);

}  // namespace Vorn
