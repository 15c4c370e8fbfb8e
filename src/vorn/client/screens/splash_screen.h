#pragma once

#include "vorn/client/screens/user_interface.h"
#include "vorn/core/base/timer.h"

namespace Vorn {

/// The logo's letters fly together and rise to where the menus draw them. Then, or at any key, it returns to the
/// screen below.
class SplashUserInterface : public UserInterface
{
public:
    using UserInterface::UserInterface;

    bool hasBeenShown() const { return mPhase != Phase::NeverShown; }
    /// Whether a key cut the last showing short.
    bool wasSkipped() const { return mWasSkipped; }

    void render() override;
    void idle(U32 timeDelta) override;
    void onActivate() override;
    bool onKeyDown(InputCode code) override;

private:
    enum class Phase
    {
        NeverShown,
        Converging,
        Still,
        Rising,
        Done,
    };

    void enterPhase(Phase phase, U32 durationMs);
    void quit();

    Timer mPhaseTimer;
    Phase mPhase = Phase::NeverShown;
    bool mWasSkipped = false;
};

}  // namespace Vorn
