#pragma once

#include "vorn/client/screens/user_interface.h"
#include "vorn/editor/editor_dock.h"
#include "vorn/editor/editor_document.h"
#include "vorn/editor/editor_messages.h"
#include "vorn/editor/selection_drag.h"
#include "vorn/editor/snapping.h"

#include <deque>
#include <map>

namespace Vorn {

class EditorAttributeMenuItemBuilder;
class EditorAttributeMenuUI;
class EditorPlugin;
class EditorTeam;
class MenuItem;
class MenuUserInterface;
class PluginMenuUI;
class SimpleTextEntryMenuUI;
struct EditorCommand;

/// What the one-line prompt asks for.
enum class NumberEntryKind
{
    ItemId,
    RotateAboutOrigin,
    Spin,
    Resize,
};

/// The level editor's screen. It turns mouse and keys into operations on an `EditorDocument`, draws that, and is what
/// the editor's menus, plugins and uploads talk to.
class EditorUserInterface : public UserInterface
{
public:
    explicit EditorUserInterface(ClientGame* game);
    ~EditorUserInterface() override;

    void onActivate() override;
    void onReactivate() override;
    void onDeactivate(bool nextUsesEditorScreenMode) override;
    void onDisplayModeChange() override;
    bool usesEditorScreenMode() const override { return true; }
    MusicLocation getMusicLocation() const override { return MusicLocationEditor; }

    void idle(U32 timeDelta) override;
    void render() override;
    void renderMasterStatus() override {}

    bool onKeyDown(InputCode code) override;
    void onKeyUp(InputCode code) override;
    void onTextInput(char character) override;
    void onMouseMoved() override;
    void onMouseDragged() override { onMouseMoved(); }

    // The level

    EditorDocument& getDocument() { return mDocument; }
    const EditorDock& getDock() const { return mDock; }
    U32 getGridSize() const { return mGridSize; }
    S32 countSelectedObjects() const { return mDocument.countSelectedObjects(); }

    /// `EditorDocument::UnnamedFile` while there is none, which makes the editor ask for one when it is entered.
    std::string getLevelFileName() const { return mDocument.getLevelFileName(); }
    void setLevelFileName(const std::string& name) { mDocument.setLevelFileName(name); }
    void addRobotLine(const std::string& line) { mDocument.addRobotLine(line); }

    bool hasUnsavedChanges() const { return mDocument.hasUnsavedChanges(); }
    void markLevelChanged() { mDocument.markLevelChanged(); }
    void checkLevel() { mDocument.checkLevel(); }
    /// The editor is being left for good.
    void onQuitEditor();

    // Teams. They are the game's while the editor is open, so they are added and removed there.

    EditorTeam* getEditorTeam(S32 index) const;
    void ensureOneTeam() { mDocument.ensureOneTeam(); }
    /// These two go around any editing of the teams.
    void rememberTeams() { mDocument.rememberTeams(); }
    void applyTeamChanges();

    // The view

    const EditorView& getView() const { return mView; }
    EditorView& getView() { return mView; }
    void fitViewToLevel(bool forScreenshot);

    // Messages

    void setTimedMessage(const std::string& text, bool success) { mMessages.setTimedMessage(text, success); }
    std::string getTimedMessage() const { return mMessages.getTimedMessage(); }
    void setPendingInfoMessage(const std::string& text) { mMessages.setPendingInfoMessage(text); }
    void clearInfoMessage() { mMessages.clearInfoMessage(); }
    /// The box appears once the editor is the current screen.
    void showUploadErrorMessage(S32 responseCode, const std::string& text);

    // Saving, testing and uploading (editor_screen_saving.cpp)

    std::string buildLevelText() const { return mDocument.buildLevelText(); }
    bool saveLevel(bool showFailMessages, bool showSuccessMessages);
    /// Asks first when the level has problems.
    void testLevel();
    void startTestGame();

    /// The name, without extension, of the picture that `createUploadScreenshot` leaves in the screenshot folder.
    static constexpr const char* UploadScreenshotName = "upload_screenshot";
    void createUploadScreenshot();
    void blockQuit(const std::string& reason) { mQuitBlockedReason = reason; }
    void unblockQuit();
    bool isQuitBlocked() const { return mQuitBlockedReason.has_value(); }
    std::string getQuitBlockedReason() const { return mQuitBlockedReason.value_or(""); }

    // Scripts (editor_screen_scripts.cpp)

    const Vector<PluginInfo>& getPluginInfos() const { return mDock.getPlugins(); }
    void runPlugin(const std::string& fileName);
    /// Runs the plugin that `runPlugin` has loaded, with the values of its options.
    void onPluginMenuDone(const Vector<std::string>& values);

    // The results of the pop-ups (editor_screen_menus.cpp)

    void applyNumberEntry(MenuUserInterface* entryScreen, NumberEntryKind kind);
    /// The menu has written its values to `edited`; now it does so to the other selected objects of that kind.
    void applyAttributesToSelection(EditorAttributeMenuUI* attributeMenu, QbObject* edited);

private:
    static constexpr const char* PressEscToReturn = "Press [[Esc]] to return to the editor";

    struct PendingMessageBox
    {
        std::string title;
        std::string message;
    };

