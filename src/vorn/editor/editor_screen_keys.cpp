// Which key does what in the editor.

#include "vorn/editor/editor_screen.h"

#include "vorn/client/screens/ui_manager.h"
#include "vorn/client/session/client_game.h"
#include "vorn/client/session/console.h"
#include "vorn/core/config/input_code_manager.h"
#include "vorn/game/world/qb_object.h"

#include <variant>

namespace Vorn {

// Turns a pressed key into an editor action and ends the effects that last only while a key is
// held. onKeyDown offers the key first to handleKeyCode, then to the command table, then to the
// plugins, and stops at the first that takes it. A key that is recognised but must wait for a
// gesture to end still counts as taken. Commands for panning, zooming, snapping and the preview
// only set state, which releaseHeldKey sets back when the key goes up.
struct EditorCommand
{
    using FixedKeys = Vector<std::string>;

    enum When
    {
        Anytime,
        UnlessDragging,
        /// Nor while a wall is being drawn, or an item of the dock is held.
        BetweenGestures,
    };

    bool matches(InputCode code, const std::string& inputString, const InputCodeManager& bindings) const
    {
        // The binding is looked up at every key press, so a changed setting works although the
        // table of commands is built only once.
        if (const auto* binding = std::get_if<EditorBindingName>(&keys))
            return bindings.getEditorBinding(*binding) == inputString;
        // A game binding is tested with the key's code; inputString plays no part here.
        if (const auto* binding = std::get_if<BindingName>(&keys))
            return bindings.matchesBinding(*binding, code);
        return std::get<FixedKeys>(keys).contains(inputString);
    }

