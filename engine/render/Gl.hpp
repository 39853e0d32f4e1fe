#pragma once
// The OpenGL functions: on the desktop the 3.3 core ones, straight from the
// system's libGL (every function used here is exported by it on the desktops
// we build for); in the browser OpenGL ES 3.0, which WebGL 2 implements.
// Only files of engine/render include this.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <GL/glcorearb.h>
#endif
