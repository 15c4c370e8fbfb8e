/*
 * Fills new settings through the key tables, and supplies the default editor shortcuts and the
 * volume limit that the tables' readers use.
 */
#include "vorn/core/config/ini_settings.h"

#include "vorn/core/config/ini_keys.h"

#include <algorithm>

namespace Vorn {

IniSettings::IniSettings()
{
    // The members are already constructed here, so the readers can assign to them.
    setUpDefaults(*this);
}

const Vector<PluginBinding>& getDefaultPluginBindings()
{
    static const Vector<PluginBinding> bindings = {
        {"Ctrl+;", "draw_arcs.lua", "Make curves!"},
        {"Ctrl+'", "draw_stars.lua", "Create polygon/star"},
    };
    return bindings;
}

F32 clampVolume(F32 volume)
{
    return std::clamp(volume, 0.0f, 1.0f);
}

}  // namespace Vorn
