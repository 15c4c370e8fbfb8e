/*
 * Checks the OpenGL state right after each drawing, so that one which leaves something behind
 * fails its own test instead of spoiling a later picture.
 */
#include "support/media/canvas_test.h"

#include "vorn/media/gfx/gl_utils.h"
#include "vorn/media/gfx/opengl.h"

namespace Vorn::Test {

namespace {

F32 getGLValue(GLenum name)
{
    F32 value = 0;
    glGetFloatv(name, &value);
    return value;
}

}  // namespace

Picture CanvasTest::draw(const std::function<void()>& drawing)
{
    window.clear();
    setGLColor(Colors::White);
    drawing();

    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    // A depth of 1 means that every pushed matrix was popped.
    EXPECT_EQ(getGLValue(GL_MODELVIEW_STACK_DEPTH), 1);
    EXPECT_EQ(getGLValue(GL_LINE_WIDTH), LineWidth::standard());
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_COLOR_ARRAY));
    return Picture::ofWindow();
}

}  // namespace Vorn::Test
