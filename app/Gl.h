// OpenGL 3.3 core declarations for the window layer (the functions come from the system's GL library).
#pragma once

#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