    /// What lasts only while a key is down.
    struct HeldKeys
    {
        bool panUp = false;
        bool panDown = false;
        bool panLeft = false;
        bool panRight = false;
        bool zoomIn = false;
        bool zoomOut = false;
    };

    enum class WallPass
    {
        Generated,
        Resting,
        Selected,  ///< On top of all else, and where they have been dragged to.
    };

    void resume();
    void loadLevel();
    void populateDock();
    void setCurrentTeam(S32 team);
    void moveView(U32 timeDelta);
    void showSaveError();
    void endTestGame();

    // editor_screen_keys.cpp
    static const Vector<EditorCommand>& getCommands();
    bool handleKeyCode(InputCode code);
    bool handleTeamKey(InputCode code);
    bool runCommandForKey(InputCode code, const std::string& inputString);
    bool runPluginForKey(const std::string& inputString);
    void releaseHeldKey(InputCode code);
    void turnWheel(S32 direction);
    void insertNewItem(U8 typeNumber);
    void reloadLevel();

    // editor_screen_mouse.cpp
    bool isMouseOverDock() const { return mDock.contains(mMousePos); }
    bool isGestureUnderWay() const;
    Point getMouseInLevel() const { return mView.canvasToLevelCoord(mMousePos); }
    Snapper getSnapper() const { return {mView, mGridSize, mSnapMode}; }
    Point snapLevelPoint(const Point& p) const;
    bool wallEdgeSnappingActive() const { return mDrag && mSnapMode != SnapMode::None; }
    void readMousePos();
    void catchUpWithMouse();
    void panWithMouse();
    void followMouse();
    void updateHover();
    void updateDragAnchor();
    void handleLeftButtonDown();
    void handleRightButtonDown();
    void handleButtonUp();
    void pressOnDock();
    void selectHit();
    void toggleHit();
    bool isVertexHit() const;
    void selectInBox();
    void startNewItem();
    void finishNewItem();
    void insertVertex();
    void dragSelection();
    void dropDockItem();
    void beginDrag();
    void duplicateSelectionForDrag();
    void endDrag();
    void endGestures();

    // editor_screen_scripts.cpp
    void rebuildPluginList();
    void toggleGeneratedItems();
    void showLevelGeneratorError();
    static void showConsole();
    void showPluginError(const std::string& where);
    void showCouldNotFindPluginError(const std::string& name);
    std::string getPluginMenuSignature() const;
    void openPluginMenu(const std::string& title, const Vector<std::shared_ptr<MenuItem>>& items);

    // editor_screen_menus.cpp
    void openEditorMenu();
    void openGameParameters();
    void openTeamDefinition();
    void openInstructions();
    void openScreen(UserInterface* screen);
    void openNumberEntry(NumberEntryKind kind);
    void openAttributeEditor();

    // editor_screen_render.cpp and editor_screen_panels.cpp
    void renderLevel();
    void renderObjects(const GridDatabase& database, bool (*isWanted)(const QbObject&), F32 alpha = 1) const;
    void renderEditorWalls(const GridDatabase& database, WallPass pass) const;
    void renderNewItem() const;
    void renderDragAnchor() const;
    void renderRanges() const;
    void renderPreviewOverlay() const;
    void renderInfoPanel() const;
    void renderSelectionPanel() const;
    std::string getHoverInfo() const;

    U32 mGridSize;
    EditorDocument mDocument;
    EditOperations mOperations;
    EditorView mView;
    EditorDock mDock;
    EditorMessages mMessages;
    std::deque<PendingMessageBox> mPendingMessageBoxes;

    S32 mCurrentTeam = 0;
    SnapMode mSnapMode = SnapMode::Full;
    HeldKeys mHeld;
    bool mPreviewMode = false;
    bool mScreenshotMode = false;
    bool mReturningFromTest = false;  ///< The game has been given over to a test, and the document is detached.
    std::optional<std::string> mQuitBlockedReason;

    Point mMousePos;                 ///< On the canvas
    Point mMouseDownPos;             ///< In the level
    bool mMouseMoveHandled = false;  ///< In this frame; later moves wait for the next one.
    bool mMouseMovePending = false;
    Point mPanAnchor;
    bool mAutoPanActive = false;
    bool mAutoPanArmed = false;

    EditorHit mHover;
    SafePtr<QbObject> mDockHoverItem;
    SafePtr<QbObject> mDraggedDockItem;         ///< Pressed, and not yet moved.
    std::unique_ptr<QbObject> mItemInProgress;  ///< The wall or line being drawn.
    bool mBoxSelecting = false;

    /// What a drag added to the level as it began.
    enum class DragAddition
    {
        Nothing,
        Vertex,
        DockItem,
        Copies,
    };

    VertexRef mDragAnchor;
    std::optional<SelectionDrag> mDrag;
    DragAddition mDragAddition = DragAddition::Nothing;
    bool mPressWasOurs = false;  ///< A button is down that may drag; one pressed on another screen may not.

    std::shared_ptr<EditorAttributeMenuItemBuilder> mAttributeMenuItemBuilder;
    std::shared_ptr<SimpleTextEntryMenuUI> mNumberEntryMenu;
    std::shared_ptr<EditorPlugin> mActivePlugin;
    std::shared_ptr<PluginMenuUI> mPluginMenu;
    std::map<std::string, Vector<std::string>> mPluginMenuValues;  ///< By the menu's signature.
};

}  // namespace Vorn
