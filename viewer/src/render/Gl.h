#pragma once

// The generated OpenGL 3.3 core loader; included before GLFW, which must not pull in its own GL header.
#include <glad/gl.h>
#define GLFW_INCLUDE_NONE
