// The pages of the instructions on loadouts, game types, badges and chat commands.

#include "vorn/client/commands/chat_commands.h"
#include "vorn/client/screens/instructions_screen.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/core/catalog/game_type_info.h"
#include "vorn/game/rules/badge.h"
#include "vorn/media/art/badge_art.h"
#include "vorn/media/gfx/draw_text.h"
#include "vorn/media/gfx/screen_info.h"
#include "vorn/media/gfx/shapes.h"
#include "vorn/media/text/font_manager.h"

namespace Vorn {

using namespace UI;

namespace {

// Shared by the loadout page and the commands page, so a change moves the text of both.
constexpr S32 FirstBaseline = 65;

// The entries are lines already broken by hand, as addTextBlock does no wrapping. An empty string
// makes a blank line, and names in double brackets are left for parseLine to resolve.
constexpr const char* LoadoutLines[] = {
    "LOADOUTS",
    "Outfit your ship with 3 weapons and 2 modules.  Press [[ShowLoadoutMenu]] to",
    "choose a new loadout for your ship.",
    "",
    "This loadout will become active when you enter a Loadout Zone ([[LOADOUT_ICON]]),",
    "or respawn on a level that has no Loadout Zones.",
};

constexpr const char* PresetLines[] = {
    "PRESETS",
    "You can save your Loadout in a Preset for easy recall later.",
    "To save your loadout, press [[SaveLoadoutPreset1]], [[SaveLoadoutPreset2]], or [[SaveLoadoutPreset3]].",
    "To recall the preset, press [[LoadLoadoutPreset1]], [[LoadLoadoutPreset2]], or [[LoadLoadoutPreset3]].",
    "",
    "Loadout Presets will be saved when you quit the game, and",
    "will be available the next time you play.",
};

// Bracketed names work here as on the loadout page, but initCommandsPage builds the symbol strings
// directly instead of going through parseLine.
constexpr const char* CommandsIntroLines[] = {
    "Use [[Tab]] to expand a partially typed command",
    "Enter a cmd by pressing [[Command]], or by typing one at the chat prompt",
};

struct BadgeRow
{
    S32 id;  ///< The badge's bit, as the master server sends it.
    const char* name;
    const char* description;
};

// The order here is the order on the page. Rows start at 106 and are 26 apart, so the eighth and
// last stands at 288.
constexpr BadgeRow BadgeRows[] = {
    {0, "Developer", "Have code accepted into the codebase"},
    {BadgeTwentyFiveFlags, "25 Flags", "Return 25 flags to the Nexus"},
    {4, "BQB Medal", "Earn gold, silver, or bronze in a Big Quarkblitz Battle"},
    {7, "Level Design", "Win a level design contest"},
    {BadgeZoneController, "Zone Controller", "Capture all zones to win a Zone Control game"},
    {BadgeRagingRabidRabbit, "Raging Rabid Rabbit", "Vorn several ships in a row while you are the Rabbit"},
    {BadgeHatTrick, "Hat Trick", "Score 3 goals in a row in a Soccer game"},
    {BadgeLastSecondWin, "Last-Second Win", "Win a CTF match by scoring in the last second"},
};
constexpr S32 BadgeTextSize = 17;

void renderBadgeLine(const BadgeRow& badge, S32 y)
{
    constexpr S32 BadgeX = 50;
    constexpr S32 Radius = 10;
    constexpr S32 NameX = 70;
    constexpr S32 DescriptionX = 280;

    // The badge is placed by its center and the text by its y, hence the added radius: the badge
    // covers y to y + 20 and x from 40 to 60, which leaves 10 before the name.
    renderBadgeById(BadgeX, y + Radius, Radius, badge.id);
    setGLColor(Colors::Yellow);
    drawString(NameX, y, BadgeTextSize, badge.name);
    setGLColor(Colors::White);
    drawString(DescriptionX, y, BadgeTextSize, badge.description);
}

void addGameTypeHeading(const char* text, SymbolStringSet& set)
{
    constexpr S32 Size = InstructionsUserInterface::TitleSize;
    // The blank has no width, so it adds nothing to the heading's length; it is there for its
    // height of 10.
    set.add(SymbolString({getSymbolText(text, Size, HelpContext, &Colors::Yellow), getSymbolBlank(0, 10)}));
}

/// The name stands beside the first line of the description.
void addGameType(const GameTypeInfo& gameType, SymbolStringSet& set)
{
    constexpr S32 Size = InstructionsUserInterface::TableTextSize;
    constexpr S32 NameWidth = 160;
    constexpr S32 DescriptionWidth = 600;

    // Both wrapString and getStringWidth measure in the current font. Without this scope the lines
    // could break and the columns line up by the widths of another font than the HelpContext one
    // in which the symbols are drawn.
    const FontContextScope font(HelpContext);
    std::string name = gameType.name;
    // The name is added within the loop, so it depends on the description giving at least one
    // line.
    for (const std::string& line : wrapString(gameType.description, DescriptionWidth, Size)) {
        // The blank fills what the name leaves of its 160 units: a name 90 wide gets a blank of
        // 70. Names must therefore be narrower than NameWidth.
        set.add(SymbolString({
            getSymbolText(name, Size, HelpContext, &Colors::Cyan),
            getSymbolBlank(NameWidth - getStringWidth(Size, name), -1),
            getSymbolText(line, Size, HelpContext, &Colors::White),
        }));
        // From the second line on the name is empty and has no width, so the blank takes all 160
        // units and the text stays aligned under the first line.
        name.clear();
    }
    // Sets a small gap between this game type and whatever is added next.
    set.add(SymbolString(getSymbolBlank(0, 2)));
}

constexpr S32 CommandTextSize = 16;
constexpr S32 CommandRowPitch = 24;

// Writes the command and its arguments as one run of text, moving x on by the width of each piece.
// The space before an argument belongs to its piece and so counts towards that width. Hints are
// passed as arguments to the format, so a percent sign in one is printed as it stands.
void renderCommandSyntax(const ChatCommandInfo& command, S32 x, S32 y)
{
    setGLColor(Colors::Cyan);
    x += drawStringAndGetWidthf(x, y, CommandTextSize, "/%s", command.cmdName);

    setGLColor(Colors::Cyan * 0.5f);
    for (const ChatCommandInfo::Argument& argument : command.arguments)
        x += drawStringAndGetWidthf(x, y, CommandTextSize, " %s", argument.hint);
}

}  // namespace

// Loadouts

/// The first line is the heading.
void InstructionsUserInterface::addTextBlock(std::span<const char* const> lines, const Color& textColor,
                                             SymbolStringSet& set) const
{
    // Reads the first line without a check, so the block must not be empty. A block of one line is
    // fine: it gives a heading and no body.
    set.add(SymbolString(getSymbolText(lines.front(), TitleSize, HelpContext, &TitleColor), AlignmentCenter));
    set.add(SymbolString(getSymbolBlank(-1, -1)));
    for (const char* line : lines.subspan(1))
        set.add(parseLine(line, TitleSize, textColor, AlignmentLeft));
}

void InstructionsUserInterface::initLoadoutPage()
{
    constexpr S32 GapBetweenBlocks = 30;

    // Makes the method repeatable: without it, a second call would append both blocks again below
    // the first ones.
    mLoadoutText.clear();
    addTextBlock(LoadoutLines, Colors::Green, mLoadoutText);
    mLoadoutText.add(SymbolString(getSymbolBlank(0, GapBetweenBlocks)));
    addTextBlock(PresetLines, Colors::Cyan, mLoadoutText);
}

void InstructionsUserInterface::renderPageLoadout() const
{
    // Half the canvas width is the middle of the screen, about which the whole block is centered.
    mLoadoutText.render(getCanvasWidth() / 2, FirstBaseline, AlignmentCenter);
}

// Game types

void InstructionsUserInterface::initGameTypesPage()
{
    const std::span<const GameTypeInfo> catalog = getGameTypeCatalog();
    // The number comes from the catalog, so the sentence stays true when a game type is added. The
    // %zu matches the size_t that size() returns.
    const std::string summary = formatString("Quarkblitz has %zu primary game types.", catalog.size());
    mGameTypesText.add(SymbolString(getSymbolText(summary, TitleSize, HelpContext, &Colors::Green)));

    // Two passes over the same catalog, first for the games without teams and then for the team
    // games. Each entry matches exactly one pass, so none is missed or listed twice, and the
    // catalog's order is kept within each group.
    for (const bool teamBased : {false, true}) {
        addGameTypeHeading(teamBased ? "The following games are team based:"
                                     : "The following games are usually played without teams:",
                           mGameTypesText);
        for (const GameTypeInfo& gameType : catalog)
            if (gameType.teamBased == teamBased)
                addGameType(gameType, mGameTypesText);
    }
}

void InstructionsUserInterface::renderPageGameTypes() const
{
    constexpr S32 Top = 60;
    mGameTypesText.render(Margin, Top, AlignmentLeft);
}

// Badges

void InstructionsUserInterface::renderPageAchievements()
{
    constexpr S32 Top = 40;
    constexpr S32 RowPitch = 26;
    // The title stands at 40 and the subtitle at 66, so this leaves 40 between the subtitle and
    // the first badge.
    constexpr S32 FirstRowTop = 106;

    setGLColor(Colors::Cyan);
    drawCenteredString(Top, TitleSize, "BADGES / ACHIEVEMENTS");
    setGLColor(Colors::Green);
    drawCenteredString(Top + RowPitch, BadgeTextSize, "Badges may appear next to player names on the scoreboard");

    S32 y = FirstRowTop;
    for (const BadgeRow& badge : BadgeRows) {
        renderBadgeLine(badge, y);
        y += RowPitch;
    }
}

// Chat commands

void InstructionsUserInterface::initCommandsPage()
{
    // Allows the page to be built again without doubling the intro.
    mCommandsIntro.clear();
    for (const char* line : CommandsIntroLines)
        mCommandsIntro.add(SymbolString(line, getInputCodeManager(), HelpContext, TableTextSize, true, AlignmentLeft));
}

void InstructionsUserInterface::renderPageCommands(CommandCategory category) const
{
    constexpr S32 HintPitch = 28;
    constexpr S32 GapBelowRule = 5;

    setGLColor(Colors::Gray70);
    // The value that render returns is added as the height of the intro, so everything below moves
    // down if the intro gets longer.
    S32 y = FirstBaseline + mCommandsIntro.render(Margin, FirstBaseline, AlignmentLeft) - TableTextSize;

    // A category without a subtitle takes up no space: the column headings then move up by the 28
    // that the hint would have used.
    if (const std::string_view hint = getCommandPageSubtitle(category); !hint.empty()) {
        setGLColor(Colors::PalePurple);
        drawString(Margin, y, TableTextSize, hint);
        y += HintPitch;
    }

    setGLColor(TitleColor);
    drawString(Margin, y, TitleSize, "Command");
    drawString(DescriptionX, y, TitleSize, "Description");
    y += CommandRowPitch;
    drawHorizLine(Margin, RuleEnd, y);

    renderCommandRows(category, y + GapBelowRule);
}

// Goes through all commands and draws those of one category, with y as the top of the next free
// row.
void InstructionsUserInterface::renderCommandRows(CommandCategory category, S32 y)
{
    constexpr S32 SeparatorDrop = 8;
    constexpr S32 OwnLineHelpX = 65;

    const ChatCommandInfo* previous = nullptr;
    for (const ChatCommandInfo& command : getChatCommands()) {
        if (command.helpCategory != category)
            continue;

        // A line goes between two groups when the group number rises. Groups 0, 0, 1 get one line,
        // before the third command; a fall from 2 to 1 gets none, so the commands of a category
        // must be listed with ascending groups. Nothing is drawn above the first command, because
        // previous is still null.
        if (previous && command.helpGroup > previous->helpGroup) {
            setGLColor(Colors::Gray40);
            drawHorizLine(Margin, SeparatorEnd, y + SeparatorDrop);
            // The line takes a row of its own, so the next command begins 24 further down.
            y += CommandRowPitch;
        }
        // Set for drawn commands alone, so that commands of other categories lying in between do
        // not affect the grouping.
        previous = &command;

        renderCommandSyntax(command, Margin, y);
        // Long help goes below the syntax, indented to 65, instead of beside it. Such a command
        // takes two rows, 48 in all, whatever number above 1 it gives.
        const bool helpHasOwnLine = command.lines > 1;
        if (helpHasOwnLine)
            y += CommandRowPitch;
        setGLColor(Colors::White);
        drawString(helpHasOwnLine ? OwnLineHelpX : DescriptionX, y, CommandTextSize, command.helpTextString);
        y += CommandRowPitch;
    }
}

}  // namespace Vorn
