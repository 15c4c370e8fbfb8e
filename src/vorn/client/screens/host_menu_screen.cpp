/*
 * Lets the player edit the settings of a hosted game in three menus and starts the server. Each
 * menu fills its rows from the game settings when it is activated and writes them back on Escape,
 * so leaving a menu keeps the edits. Starting to host also saves first, because the server is set
 * up from the settings and not from the rows. While levels are being read, the host menu stays on
 * the screen and makes room for their names.
 */
#include "vorn/client/screens/host_menu_screen.h"

#include "vorn/client/screens/playback_select_screen.h"
#include "vorn/client/screens/ui_manager.h"
#include "vorn/client/session/client_game.h"
#include "vorn/client/widgets/counter_menu_item.h"
#include "vorn/client/widgets/text_entry_menu_item.h"
#include "vorn/client/widgets/toggle_menu_item.h"
#include "vorn/core/config/game_settings.h"
#include "vorn/game/rules/game_manager.h"
#include "vorn/game/server/hosting.h"

namespace Vorn {
namespace {

constexpr U32 MaxServerNameLength = 40;
constexpr U32 MaxDescriptionLength = 254;
constexpr U32 VisibleDescriptionLength = 40;
constexpr U32 MaxPasswordLength = 32;

constexpr S32 FewestBalancedPlayers = 2;
constexpr S32 MostBalancedPlayers = 32;

// Describes one password with its texts, its shortcut key and the accessors in GameSettings. The
// member pointers let a single loop fill all rows and another store them.
struct PasswordRow
{
    const char* prompt;
    const char* placeholder;
    const char* help;
    InputCode key;
    std::string (GameSettings::*get)() const;
    void (GameSettings::*set)(const std::string& password, bool updateIni);
};

// The order here is the order of the menu's rows, and saveSettings matches the two by index. A
// further password needs just one more entry.
constexpr PasswordRow PasswordRows[] = {
    {"LEVEL CHANGE PASSWORD:", "<Anyone can change levels>",
     "Grants access to change the levels, and set duration and winning score", InputCode::L,
     &GameSettings::getLevelChangePassword, &GameSettings::setLevelChangePassword},
    {"ADMIN PASSWORD:", "<No remote admin access>",
     "Allows you to kick/ban players, change their teams, and set most server parameters", InputCode::A,
     &GameSettings::getAdminPassword, &GameSettings::setAdminPassword},
    {"CONNECTION PASSWORD:", "<Anyone can connect>",
     "If the Connection password is set, players need to know it to join the server", InputCode::C,
     &GameSettings::getServerPassword, &GameSettings::setServerPassword},
};

}  // namespace

// The host menu

HostMenuUserInterface::HostMenuUserInterface(ClientGame* game) : MenuUserInterface(game, "HOST A GAME") {}

void HostMenuUserInterface::onActivate()
{
    MenuUserInterface::onActivate();
    setupMenus();
}

void HostMenuUserInterface::setupMenus()
{
    const GameSettings& settings = *getSettings();
    const IniSettings& ini = *settings.getIniSettings();
    UIManager* ui = getUIManager();

    // The rows are made anew on each activation. All four row members are set again below, so none
    // keeps pointing to a row of the earlier list.
    clearMenuItems();
    addItem(
        "START HOSTING", [this] { startHostingGame(); }, "", InputCode::H);
    addItem(
        "ROBOTS", [ui] { ui->activate<RobotOptionsMenuUserInterface>(); }, "Add robots and adjust their settings",
        InputCode::R);
    mNameRow = addItem<TextEntryMenuItem>("SERVER NAME:", settings.getHostName(), "<Quarkblitz Host>", "",
                                          MaxServerNameLength, InputCode::N);
    auto* description =
        addItem<TextEntryMenuItem>("DESCRIPTION:", "", "<Empty>", "", MaxDescriptionLength, InputCode::D);
    // The stored description comes in with this editor, which is why the row was created with an
    // empty text. It takes up to 254 characters and has a visible length of 40.
    description->setEditor(LineEditor(MaxDescriptionLength, settings.getHostDescr(), VisibleDescriptionLength));
    mDescriptionRow = description;
    addItem(
        "PASSWORDS", [ui] { ui->activate<ServerPasswordsMenuUserInterface>(); }, "Set server passwords/permissions",
        InputCode::P);
    mMapDownloadsRow = addItem<YesNoMenuItem>("ALLOW MAP DOWNLOADS:", ini.allowGetMap, "", InputCode::M);
    mRecordGamesRow = addItem<YesNoMenuItem>("RECORD GAMES:", ini.gameRecording);
    addItem("PLAYBACK GAMES", [ui] { ui->activate<PlaybackSelectUserInterface>(); });
}

void HostMenuUserInterface::saveSettings() const
{
    // Reads through the row members, which are null until setupMenus has run.
    GameSettings& settings = *getSettings();
    settings.setHostName(mNameRow->getPrompt(), true);
    settings.setHostDescr(mDescriptionRow->getPrompt(), true);
    settings.getIniSettings()->allowGetMap = mMapDownloadsRow->getIntValue() != 0;
    settings.getIniSettings()->gameRecording = mRecordGamesRow->getIntValue() != 0;
    // Written once, after all four values are in place.
    settings.save();
}

void HostMenuUserInterface::startHostingGame() const
{
    // Has to come first: both the choice of levels and the server read the settings, so unsaved
    // edits in the rows would have no effect on the game.
    saveSettings();

    const GameSettingsPtr settings = getGame()->getSettingsPtr();
    // The level source is handed over to the server below and must not be used here afterwards.
    LevelSourcePtr levels = LevelSource::chooseLevelSource(*settings, settings->getFolderManager()->levelDir);
    startHosting(settings, std::move(levels), /*testServer=*/false, /*dedicated=*/false);
}

void HostMenuUserInterface::onEscape()
{
    saveSettings();
    getUIManager()->reactivatePrevUI();
}

bool HostMenuUserInterface::isReadingLevels()
{
    // Any phase other than NotHosting counts, so this holds from the start of hosting until the
    // phase returns to NotHosting.
    return GameManager::getHostingModePhase() != HostingModePhase::NotHosting;
}

void HostMenuUserInterface::render()
{
    // The names of the levels that are being read take the footer's place.
    mShowKeyFooter = !isReadingLevels();
    // The footer flag is set before this call so that it applies to the frame being drawn. The
    // level list is drawn afterwards, on top of the menu.
    MenuUserInterface::render();
    getUIManager()->renderLevelLoadList();
}

void HostMenuUserInterface::renderMasterStatus()
{
    // The status moves to the top edge while the level names use the bottom, and returns to its
    // usual place afterwards.
    if (isReadingLevels())
        renderMasterStatusAt(MasterStatusTopEdge);
    else
        MenuUserInterface::renderMasterStatus();
}

// Robots

RobotOptionsMenuUserInterface::RobotOptionsMenuUserInterface(ClientGame* game)
    : MenuUserInterface(game, "ROBOT OPTIONS")
{}

void RobotOptionsMenuUserInterface::onActivate()
{
    MenuUserInterface::onActivate();
    setupMenus();
}

void RobotOptionsMenuUserInterface::setupMenus()
{
    const IniSettings& ini = *getSettings()->getIniSettings();

    clearMenuItems();
    mPlayWithBotsRow = addItem<YesNoMenuItem>("PLAY WITH BOTS:", ini.addRobots, "Add robots to balance the teams?",
                                              InputCode::B, InputCode::P);
    // Counts in steps of 1 from 2 to 32. saveSettings uses the same two limits, so the stored
    // value and the counter agree.
    mMinPlayersRow = addItem<CounterMenuItem>(
        "MINIMUM PLAYERS:", ini.minBalancedPlayers, 1, FewestBalancedPlayers, MostBalancedPlayers, "bots", "",
        "Bots will be added until total player count meets this value", InputCode::M);
}

// Needs the rows from setupMenus. The minimum is clamped on the way out: a typed 1 is stored as 2,
// and a typed 40 as 32.
void RobotOptionsMenuUserInterface::saveSettings() const
{
    IniSettings& ini = *getSettings()->getIniSettings();
    ini.addRobots = mPlayWithBotsRow->getIntValue() != 0;
    // A number that is being typed can lie below the counter's minimum.
    ini.minBalancedPlayers = std::clamp(mMinPlayersRow->getIntValue(), FewestBalancedPlayers, MostBalancedPlayers);
    getSettings()->save();
}

void RobotOptionsMenuUserInterface::onEscape()
{
    saveSettings();
    getUIManager()->reactivatePrevUI();
}

// Passwords

ServerPasswordsMenuUserInterface::ServerPasswordsMenuUserInterface(ClientGame* game)
    : MenuUserInterface(game, "SERVER PASSWORDS")
{}

void ServerPasswordsMenuUserInterface::onActivate()
{
    MenuUserInterface::onActivate();
    setupMenus();
}

void ServerPasswordsMenuUserInterface::setupMenus()
{
    clearMenuItems();
    // One masked row for each table entry, with row.get called on the settings through its member
    // pointer. Rows added before or between these would break the match by index in saveSettings.
    for (const PasswordRow& row : PasswordRows)
        addItem<MaskedTextEntryMenuItem>(row.prompt, (getSettings()->*row.get)(), row.placeholder, row.help,
                                         MaxPasswordLength, row.key);
}

void ServerPasswordsMenuUserInterface::saveSettings() const
{
    // Item i is taken to be the row of PasswordRows[i], which can hold only if the counts are
    // equal.
    QOR_ASSERT(getMenuItemCount() == std::ssize(PasswordRows), "Need to call setupMenus first!");

    GameSettings& settings = *getSettings();
    for (S32 i = 0; i < getMenuItemCount(); ++i) {
        const PasswordRow& row = PasswordRows[i];
        const std::string typed = getMenuItem(i)->getPrompt();
        // Compares with the password in force now. Emptying a field that held a password counts as
        // an edit too, and stores the empty text.
        if (typed != (settings.*row.get)())
            (settings.*row.set)(typed, true);
    }
    settings.save();
}

void ServerPasswordsMenuUserInterface::onEscape()
{
    saveSettings();
    getUIManager()->reactivatePrevUI();
}

}  // namespace Vorn
