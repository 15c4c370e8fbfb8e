/*
 * Narrows the OpenGL scissor box to a canvas rectangle in enable() and restores the earlier test
 * and box in disable(), so the two calls must bracket the drawing.
 */
#include "vorn/media/gfx/scissor_helper.h"

#include "vorn/media/gfx/opengl.h"
#include "vorn/media/gfx/screen_info.h"

namespace Vorn {

void ScissorHelper::enable(bool active, DisplayMode mode, F32 x, F32 y, F32 width, F32 height)
{
    mActive = active;
    if (!active)
        return;

    mScissorWasEnabled = glIsEnabled(GL_SCISSOR_TEST);
    if (mScissorWasEnabled)
        glGetIntegerv(GL_SCISSOR_BOX, mPreviousBox.data());

    // OpenGL counts rows from the bottom of the window.
    const ScreenInfo& screen = *DisplayManager::getScreenInfo();
    // The box starts at its lower edge: on a 600-high canvas, y 100 and height 50 give 450.
    const Point corner = screen.convertCanvasToWindowCoord(x, F32(screen.getGameCanvasHeight()) - y - height, mode);
    const Point size = screen.convertCanvasToWindowSize(width, height, mode);

    glScissor(GLint(corner.x), GLint(corner.y), GLsizei(size.x), GLsizei(size.y));
    glEnable(GL_SCISSOR_TEST);
}

void ScissorHelper::disable()
{
    if (!mActive)
        return;

    if (mScissorWasEnabled)
        glScissor(mPreviousBox[0], mPreviousBox[1], mPreviousBox[2], mPreviousBox[3]);
    else
        glDisable(GL_SCISSOR_TEST);
    // A second disable() must not restore again.
    mActive = false;
}

}  // namespace Vorn
