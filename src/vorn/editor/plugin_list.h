#pragma once

#include "vorn/core/base/types.h"
#include "vorn/editor/plugin_info.h"

namespace Vorn {

class Game;
class GridDatabase;

/// Asks every script of the plugin folder about itself, and gives each the key that the settings hold for it, or else
/// the one it asks for. The list is sorted by title, and its keys replace the plugin bindings of the settings.
Vector<PluginInfo> buildPluginList(Game* game, GridDatabase* database);

}  // namespace Vorn
