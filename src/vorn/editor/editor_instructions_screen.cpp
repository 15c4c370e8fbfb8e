/*
 * Builds the pages of the editor's help, draws the current one, and turns between them by key. The
 * tables hold pairs of action and key text, which activation packs into columns of symbols; it
 * also lays out the plugin pages from the editor's current list. Rendering then picks what was
 * prepared by mCurrentPage, where the fixed pages come first and the plugin pages follow.
 * Activation is what fills the columns and plugin pages, so it has to run before the first render.
 */
#include "vorn/editor/editor_instructions_screen.h"

#include "vorn/client/screens/ui_manager.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/core/config/game_settings.h"
#include "vorn/editor/editor_screen.h"
#include "vorn/media/gfx/draw_text.h"
#include "vorn/media/gfx/gl_utils.h"
#include "vorn/media/text/font_manager.h"

namespace Vorn {
namespace {

using namespace UI;

constexpr S32 PluginsPerPage = 15;
constexpr S32 TextLineGap = 10;

constexpr S32 ContentTop = 60;
constexpr S32 LeftActionsX = 15;
constexpr S32 LeftKeysX = 260;
constexpr S32 RightActionsX = 415;
constexpr S32 RightKeysX = 660;
/// Each half of a page is laid out by itself, so the right half's table stands this far below its titles, a little
/// less than the left half's, which stands below the rule.
constexpr S32 BesideRuleHeight = 5;
constexpr S32 SpecialKeysTitleY = 486;
constexpr S32 SpecialKeysY = 531;
constexpr F32 WallNotesX = 50;
constexpr F32 WallNotesY = 300;
constexpr S32 PluginRuleOffset = 18;
constexpr S32 PluginRuleHeight = 22;
// The title row and the plugin rows share this tab stop, so the descriptions line up under their
// title.
constexpr const char* ToDescriptionColumn = "[[TAB_STOP:200]]";

// Indexed by the Page values 0 to 3, so the order here must follow the enum, and a new fixed page
// needs a title at the same place.
constexpr const char* FixedPageTitles[] = {"BASIC COMMANDS", "ADVANCED COMMANDS", "WALLS AND LINES",
                                           "SCRIPTING CONSOLE"};

// Names in double brackets are markup for keys and are resolved when the row is parsed. The row
// with a blank action carries on the keys of "Pan Map" above it.
const HelpTableRow NavigationAndEditing[] = {
    {"HEADER", "Navigation"},
    {"Pan Map", "[[W]]/[[A]]/[[S]]/[[D]] or"},
    {" ", "Arrow Keys"},
    {"Zoom In", "[[ZoomIn]] or [[Ctrl+Up Arrow]]"},
    {"Zoom Out", "[[ZoomOut]] or [[Ctrl+Down Arrow]]"},
    {"Center Display", "[[ResetView]]"},
    {"Toggle Script Results", "[[RunLevelgenScript]]"},
    {"Copy Results Into Editor", "[[InsertGenItems]]"},
    {"Show/Hide Plugins Pane", "[[DockmodeItems]]"},
    {"-", ""},
    {"HEADER", "Editing"},
    {"Cut/Copy/Paste", "[[CutSelection]] / [[CopySelection]] / [[PasteSelection]]"},
    {"Delete Selection", "[[Del]]"},
    {"Undo", "[[UndoAction]]"},
    {"Redo", "[[RedoAction]]"},
};

const HelpTableRow ObjectsAndTeams[] = {
    {"HEADER", "Object Shortcuts"},
    {"Insert Teleporter", "[[PlaceNewTeleporter]]"},
    {"Insert Spawn Point", "[[PlaceNewSpawn]]"},
    {"Insert Repair", "[[PlaceNewRepair]]"},
    {"Insert Turret", "[[PlaceNewTurret]]"},
    {"Insert Force Field", "[[PlaceNewForcefield]]"},
    {"Insert Mine", "[[PlaceNewMine]]"},
    {"-", ""},
    {"HEADER", "Assigning Teams"},
    {"Set object's team", "[[1]]-[[9]]"},
    {"Set object to neutral", "[[0]]"},
    {"Set object to hostile", "[[Shift+0]]"},
    {"-", ""},
    {"Save", "[[SaveLevel]]"},
    {"Reload from file", "[[ReloadLevel]]"},
};

const HelpTableRow SizeAndRotation[] = {
    {"HEADER", "Size & Rotation"},
    {"Flip horizontal/vertical", "[[FlipItemHorizontal]] / [[FlipItemVertical]]"},
    {"Rotate object in place", "[[RotateSpinCCW]] / [[RotateSpinCW]]"},
    {"Rotate about (0,0)", "[[RotateCCWOrigin]] / [[RotateCWOrigin]]"},
    {"Free rotate in place", "[[RotateCentroid]]"},
    {"Free rotate about (0,0)", "[[RotateOrigin]]"},
    {"Scale selection", "[[ResizeSelection]]"},
    {"-", ""},
    {"Press or Hold [[NoGridSnapping]] to suspend grid snapping", ""},
    {"[[NoSnapping]] to suspend vertex snapping", ""},
    {"Hold [[PreviewMode]] to view a reference ship", ""},
};

// This table and the next are drawn at the foot of both command pages by renderCommandPage, and
// belong to neither page's own tables.
const HelpTableRow LeftSpecialKeys[] = {
    {"Help", "[[Help]]"},
    {"Team Editor", "[[TeamEditor]]"},
};

const HelpTableRow RightSpecialKeys[] = {
    {"Game Params Editor", "[[GameParameterEditor]]"},
    {"Universal Chat", "[[OutOfGameChat]]"},
};

// All text stands in the first cell, so renderWallsPage draws the action column and leaves out the
// key column that is packed beside it.
const HelpTableRow WallNotes[] = {
    {"[[BULLET]] Create walls with right mouse button; hold [[~]] to create line", ""},
    {"[[BULLET]] Finish wall by left-clicking mouse", ""},
    {"[[BULLET]] Drag and drop individual vertices or an entire wall", ""},
    {"[[BULLET]] Split wall at selected vertex with [[\\]]", ""},
    {"[[BULLET]] Join contiguous wall segments, polywalls, or zones with [[J]]", ""},
    {"[[BULLET]] Change wall thickness with [[+]] & [[-]] (use [[Shift]] for smaller changes)", ""},
};

const HelpTableRow ConsoleCommands[] = {
    {"Coming soon...", "Coming soon..."},
};

}  // namespace

void EditorInstructionsUserInterface::onActivate()
{
    makeFixedPages();
    makePluginPages();
    // Starting again at the first page also keeps mCurrentPage in range when there are fewer
    // plugin pages than at the last opening.
    turnToPage(BasicCommandsPage);
}

void EditorInstructionsUserInterface::makeFixedPages()
{
    mBasicCommands = makeCommandPage(NavigationAndEditing, ObjectsAndTeams);
    // The right table is empty here, so that half gets no rows below what packColumnTitles puts
    // there.
    mAdvancedCommands = makeCommandPage(SizeAndRotation, {});

    // These columns are members and outlive one opening of the screen. Without clearing them, the
    // rows packed below would pile up on those of the last opening, whereas the two command pages
    // above are replaced whole.
    for (SymbolStringSet* column :
         {&mActionColumn1, &mKeyColumn1, &mActionColumn2, &mKeyColumn2, &mActionColumn3, &mKeyColumn3})
        column->clear();
    pack(mActionColumn1, mKeyColumn1, LeftSpecialKeys);
    pack(mActionColumn2, mKeyColumn2, RightSpecialKeys);
    pack(mActionColumn3, mKeyColumn3, WallNotes);
}

EditorInstructionsUserInterface::CommandPage
EditorInstructionsUserInterface::makeCommandPage(std::span<const HelpTableRow> left,
                                                 std::span<const HelpTableRow> right) const
{
    SymbolStringSet leftActions(LineGap);
    SymbolStringSet leftKeys(LineGap);
    SymbolStringSet rightActions(LineGap);
    SymbolStringSet rightKeys(LineGap);
    // The titles go in before the rows, since each set stacks its lines in the order in which they
    // are added.
    packColumnTitles(leftActions, leftKeys, rightActions, rightKeys, BesideRuleHeight);
    pack(leftActions, leftKeys, left);
    pack(rightActions, rightKeys, right);

    CommandPage page;
    // Actions start at their x, while keys are centered on theirs. renderCommandPage uses the same
    // positions and alignments for the special keys, so a change to one has to be made to the
    // other for the columns to stay in line.
    page.left.addSymbolStringSet(leftActions, AlignmentLeft, LeftActionsX);
    page.left.addSymbolStringSet(leftKeys, AlignmentCenter, LeftKeysX + getKeyColumnOffset());
    page.right.addSymbolStringSet(rightActions, AlignmentLeft, RightActionsX);
    page.right.addSymbolStringSet(rightKeys, AlignmentCenter, RightKeysX + getKeyColumnOffset());
    return page;
}

void EditorInstructionsUserInterface::makePluginPages()
{
    std::span<const PluginInfo> plugins = getUIManager()->getUI<EditorUserInterface>()->getPluginInfos();

    mPluginPages.clear();
    // Each round takes up to PluginsPerPage entries off the front of the span, so 32 plugins give
    // pages of 15, 15 and 2. The count is at least 1 inside the loop, which therefore ends. With
    // no plugins there is no plugin page, and the console page is the last.
    while (!plugins.empty()) {
        const size_t count = std::min<size_t>(plugins.size(), PluginsPerPage);
        mPluginPages.push_back(makePluginPage(plugins.first(count)));
        plugins = plugins.subspan(count);
    }
}

// The introduction, the rule and the column titles are repeated on every plugin page, so each can
// be read by itself.
SymbolStringSet EditorInstructionsUserInterface::makePluginPage(std::span<const PluginInfo> plugins) const
{
    SymbolStringSet page(LineGap);
    page.add(parseLine("Plugins are scripts that can manipuate items in the editor.", TableTextSize, Colors::Green));
    page.add(parseLine("See the Quarkblitz wiki for info on creating your own.", TableTextSize, Colors::Green));
    page.add(SymbolString(getSymbolHorizLine(RuleEnd - Margin, PluginRuleOffset, PluginRuleHeight, &Colors::Gray70)));
    page.add(parseLine(formatString("[[TAB_STOP:0]]Key%sDescription", ToDescriptionColumn), TableTextSize, TitleColor));

    for (const PluginInfo& plugin : plugins)
        page.add(makePluginLine(plugin));
    return page;
}

SymbolString EditorInstructionsUserInterface::makePluginLine(const PluginInfo& plugin) const
{
    std::string key;
    // A clash takes precedence over the key and is written without brackets, so that it is not
    // read as the name of a key. A key "K" becomes "[[K]]". A plugin without a key leaves the
    // first column blank, and the tab stop still puts its description in the second.
    if (plugin.keyClash)
        key = "- KEY CLASH -";
    else if (!plugin.key.empty())
        key = "[[" + plugin.key + "]]";

    // The description is the script's own text, and no markup.
    SymbolList symbols = parseLine(key + ToDescriptionColumn, TableTextSize, KeyColor).getSymbols();
    symbols.push_back(getSymbolText(plugin.description, TableTextSize, HelpContext, &KeyColor));
    return SymbolString(symbols);
}

std::string EditorInstructionsUserInterface::getPageTitle() const
{
    if (mCurrentPage < FirstPluginPage)
        return FixedPageTitles[mCurrentPage];
    // Plugin pages are numbered from 1 on their own: FirstPluginPage is 4, so page index 5 is
    // titled "PLUGINS PAGE 2".
    return "PLUGINS PAGE " + intToString(mCurrentPage - FirstPluginPage + 1);
}

void EditorInstructionsUserInterface::turnToPage(S32 page)
{
    // Adding the page count first keeps the remainder from being negative. With 6 pages, going
    // back from page 0 passes -1 and gives 5 % 6 = 5, and going on from page 5 passes 6 and gives
    // 12 % 6 = 0.
    mCurrentPage = (page + getPageCount()) % getPageCount();
    // The demo's clock runs on whichever page is shown, so it is restarted here for the walls page
    // to begin at its start.
    mWallDemo.restart();
}

bool EditorInstructionsUserInterface::onKeyDown(InputCode code)
{
    using enum InputCode;
    // The base class sees the key first, and a key that it handles never turns a page.
    if (UserInterface::onKeyDown(code))
        return true;

    if (code == Left || code == Up || code == DPadUp || code == DPadLeft) {
        playBoop();
        prevPage();
    } else if (code == Right || code == Down || code == Enter || code == Space || code == DPadDown ||
               code == DPadRight) {
        playBoop();
        nextPage();
    } else if (checkInputCode(BindingName::Help, code)) {
        // This asks for the binding and not for a fixed code, so it follows the player's settings.
        // A Help binding that is also one of the paging keys above is taken by those branches
        // first.
        nextPage();
    } else if (code == Escape || code == ButtonBack) {
        playBoop();
        getUIManager()->reactivatePrevUI();
    } else {
        return false;
    }
    return true;
}

void EditorInstructionsUserInterface::render()
{
    const FontContextScope font(HelpContext);
    // The index counts from 0, but the number shown to the player counts from 1.
    renderPageFrame(getPageTitle(), mCurrentPage + 1, getPageCount());

    switch (mCurrentPage) {
    case BasicCommandsPage:
        return renderCommandPage(mBasicCommands);
    case AdvancedCommandsPage:
        return renderCommandPage(mAdvancedCommands);
    case WallsPage:
        return renderWallsPage();
    case ConsolePage:
        return renderConsolePage();
    default:
        // turnToPage keeps mCurrentPage below getPageCount, so what is left after taking off
        // FirstPluginPage is a valid index into mPluginPages.
        mPluginPages[mCurrentPage - FirstPluginPage].render(Margin, ContentTop, AlignmentLeft);
    }
}

void EditorInstructionsUserInterface::renderCommandPage(const CommandPage& page) const
{
    // The columns' x positions were stored when the page was made, so only the top is given here.
    page.left.render(ContentTop);
    page.right.render(ContentTop);

    setGLColor(TitleColor);
    drawCenteredString(SpecialKeysTitleY, TitleSize, "These special keys are also usually active:");
    mActionColumn1.render(LeftActionsX, SpecialKeysY, AlignmentLeft);
    mKeyColumn1.render(LeftKeysX + getKeyColumnOffset(), SpecialKeysY, AlignmentCenter);
    mActionColumn2.render(RightActionsX, SpecialKeysY, AlignmentLeft);
    mKeyColumn2.render(RightKeysX + getKeyColumnOffset(), SpecialKeysY, AlignmentCenter);
}

void EditorInstructionsUserInterface::renderWallsPage() const
{
    mWallDemo.render(getSettings()->getWallOutlineColor());
    mActionColumn3.render(WallNotesX, WallNotesY, AlignmentLeft);
}

void EditorInstructionsUserInterface::renderConsolePage() const
{
    // Unlike the other pages, this one is composed at every draw, so its key markup is parsed each
    // time and not on activation.
    SymbolStringSet intro(TextLineGap);
    intro.add(parseLine("Open the console by pressing [[/]]", TableTextSize, Colors::Green));
    renderCodeExamples(intro, ConsoleCommands);
}

}  // namespace Vorn
