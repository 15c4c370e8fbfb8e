#pragma once

#include "vorn/client/screens/abstract_instructions_screen.h"

namespace Vorn {

enum class CommandCategory;

/// The game's manual, which the player leafs through with the arrow keys. It opens on its first page, and shows the
/// keys that are bound at that moment.
class InstructionsUserInterface : public AbstractInstructionsUserInterface
{
public:
    enum Page
    {
        ControlsPage,
        LoadoutPage,
        ModulesPage,
        WeaponsPage,
        MinesPage,
        ObjectsPage1,
        ObjectsPage2,
        ObjectsPage3,
        GameTypesPage,
        AchievementsPage,
        AdvancedCommandsPage,
        SoundCommandsPage,
        LevelCommandsPage,
        BotCommandsPage,
        AdminCommandsPage,
        OwnerCommandsPage,
        DebugCommandsPage,
        TestCommandsPage,
        PageCount,
    };

    explicit InstructionsUserInterface(ClientGame* game);

    /// Enters this screen from the current one, at that page.
    void activatePage(S32 page);
    S32 getPage() const { return mCurPage; }

    void render() override;
    void onActivate() override;
    bool onKeyDown(InputCode code) override;

private:
    void nextPage();
    void prevPage();
    void exitInstructions();
    void renderPage() const;

    // instructions_screen_controls.cpp
    void initSpecialKeys();
    void initControlsPage();
    void renderPageControls() const;

    // instructions_screen_texts.cpp
    void addTextBlock(std::span<const char* const> lines, const Color& textColor, UI::SymbolStringSet& set) const;
    void initLoadoutPage();
    void initGameTypesPage();
    void initCommandsPage();
    void renderPageLoadout() const;
    void renderPageGameTypes() const;
    static void renderPageAchievements();
    void renderPageCommands(CommandCategory category) const;
    static void renderCommandRows(CommandCategory category, S32 y);

    // instructions_screen_pictures.cpp
    static void renderPageModules();
    /// The pages of weapons and objects are counted from 0.
    static void renderPageObjectDesc(S32 objectPage);

    static constexpr S32 GameTypesGap = 5;

    S32 mCurPage = ControlsPage;
    UI::SymbolStringSetCollection mControlsLayout;
    UI::SymbolStringSet mLoadoutText{LineGap};
    UI::SymbolStringSet mCommandsIntro{LineGap};
    UI::SymbolStringSet mGameTypesText{GameTypesGap};
};

}  // namespace Vorn
