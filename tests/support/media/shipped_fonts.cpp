/*
 * Starts the font manager with settings that live for this call only and name the installed fonts
 * folder.
 */
#include "support/media/shipped_fonts.h"

#include "support/core/installation.h"
#include "vorn/core/config/game_settings.h"
#include "vorn/media/text/font_manager.h"

namespace Vorn::Test {

void loadShippedFonts()
{
    GameSettings settings;
    settings.getFolderManager()->fontsDir = installedPath("fonts");
    FontManager::initialize(&settings, true);
}

}  // namespace Vorn::Test
