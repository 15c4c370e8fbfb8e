/*
 * Shows the manual one page at a time and handles the keys that turn its pages. A single page
 * number drives everything: it picks the title, the number in the frame and the function that
 * draws the content. The fixed pages come first and the command pages follow, with their category
 * worked out from the page number. Texts that depend on the current keys are built again on each
 * activation.
 */
#include "vorn/client/screens/instructions_screen.h"

#include "vorn/client/commands/chat_commands.h"
#include "vorn/client/screens/ui_manager.h"
#include "vorn/media/text/font_manager.h"

namespace Vorn {
namespace {

/// The titles of the pages that come before those of the commands.
constexpr const char* PageHeaders[] = {
    "CONTROLS",     "LOADOUT SELECTION", "MODULES",           "WEAPON PROJECTILES", "MINES & SPY BUGS",
    "GAME OBJECTS", "MORE GAME OBJECTS", "MORE GAME OBJECTS", "GAME TYPES",         "ACHIEVEMENTS",
};
constexpr S32 FirstCommandPage = InstructionsUserInterface::AdvancedCommandsPage;
// A page added before the command pages without a title stops the build here, where it would
// otherwise shift the titles.
static_assert(std::size(PageHeaders) == FirstCommandPage);

CommandCategory getCategoryOfPage(S32 page)
{
    // SoundCommandsPage is 11 and the first command page 10, which gives category 1. The
    // categories must therefore stay in the order of the pages.
    return static_cast<CommandCategory>(page - FirstCommandPage);
}

const char* getPageTitle(S32 page)
{
    return page < FirstCommandPage ? PageHeaders[page] : getCommandPageTitle(getCategoryOfPage(page));
}

}  // namespace

InstructionsUserInterface::InstructionsUserInterface(ClientGame* game) : AbstractInstructionsUserInterface(game)
{
    initSpecialKeys();
    initGameTypesPage();
}

void InstructionsUserInterface::onActivate()
{
    mCurPage = ControlsPage;
    initControlsPage();
    initLoadoutPage();
    initCommandsPage();
}

void InstructionsUserInterface::activatePage(S32 page)
{
    QOR_ASSERT(page >= 0 && page < PageCount, "No such page of the instructions");
    getUIManager()->activate(this);
    // Set after the activation, because onActivate goes back to the first page.
    mCurPage = page;
}

void InstructionsUserInterface::nextPage()
{
    mCurPage = (mCurPage + 1) % PageCount;
}

void InstructionsUserInterface::prevPage()
{
    // Adding PageCount keeps the value from going negative: from page 0 it is (0 + 18 - 1) % 18 =
    // 17, the last page.
    mCurPage = (mCurPage + PageCount - 1) % PageCount;
}

void InstructionsUserInterface::exitInstructions()
{
    playBoop();
    getUIManager()->reactivatePrevUI();
}

bool InstructionsUserInterface::onKeyDown(InputCode code)
{
    if (AbstractInstructionsUserInterface::onKeyDown(code))
        return true;

    using enum InputCode;
    if (code == Left || code == Up || code == DPadLeft || code == DPadUp) {
        playBoop();
        prevPage();
    } else if (code == Right || code == Down || code == DPadRight || code == DPadDown || code == Enter ||
               code == Space) {
        playBoop();
        nextPage();
    } else if (checkInputCode(BindingName::Help, code)) {
        // The help key is looked up in the bindings, so it comes after the fixed keys. It turns
        // the page without a sound.
        nextPage();
    } else if (code == Escape || code == ButtonBack) {
        exitInstructions();
    } else {
        return false;
    }
    return true;
}

void InstructionsUserInterface::render()
{
    const FontContextScope font(HelpContext);
    renderPageFrame(getPageTitle(mCurPage), mCurPage + 1, PageCount);
    renderPage();
}

void InstructionsUserInterface::renderPage() const
{
    switch (mCurPage) {
    case ControlsPage:
        return renderPageControls();
    case LoadoutPage:
        return renderPageLoadout();
    case ModulesPage:
        return renderPageModules();
    case WeaponsPage:
    case MinesPage:
    case ObjectsPage1:
    case ObjectsPage2:
    case ObjectsPage3:
        // WeaponsPage becomes 0 and ObjectsPage3 becomes 4, so these five pages must stay next to
        // each other and in order.
        return renderPageObjectDesc(mCurPage - WeaponsPage);
    case GameTypesPage:
        return renderPageGameTypes();
    case AchievementsPage:
        return renderPageAchievements();
    default:
        return renderPageCommands(getCategoryOfPage(mCurPage));
    }
}

}  // namespace Vorn
