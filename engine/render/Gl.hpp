#pragma once
// The OpenGL 3.3 core functions, straight from the system's libGL (every
// function used here is exported by it on the desktops we build for). Only
// files of engine/render include this.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
