/// The OpenGL 1.x entry points. Only code that gl_utils.h cannot serve includes this.
#pragma once

#include <GL/gl.h>
