#pragma once

#include "support/core/scratch_folder.h"
#include "vorn/core/config/game_settings.h"

namespace Vorn::Test {

/// Settings as start-up makes them, with the folder as root data folder and these further arguments. The settings file
/// is made if the folder has none. The master server, the ping list and the level database are all on loopback.
GameSettingsPtr makeSettings(const ScratchFolder& folder, const Vector<std::string>& args = {});

/// The same without the loopback addresses, for tests of the settings themselves.
GameSettingsPtr loadSettings(const ScratchFolder& folder, const Vector<std::string>& args = {});

}  // namespace Vorn::Test
