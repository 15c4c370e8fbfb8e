#pragma once

#include "vorn/app/frontend.h"
#include "vorn/core/config/game_settings.h"

namespace Vorn {

/// Hosts the configured levels without touching the window system. SIGINT and SIGTERM ask it to end.
class DedicatedFrontend : public Frontend
{
public:
    explicit DedicatedFrontend(GameSettingsPtr settings) : mSettings(std::move(settings)) {}

    bool start() override;
    S32 getMaxFPS() const override { return mSettings->getIniSettings()->hostMaxFPS; }
    bool handleEvents() override;
    void rest(bool hasTicked, U32 nextTickMs) override;

private:
    GameSettingsPtr mSettings;
};

}  // namespace Vorn
