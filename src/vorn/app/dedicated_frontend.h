#pragma once

#include "vorn/app/frontend.h"
#include "vorn/core/base/ending_watch.h"
#include "vorn/core/config/game_settings.h"

#include <memory>

namespace Vorn {

/// Hosts the configured levels without touching the window system. SIGINT and SIGTERM ask it to end, and it ends
/// within a few seconds of being asked, or of the end of a count-down to its shutdown, however long its tick.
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
    std::unique_ptr<EndingWatch> mEndingWatch;
};

}  // namespace Vorn
