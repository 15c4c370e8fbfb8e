#pragma once

#include "support/game/game_fixture.h"
#include "support/media/canvas_test.h"

namespace Vorn::Test {

/// The fixture of tests that draw a running game. Both bases set up the screen, and the window's has to come last.
class GamePictureTest : public GameFixture, public CanvasTest
{
protected:
    GamePictureTest();

    /// Sends the player every object, however far away.
    void revealWorld(const HeadlessClient& player);
    /// Draws what the player's client has of the world, with all of the level in view.
    Picture drawWorld(HeadlessClient& player);
    /// Runs `drawing` in world units, with all of the level in view.
    Picture drawInWorld(const std::function<void()>& drawing);
};

}  // namespace Vorn::Test
