// The OpenGL entry points of the display engine: GLEW first (it must precede gl.h), then GLU.
#pragma once

#include <GL/glew.h>
#include <GL/glu.h>
