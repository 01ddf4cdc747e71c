#pragma once
// The one place that says where GL entry points come from. The desktop links the system's GL
// (GLVND exports every core 3.3 function); the web build will include <GLES3/gl3.h> instead.
// Code that includes this uses only what OpenGL 3.3 core, OpenGL ES 3.0 and WebGL 2 share.

#if defined(__EMSCRIPTEN__) || defined(STEELWAVE_GLES)
#include <GLES3/gl3.h>
#define STEELWAVE_GLSL_VERSION "#version 300 es\nprecision mediump float;\n"
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
#define STEELWAVE_GLSL_VERSION "#version 330 core\n"
#endif
