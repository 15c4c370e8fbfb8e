/*
 * Fills a team from a preset and keeps its name and colour in line editors, the name cut to what
 * its field holds.
 */
#include "vorn/editor/editor_team.h"
#include "qor/base/text_cut.h"

namespace Vorn {

EditorTeam::EditorTeam(const TeamPreset& preset)
{
    EditorTeam::setName(preset.name);
    EditorTeam::setColor(preset.color);
}

void EditorTeam::setName(const char* name)
{
    mNameEditor.setString(std::string(Qor::cutAtCharacter(name, MaxNameLength)));
}

void EditorTeam::setColor(const Color& color)
{
    AbstractTeam::setColor(color);
    mHexColorEditor.setString(color.toHexString());
}

}  // namespace Vorn