    /// An editor binding and the fixed keys are compared with the whole input string, a game binding as in play.
    std::variant<EditorBindingName, BindingName, FixedKeys> keys;
    When when;
    // A plain function pointer, so the lambdas in the table can capture nothing and are handed the
    // editor instead. They may use its private members because they are written inside one of its
    // member functions.
    void (*run)(EditorUserInterface&);
};

namespace {

constexpr F32 RotationStep = 15;
constexpr S32 WidthStep = 5;
constexpr S32 FineWidthStep = 1;
constexpr F32 WheelZoom = 0.2f;

}  // namespace

/// The first command that matches is the one that runs.
const Vector<EditorCommand>& EditorUserInterface::getCommands()
{
    using enum EditorBindingName;
    using enum EditorCommand::When;
    using Keys = EditorCommand::FixedKeys;
    using Editor = EditorUserInterface&;

    // clang-format off
    static const Vector<EditorCommand> commands{
        {Keys{"D", "Shift+D", "Right Arrow"}, Anytime, [](Editor e) { e.mHeld.panRight = true; }},
        {FlipItemHorizontal, UnlessDragging,  [](Editor e) { e.mOperations.flipSelection(true); }},
        {PasteSelection,     UnlessDragging,  [](Editor e) { e.mOperations.pasteSelection(e.snapLevelPoint(e.getMouseInLevel())); }},
        {FlipItemVertical,   UnlessDragging,  [](Editor e) { e.mOperations.flipSelection(false); }},
        {Keys{"/", "Keypad /"}, Anytime,      [](Editor) { showConsole(); }},
        {ReloadLevel,        BetweenGestures, [](Editor e) { e.reloadLevel(); }},
        {RedoAction,         BetweenGestures, [](Editor e) { e.mDocument.redoStep(); }},
        {UndoAction,         BetweenGestures, [](Editor e) { e.mDocument.undoStep(); }},
        {ResetView,          Anytime,         [](Editor e) { e.fitViewToLevel(false); }},
        {RunLevelgenScript,  Anytime,         [](Editor e) { e.toggleGeneratedItems(); }},
        {Keys{"Shift+1", "Shift+3"}, UnlessDragging, [](Editor e) { e.openNumberEntry(NumberEntryKind::ItemId); }},
        {RotateCentroid,     UnlessDragging,  [](Editor e) { e.openNumberEntry(NumberEntryKind::Spin); }},
        {RotateOrigin,       UnlessDragging,  [](Editor e) { e.openNumberEntry(NumberEntryKind::RotateAboutOrigin); }},
        {RotateSpinCCW,      UnlessDragging,  [](Editor e) { e.mOperations.rotateSelection(-RotationStep, false); }},
        {RotateSpinCW,       UnlessDragging,  [](Editor e) { e.mOperations.rotateSelection(RotationStep, false); }},
        {RotateCCWOrigin,    UnlessDragging,  [](Editor e) { e.mOperations.rotateSelection(-RotationStep, true); }},
        {RotateCWOrigin,     UnlessDragging,  [](Editor e) { e.mOperations.rotateSelection(RotationStep, true); }},
        {InsertGenItems,     BetweenGestures, [](Editor e) { e.mOperations.copyLevelGenItemsToLevel(); }},

        {Keys{"Up Arrow", "W", "Shift+W"},   Anytime, [](Editor e) { e.mHeld.panUp = true; }},
        {Keys{"Ctrl+Up Arrow"},              Anytime, [](Editor e) { e.mHeld.zoomIn = true; }},
        {Keys{"Ctrl+Down Arrow"},            Anytime, [](Editor e) { e.mHeld.zoomOut = true; }},
        {Keys{"Down Arrow"},                 Anytime, [](Editor e) { e.mHeld.panDown = true; }},
        {SaveLevel,                   UnlessDragging, [](Editor e) { e.saveLevel(true, true); }},
        {Keys{"S", "Shift+S"},               Anytime, [](Editor e) { e.mHeld.panDown = true; }},
        {Keys{"Left Arrow", "A", "Shift+A"}, Anytime, [](Editor e) { e.mHeld.panLeft = true; }},

        {Keys{"Shift+=", "Shift+Keypad +"}, UnlessDragging, [](Editor e) { e.mOperations.changeWallWidth(FineWidthStep); }},
        {Keys{"=", "Keypad +"},             UnlessDragging, [](Editor e) { e.mOperations.changeWallWidth(WidthStep); }},
        {Keys{"Shift+-", "Shift+Keypad -"}, UnlessDragging, [](Editor e) { e.mOperations.changeWallWidth(-FineWidthStep); }},
        {Keys{"-", "Keypad -"},             UnlessDragging, [](Editor e) { e.mOperations.changeWallWidth(-WidthStep); }},

        {ZoomIn,              Anytime,         [](Editor e) { e.mHeld.zoomIn = true; }},
        {Keys{"\\"},          BetweenGestures, [](Editor e) { e.mOperations.splitWall(e.mDragAnchor); }},
        {JoinSelection,       BetweenGestures, [](Editor e) { e.mOperations.joinSelection(); }},
        {SelectEverything,    UnlessDragging,  [](Editor e) { e.mDocument.selectAll(); }},
        {ResizeSelection,     UnlessDragging,  [](Editor e) { e.openNumberEntry(NumberEntryKind::Resize); }},
        {CutSelection,        UnlessDragging,  [](Editor e) { e.mOperations.cutSelection(); }},
        {CopySelection,       Anytime,         [](Editor e) { e.mOperations.copySelection(); }},
        {ZoomOut,             Anytime,         [](Editor e) { e.mHeld.zoomOut = true; }},
        {GameParameterEditor, Anytime,         [](Editor e) { e.openGameParameters(); }},
        {TeamEditor,          Anytime,         [](Editor e) { e.openTeamDefinition(); }},

        {PlaceNewTeleporter, UnlessDragging, [](Editor e) { e.insertNewItem(TeleporterTypeNumber); }},
        {PlaceNewSpeedZone,  UnlessDragging, [](Editor e) { e.insertNewItem(SpeedZoneTypeNumber); }},
        {PlaceNewSpawn,      UnlessDragging, [](Editor e) { e.insertNewItem(ShipSpawnTypeNumber); }},
        {PlaceNewSpybug,     UnlessDragging, [](Editor e) { e.insertNewItem(SpyBugTypeNumber); }},
        {PlaceNewRepair,     UnlessDragging, [](Editor e) { e.insertNewItem(RepairItemTypeNumber); }},
        {PlaceNewTurret,     UnlessDragging, [](Editor e) { e.insertNewItem(TurretTypeNumber); }},
        {PlaceNewMine,       UnlessDragging, [](Editor e) { e.insertNewItem(MineTypeNumber); }},
        {PlaceNewForcefield, UnlessDragging, [](Editor e) { e.insertNewItem(ForceFieldProjectorTypeNumber); }},
        {Keys{"Backspace", "Del", "Keypad ."}, UnlessDragging, [](Editor e) { e.mOperations.deleteSelection(false); }},
        {BindingName::Help, Anytime, [](Editor e) { e.openInstructions(); }},
        {Keys{"Esc"},       Anytime, [](Editor e) { e.openEditorMenu(); }},

        // The names of these two are the wrong way round, but settings files use them.
        {NoSnapping,     Anytime,         [](Editor e) { e.mSnapMode = SnapMode::NoGrid; }},
        {NoGridSnapping, Anytime,         [](Editor e) { e.mSnapMode = SnapMode::None; }},
        {PreviewMode,    Anytime,         [](Editor e) { e.mPreviewMode = true; }},
        {DockmodeItems,  Anytime,         [](Editor e) { e.mDock.toggleMode(); }},
    };
    // clang-format on
    return commands;
}

bool EditorUserInterface::onKeyDown(InputCode code)
{
    // The base class and the console come first, and a key that either takes never reaches the
    // editor.
    if (UserInterface::onKeyDown(code) || Console::get().onKeyDown(code))
        return true;
    // An open console also keeps back the keys it did not take. On the way back from a test the
    // document is still detached, so no command may touch it.
    if (Console::get().isVisible() || mReturningFromTest)
        return false;

    // Mouse moves may still be waiting for the next frame. They are handled now, so that the key
    // acts on what is under the mouse at this moment.
    catchUpWithMouse();

    const std::string inputString = InputCodeManager::getCurrentInputString(code);
    // The order decides who wins: a plugin whose key string also matches a command does not run.
    if (!handleKeyCode(code) && !runCommandForKey(code, inputString) && !runPluginForKey(inputString))
        return false;

    // Whatever was under the mouse may have moved or gone.
    if (!InputCodeManager::isMouseButton(code))
        updateHover();
    return true;
}

bool EditorUserInterface::handleKeyCode(InputCode code)
{
    switch (code) {
    case InputCode::Enter:
    case InputCode::KeypadEnter:
        if (!mDrag)
            openAttributeEditor();
        return true;
    case InputCode::MouseMiddle:
        mPanAnchor = mMousePos;
        // A press arms automatic panning, and its release in onKeyUp starts it. A press while it
        // is running stops it and leaves it unarmed, so that the release does not start it again.
        mAutoPanArmed = !std::exchange(mAutoPanActive, false);
        return true;
    case InputCode::MouseWheelUp:
        turnWheel(1);
        return true;
    case InputCode::MouseWheelDown:
        turnWheel(-1);
        return true;
    case InputCode::MouseRight:
        handleRightButtonDown();
        return true;
    case InputCode::MouseLeft:
        handleLeftButtonDown();
        return true;
    default:
        return handleTeamKey(code);
    }
}

bool EditorUserInterface::handleTeamKey(InputCode code)
{
    // Apart from Shift+0, digits count only without a modifier. This lets Shift+1 and Shift+3
    // through to their command in the table.
    const bool isHostile = code == InputCode::Digit0 && InputCodeManager::checkModifier(InputCode::Shift);
    const bool isDigit =
        isBetween(code, InputCode::Digit0, InputCode::Digit9) && InputCodeManager::checkModifier(InputCode::None);
    if (!isHostile && !isDigit)
        return false;

    // Key 5 gives index 4, and key 0 gives -1, which setCurrentTeam lets through. During a drag
    // the key is taken but changes nothing.
    if (!mDrag)
        setCurrentTeam(isHostile ? TeamHostile : code - InputCode::Digit1);
    return true;
}

bool EditorUserInterface::runCommandForKey(InputCode code, const std::string& inputString)
{
    // An empty string would otherwise match any editor binding that is itself empty.
    if (inputString.empty())
        return false;

    // The table's order settles clashes. SaveLevel stands above the S that pans down, so if a user
    // binds it to S, that key saves and no longer pans.
    for (const EditorCommand& command : getCommands()) {
        if (!command.matches(code, inputString, *getInputCodeManager()))
            continue;

        const bool mustWait = (command.when == EditorCommand::UnlessDragging && mDrag) ||
                              (command.when == EditorCommand::BetweenGestures && isGestureUnderWay());
        if (!mustWait)
            command.run(*this);
        // True even when the command had to wait; otherwise the key would go on to a plugin with
        // the same key string.
        return true;
    }
    return false;
}

bool EditorUserInterface::runPluginForKey(const std::string& inputString)
{
    const auto* plugin = std::ranges::find(getPluginInfos(), inputString, &PluginInfo::key);
    // The test for an empty string matters because the search would match it with a plugin whose
    // key is empty.
    if (inputString.empty() || plugin == getPluginInfos().end())
        return false;

    if (!isGestureUnderWay())
        runPlugin(plugin->fileName);
    return true;
}

void EditorUserInterface::onKeyUp(InputCode code)
{
    // Comes before the check of the current screen, so that a key let go while another screen is
    // open does not stay held.
    releaseHeldKey(code);
    if (getUIManager()->getCurrentUI() != this)
        return;

    if (code == InputCode::MouseMiddle)
        mAutoPanActive = std::exchange(mAutoPanArmed, false);
    else if (code == InputCode::MouseLeft || code == InputCode::MouseRight)
        handleButtonUp();
}

void EditorUserInterface::releaseHeldKey(InputCode code)
{
    using enum EditorBindingName;

    const std::string name = InputCodeManager::inputCodeToString(code);
    // Only the last key of a binding counts, because its modifier may already be up: with a
    // binding of "Ctrl+Z", letting go of Z is enough, as the binding ends with "+Z".
    const auto isKeyOf = [&](EditorBindingName binding) {
        const std::string& keyString = getInputCodeManager()->getEditorBinding(binding);
        return keyString == name || keyString.ends_with("+" + name);
    };

    // Codes carry no modifiers, so W ends the panning that Shift+W began, even if Shift went up
    // first.
    if (code == InputCode::Up || code == InputCode::W)
        mHeld.panUp = false;
    if (code == InputCode::Down || code == InputCode::S)
        mHeld.panDown = false;
    if (code == InputCode::Left || code == InputCode::A)
        mHeld.panLeft = false;
    if (code == InputCode::Right || code == InputCode::D)
        mHeld.panRight = false;
    // Up ends zooming as well as panning, because Ctrl+Up Arrow starts the one and Up Arrow the
    // other. The binding is tested too, since ZoomIn may be on any key.
    if (code == InputCode::Up || code == InputCode::E || isKeyOf(ZoomIn))
        mHeld.zoomIn = false;
    if (code == InputCode::Down || code == InputCode::C || isKeyOf(ZoomOut))
        mHeld.zoomOut = false;
    if (code == InputCode::Tab || isKeyOf(PreviewMode))
        mPreviewMode = false;

    if (code == InputCode::Space || isKeyOf(NoSnapping) || isKeyOf(NoGridSnapping))
        mSnapMode = SnapMode::Full;
    // With Space still down, letting go of Shift leads from no snapping to snapping without the
    // grid, and not to Full. If Space went up first, the mode is already Full and stays so.
    if (code == InputCode::Shift && InputCodeManager::getState(InputCode::Space) && mSnapMode == SnapMode::None)
        mSnapMode = SnapMode::NoGrid;
}

// Typed characters go to the console alone; the editor's shortcuts arrive through onKeyDown.
void EditorUserInterface::onTextInput(char character)
{
    Console::get().onKeyDown(character);
}

void EditorUserInterface::turnWheel(S32 direction)
{
    // The plugin list scrolls against the sign of the wheel: one notch up passes -1. Anywhere else
    // the same notch zooms by 0.2 at the mouse.
    if (mDock.showsPlugins() && isMouseOverDock())
        mDock.scrollPlugins(-direction);
    else
        mView.zoomAt(mMousePos, static_cast<F32>(direction) * WheelZoom);
}

void EditorUserInterface::insertNewItem(U8 typeNumber)
{
    // The dock's item is the pattern for the new one, so the dock must hold an item of this type.
    const QbObject* prototype = mDock.findItemOfType(typeNumber);
    QOR_ASSERT(prototype, "Couldn't create object in insertNewItem()");
    mOperations.insertNewItem(*prototype, snapLevelPoint(getMouseInLevel()));
}

void EditorUserInterface::reloadLevel()
{
    // The level is loaded first, so that resume checks the team against the new teams and refills
    // the dock. Unlike onActivate, this leaves the view and the snapping mode as they are.
    loadLevel();
    resume();
    setTimedMessage("Reloaded " + getLevelFileName(), true);
}

}  // namespace Vorn
