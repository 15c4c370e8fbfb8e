#pragma once

#include "vorn/client/widgets/line_editor.h"
#include "vorn/game/rules/team.h"

#include <array>

namespace Vorn {

struct TeamPreset
{
    const char* name;
    Color color;
};

/// A level without teams gets the first.
inline constexpr std::array<TeamPreset, MaxTeams> TeamPresets{{
    {"Blue", {0, 0, 1}},
    {"Red", {1, 0, 0}},
    {"Yellow", {1, 1, 0}},
    {"Green", {0, 1, 0}},
    {"Pink", {1, 0.45, 0.875}},
    {"Orange", {1, 0.67, 0}},
    {"Lilac", {0.79, 0.5, 0.96}},
    {"LightBlue", {0.45, 0.875, 1}},
    {"Ruby", {0.67, 0, 0}},
}};

/// A team of the level being edited. Its name and colour are kept in text fields, so that they are typed in place.
class EditorTeam : public AbstractTeam
{
public:
    EditorTeam() = default;
    explicit EditorTeam(const TeamPreset& preset);

    StringTableEntry getName() const override { return mNameEditor.c_str(); }
    void setName(const char* name) override;
    void setColor(const Color& color) override;

    S32 getPlayerCount() const override { return 0; }
    S32 getBotCount() const override { return 0; }

    LineEditor* getLineEditor() { return &mNameEditor; }
    /// "RRGGBB". What is typed here becomes the colour only through `setColor`.
    LineEditor* getHexLineEditor() { return &mHexColorEditor; }

private:
    static constexpr U32 MaxNameLength = 32;
    static constexpr U32 HexColorLength = 6;

    LineEditor mNameEditor{MaxNameLength};
    LineEditor mHexColorEditor{HexColorLength};
};

}  // namespace Vorn
