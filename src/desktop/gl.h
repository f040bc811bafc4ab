// OpenGL for the desktop window: the core profile's functions straight from libGL (Mesa and
// the vendor-neutral dispatcher export all of them), so no loader is needed.
#pragma once

#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
