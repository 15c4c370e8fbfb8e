/// The gauges and notices of the game screen that keep no state. They draw in canvas units.
#pragma once

#include "vorn/core/base/point.h"

namespace Vorn {

class Game;

void renderEnergyBar(S32 energy);
/// A cross, with guide lines out to the edges of the canvas.
void renderReticle(const Point& center);

/// `fraction` is cut off at both ends of the bar.
void renderSyncProgressBar(F32 fraction, F32 alpha);
void renderFileTransferBar(F32 fraction);

/// `stateText` is null until there is a connection.
void renderConnectingNotice(const char* stateText);
/// With no wait left, it asks for a key.
void renderRespawnNotice(U32 waitMs);
void renderLevelUpNotice(S32 level);

// These two fade out at the end of their time.
void renderJoystickWarning(U32 msLeft);
void renderInputModeNotice(U32 msLeft, const char* modeName);

/// The names of those whose voices are heard.
void renderTalkingPlayers(const Game& game);
void renderScriptsPausedNotice();

}  // namespace Vorn
