// Drawing the level in the editor.

#include "vorn/editor/editor_screen.h"

#include "vorn/client/session/client_game.h"
#include "vorn/core/base/math_utils.h"
#include "vorn/core/config/game_settings.h"
#include "vorn/game/terrain/wall_segment_manager.h"
#include "vorn/game/world/qb_object.h"
#include "vorn/media/art/editor_art.h"
#include "vorn/media/art/engineered_art.h"
#include "vorn/media/art/ship_art.h"
#include "vorn/media/gfx/opengl.h"
#include "vorn/media/gfx/shapes.h"

namespace Vorn {
namespace {

// Draws a frame of the editor: ranges or grid at the back, then the level, then the dock and
// read-outs or the preview overlay, and last the selection box, messages and console. renderLevel
// goes through the level and the generated items in several passes, whose order decides what
// covers what. mPreviewMode swaps the editor's look of objects for their own rendering, and
// mScreenshotMode also leaves out the overlay and messages. Inside renderLevel a matrix maps level
// coordinates to the canvas; code outside it converts them itself.
constexpr F32 GeneratedObjectAlpha = 0.6f;
constexpr F32 GeneratedWallAlpha = 0.4f;

bool isSingledOut(const QbObject& object)
{
    return object.isSelected() || object.isHighlighted();
}

const Color& getEditorColor(const QbObject& object)
{
    if (object.isSelected())
        return Colors::Yellow;
    return object.isHighlighted() ? Colors::White : Colors::Gray75;
}

/// Each team's squares lie at a depth of their own, so that they blend with other teams' but not with one another.
void renderSpyBugRanges(const GridDatabase& level, const EditorView& view)
{
    constexpr F32 FirstDepth = -0.95f;
    constexpr F32 DepthStep = 0.05f;

    Vector<QbObject*> bugs = level.query(SpyBugTypeNumber);
    if (bugs.empty())
        return;
    // Brings bugs of one team together, since the loop below changes depth whenever the team
    // differs from the one before. Teams 1, 1 and 0 are drawn at -0.95, -0.95 and -0.90.
    std::ranges::stable_sort(bugs, std::greater(), &QbObject::getTeam);

    const MatrixScope matrix;
    // Depth writing must be on before the clear, because glClear respects the depth mask.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    // With GL_LESS a second square at the same depth fails the test, so where squares of one team
    // overlap, the colour is laid down once.
    glDepthFunc(GL_LESS);
    // Brightens without overflowing: a channel at 0.5 drawn over 0.5 gives 0.5 * 0.5 + 0.5 = 0.75.
    glBlendFunc(GL_ONE_MINUS_DST_COLOR, GL_ONE);
    glTranslatef(0, 0, FirstDepth);

    for (S32 i = 0; i < bugs.size(); ++i) {
        if (i > 0 && bugs[i]->getTeam() != bugs[i - 1]->getTeam())
            glTranslatef(0, 0, DepthStep);
        renderSpyBugVisibleRange(view.levelToCanvasCoord(bugs[i]->getPos()), bugs[i]->getColor(), view.getScale());
    }

    glDisable(GL_DEPTH_TEST);
    setGLDefaultBlend();
}

}  // namespace

void EditorUserInterface::render()
{
    // Lets onMouseMoved follow the next move at once. It stands before the early return, so it
    // happens on every call.
    mMouseMoveHandled = false;
    if (mReturningFromTest)
        return;

    if (mPreviewMode)
        renderRanges();
    else
        renderGrid(mView.getScale(), mView.getOffset(), mView.getOffset(), static_cast<S32>(mGridSize),
                   mSnapMode == SnapMode::Full, mView.showMinorGrid());

    renderLevel();

    if (!mPreviewMode) {
        mDock.renderDock(mMousePos, mDockHoverItem);
        renderInfoPanel();
        renderSelectionPanel();
    } else if (!mScreenshotMode) {
        renderPreviewOverlay();
    }

    setGLColor(Colors::White);
    // The corner where the button went down is kept in level coordinates and needs converting; the
    // mouse position is on the canvas already.
    if (mBoxSelecting)
        drawHollowRect(mView.levelToCanvasCoord(mMouseDownPos), mMousePos);
    if (mAutoPanActive)
        renderMoveMarker(mPanAnchor);

    if (!mScreenshotMode)
        mMessages.render(mDocument.getProblems());
    renderConsole();
}

void EditorUserInterface::renderLevel()
{
    const GridDatabase& level = mDocument.getLevel();
    const GridDatabase& generated = mDocument.getGeneratedItems();
    const MatrixScope matrix(mView.getOffset(), mView.getScale());

    // Later passes cover earlier ones. Generated walls lie lowest, then resting walls, resting
    // objects, generated objects and singled-out objects, with selected walls on top so that a
    // wall being dragged is not hidden.
    renderEditorWalls(generated, WallPass::Generated);
    renderEditorWalls(level, WallPass::Resting);
    renderObjects(level, [](const QbObject& object) { return isWall(&object) && !isSingledOut(object); });

    renderObjects(level, [](const QbObject& object) { return !isWall(&object) && !isSingledOut(object); });
    renderObjects(
        generated, [](const QbObject& object) { return !isWall(&object); }, GeneratedObjectAlpha);
    renderObjects(level, [](const QbObject& object) { return !isWall(&object) && isSingledOut(object); });

    renderEditorWalls(level, WallPass::Selected);
    renderObjects(level, [](const QbObject& object) { return isWall(&object) && isSingledOut(object); });

    if (mItemInProgress)
        renderNewItem();
    if (!mPreviewMode)
        renderDragAnchor();
}

// The filter is a plain function pointer, so a lambda passed here cannot capture anything.
void EditorUserInterface::renderObjects(const GridDatabase& database, bool (*isWanted)(const QbObject&),
                                        F32 alpha) const
{
    for (QbObject* object : getAllObjects(database)) {
        if (!isWanted(*object))
            continue;

        setGLColor(getEditorColor(*object), alpha);
        if (mPreviewMode) {
            object->render();
        } else {
            object->renderEditor(mView.getScale(), wallEdgeSnappingActive());
            object->renderEditorVertices(mView.getScale());
        }
    }
}

void EditorUserInterface::renderEditorWalls(const GridDatabase& database, WallPass pass) const
{
    WallSegmentManager* manager = database.getWallSegmentManager();

    Vector<EditorWalls::Segment> segments;
    // Takes in every segment whatever the pass, and marks the selected ones so that renderWalls
    // can tell them apart.
    for (const WallSegment* segment : manager->getWallSegmentDatabase()->query<WallSegment>(isAnyObjectType))
        segments.push_back({*segment->getTriangulatedFillPoints(), segment->isSelected()});

    // The offset is how far the current drag has gone, or zero without one. Vertices show in the
    // selected pass alone, and not in the preview.
    const EditorWalls walls{
        .segments = segments,
        .edges = *manager->getWallEdgePoints(),
        .selectedEdges = *manager->getSelectedWallEdgePoints(),
        .outlineColor = getSettings()->getWallOutlineColor(),
        .fillColor = mPreviewMode ? getSettings()->getWallFillColor() : Colors::PaleBlue,
        .fillAlpha = pass == WallPass::Generated ? GeneratedWallAlpha : 1,
        .offset = mDrag ? mDrag->getDelta() : Point(),
        .showVertices = pass == WallPass::Selected && !mPreviewMode,
        .vertexHighlight = wallEdgeSnappingActive(),
    };
    renderWalls(walls, mView.getScale(), pass == WallPass::Selected);
}

void EditorUserInterface::renderNewItem() const
{
    Vector<Point> points = *mItemInProgress->getOutline();
    // The snapped mouse position joins a copy of the outline, so the strip shows where the next
    // vertex would go while the item itself is untouched.
    points.push_back(snapLevelPoint(getMouseInLevel()));

    {
        const LineWidthScope width(LineWidth::wide());
        setGLColor(isWall(mItemInProgress.get()) ? Colors::Yellow : getGame()->getTeamColor(mCurrentTeam));
        renderLineStrip(points);
    }

    renderVertex(VertexKind::Lit, points.back(), NoVertexNumber, mView.getScale());
    // Starts at size - 2 to pass over the mouse point. With three vertices placed there are four
    // points, and the numbers are drawn as 2, 1, 0, which leaves lower ones on top.
    for (S32 i = points.size() - 2; i >= 0; --i)
        renderVertex(VertexKind::OfSelectedObject, points[i], i, mView.getScale());
}

void EditorUserInterface::renderDragAnchor() const
{
    if (!mDragAnchor.isValid())
        return;

    const QbObject& object = *mDragAnchor.object;
    // A highlighted or selected vertex has a marker of its own, which the snapping marker would
    // cover.
    const bool hasOtherMarker = object.isVertexHighlighted(mDragAnchor.index) || object.vertSelected(mDragAnchor.index);
    if (object.isSelected() && object.getGeomType() != GeomPoint && !hasOtherMarker)
        renderVertex(VertexKind::Snapping, mDragAnchor.getPos(), NoVertexNumber, mView.getScale());
}

void EditorUserInterface::renderRanges() const
{
    renderSpyBugRanges(mDocument.getLevel(), mView);

    // Unlike spy bugs, whose ranges all show, turrets show theirs only while selected or
    // highlighted.
    for (const QbObject* turret : mDocument.getLevel().query(TurretTypeNumber))
        if (isSingledOut(*turret))
            renderTurretFiringRange(mView.levelToCanvasCoord(turret->getPos()), turret->getColor(), mView.getScale());
}

/// A ship at the mouse, with what its player would see.
void EditorUserInterface::renderPreviewOverlay() const
{
    constexpr F32 ShipRadius = 24;
    constexpr S32 RingDashes = 10;
    // About 10 degrees in radians: 0.0278 of a full turn.
    constexpr F32 RingGap = 0.0278f * Float2Pi;
    // Half of a view that is 1200 by 900 in level units.
    constexpr Point ViewHalfSize(600, 450);
    constexpr F32 Alpha = 0.35f;

    // Scaled like the level, so the ship and its view keep their true size beside the objects at
    // any zoom.
    const MatrixScope atMouse(mMousePos, mView.getScale());
    {
        // The quarter turn is confined to this block, so the view rectangle below is not turned
        // with the ship.
        const MatrixScope turned({}, 1, FloatHalfPi);
        renderShipBody(0, Colors::Red, 1, {}, 1, ShipRadius, 0, {});
    }
    {
        const LineWidthScope width(LineWidth::thin());
        setGLColor(Colors::Green, Alpha);
        drawDashedCircle({}, ShipRadius, RingDashes, RingGap, 0);
    }
    drawFilledRect(-ViewHalfSize.x, -ViewHalfSize.y, ViewHalfSize.x, ViewHalfSize.y, Colors::PaleBlue, Alpha);
}

}  // namespace Vorn
