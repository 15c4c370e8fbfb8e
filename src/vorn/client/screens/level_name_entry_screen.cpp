/*
 * Asks for a level name on a text line and keeps a selected index in step with it. Activation
 * reads the level files and builds a second list of their names without extensions, in which the
 * same index means the same level. After the text changes, selectTypedLevel finds the level of
 * that name or the one to show as its neighbour. Arrows and wheel step through the list, Tab
 * completes, and accepting stores the text in the settings and opens the editor.
 */
#include "vorn/client/screens/level_name_entry_screen.h"

#include "vorn/client/screens/ui_manager.h"
#include "vorn/core/base/file_utils.h"
#include "vorn/core/config/game_settings.h"
#include "vorn/editor/editor_screen.h"
#include "vorn/media/gfx/draw_text.h"
#include "vorn/media/gfx/gl_utils.h"

namespace Vorn {
namespace {

constexpr U32 MaxNameLength = 128;

// The neighbours of the selected level, which are drawn faintly around the line
constexpr S32 NamesAbove = 6;
constexpr S32 NamesBelow = 3;
constexpr S32 NameStep = 40;

}  // namespace

LevelNameEntryUserInterface::LevelNameEntryUserInterface(ClientGame* game) : TextEntryUserInterface(game)
{
    mTitle = "ENTER LEVEL TO EDIT:";
    mInstr1 = "Enter an existing level, or create your own!";
    mInstr2 = "Arrows / wheel cycle existing levels | Tab completes partial name";
    mResetOnActivate = false;
    mLineEditor = LineEditor(MaxNameLength);
    // The filter is set after the assignment above, which replaces the whole line editor.
    mLineEditor.setFilter(FilterPathSafe);
}

void LevelNameEntryUserInterface::onActivate()
{
    mLevelFiles = getSettings()->getLevelList();
    mLevels.clear();
    for (const std::string& file : mLevelFiles)
        mLevels.push_back(stripExtension(file));

    // An index from the last visit may mean another level in the new list, so the search starts
    // afresh from the kept text.
    mSelectedIndex = 0;
    selectTypedLevel();
}

bool LevelNameEntryUserInterface::selectTypedLevel()
{
    // Two files can go by one name, and the arrows must get past the first.
    if (mLevels.isValidIndex(mSelectedIndex) && mLevels[mSelectedIndex] == getText())
        return true;

    auto level = std::ranges::find(mLevels, getText());
    const bool found = level != mLevels.end();
    if (!found)
        level = std::ranges::find_if(mLevels, [this](const std::string& name) { return name > getText(); });

    // With levels arena, castle and maze, "ca" selects castle at 1, the first greater name, and
    // "zoo" falls back to 0. An empty list also gives 0, so users of the index must check it.
    mSelectedIndex = level == mLevels.end() ? 0 : static_cast<S32>(level - mLevels.begin());
    return found;
}

void LevelNameEntryUserInterface::completeLevelName()
{
    mLineEditor.completeWord(mLevels, getText(), 0);
    selectTypedLevel();
}

void LevelNameEntryUserInterface::cycleLevels(S32 direction)
{
    if (mLevels.empty())
        return;

    // A partial name stands just before the level that completes it.
    if (!selectTypedLevel()) {
        completeLevelName();
        // Down becomes 0 and lands on the level already selected, while Up stays -1. For "ca"
        // among arena, castle and maze, Down gives castle and Up gives arena.
        direction = std::min(direction, 0);
    }

    // Adding the size keeps the sum from going negative: Up from 0 among three levels gives (0 - 1
    // + 3) % 3 = 2. The check for an empty list also prevents a division by zero here.
    mSelectedIndex = (mSelectedIndex + direction + mLevels.size()) % mLevels.size();
    mLineEditor.clear();
    setLevelName(mLevels[mSelectedIndex]);
}

bool LevelNameEntryUserInterface::onKeyDown(InputCode code)
{
    // The base class sees the key first, and handleKey only gets what it declines. Either may edit
    // the line, so the selection is refreshed in both cases.
    const bool used = TextEntryUserInterface::onKeyDown(code) || handleKey(code);
    selectTypedLevel();
    return used;
}

bool LevelNameEntryUserInterface::handleKey(InputCode code)
{
    using enum InputCode;
    if (code == Up || code == MouseWheelUp)
        cycleLevels(-1);
    else if (code == Down || code == MouseWheelDown)
        cycleLevels(1);
    else if (code == Tab)
        completeLevelName();
    else
        return mLineEditor.handleKey(code);
    return true;
}

void LevelNameEntryUserInterface::onTextInput(char character)
{
    TextEntryUserInterface::onTextInput(character);
    selectTypedLevel();
}

void LevelNameEntryUserInterface::onAccept(const std::string& text)
{
    // An existing name is turned back into its listed file, while a new one is passed on as typed.
    // The settings keep the typed text either way.
    const std::string fileName = selectTypedLevel() ? mLevelFiles[mSelectedIndex] : text;
    getSettings()->getIniSettings()->lastEditorName = text;
    getSettings()->save();

    playBoop();
    getUIManager()->getUI<EditorUserInterface>()->setLevelFileName(fileName);
    getUIManager()->activate<EditorUserInterface>(false);
}

void LevelNameEntryUserInterface::onEscape()
{
    playBoop();
    getUIManager()->reactivatePrevUI();
}

void LevelNameEntryUserInterface::render()
{
    const S32 size = getLineSize();
    setGLColor(Colors::Gray20);
    for (S32 offset = -NamesAbove; offset <= NamesBelow; ++offset) {
        // Offset -1 becomes row -2, 80 units above the line, while offset 1 stays row 1, 40 units
        // below. Neighbours past either end of the list are left out, although the arrows wrap
        // around.
        const S32 row = offset < 0 ? offset - 1 : offset;  // the title has the row above the line
        if (offset != 0 && mLevels.isValidIndex(mSelectedIndex + offset))
            drawCenteredString(LineY + row * NameStep, size, mLevels[mSelectedIndex + offset]);
    }

    TextEntryUserInterface::render();
}

}  // namespace Vorn
