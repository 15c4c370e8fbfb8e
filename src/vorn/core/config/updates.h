// What start-up does about new releases: it starts the updater, if one is installed, and brings the settings of an
// older release up to date.
#pragma once

namespace Vorn {

class GameSettings;
struct Installation;

/// Does not wait for the updater. A failure is logged.
void launchUpdaterIfEnabled(const GameSettings& settings, const Installation& installation);

/// Does nothing unless an older release wrote the settings file. Otherwise it ends with saving them.
void migrateSettingsAfterUpdate(GameSettings& settings, const Installation& installation, bool standalone);

}  // namespace Vorn
