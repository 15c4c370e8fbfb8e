#include "vorn/editor/editor_team.h"

namespace Vorn {

EditorTeam::EditorTeam(const TeamPreset& preset)
{
    EditorTeam::setName(preset.name);
    EditorTeam::setColor(preset.color);
}

void EditorTeam::setName(const char* name)
{
    mNameEditor.setString(std::string(name).substr(0, MaxNameLength));
}

void EditorTeam::setColor(const Color& color)
{
    AbstractTeam::setColor(color);
    mHexColorEditor.setString(color.toHexString());
}

}  // namespace Vorn
