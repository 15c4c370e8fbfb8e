#pragma once

#include "vorn/app/frontend.h"
#include "vorn/core/config/game_settings.h"

namespace Vorn {

class ClientGame;
class ProgramLog;

/// The window of a player, with the one client that draws in it and takes its events.
class WindowFrontend : public Frontend
{
public:
    WindowFrontend(GameSettingsPtr settings, ProgramLog& log) : mSettings(std::move(settings)), mLog(log) {}

    bool start() override;
    S32 getMaxFPS() const override { return mSettings->getIniSettings()->maxFPS; }
    void renderFrame() override;
    bool handleEvents() override;
    void rest(bool hasTicked, U32 nextTickMs) override;
    void shutDown() override;

private:
    GameSettingsPtr mSettings;
    ProgramLog& mLog;
    ClientGame* mGame = nullptr;  ///< Owned by the GameManager.
};

}  // namespace Vorn
