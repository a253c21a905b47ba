#pragma once

#include "XvfbDisplay.h"

#include "render/Gl.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

namespace ostra::viewer::test
{
	/** A hidden window with an OpenGL 3.3 core context on the test's Xvfb display. */
	class GlTestContext : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			ASSERT_TRUE(EnsureXvfbDisplay()) << "Xvfb could not start";
			ASSERT_TRUE(glfwInit());
			glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
			glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
			glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
			glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
			glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
			window = glfwCreateWindow(64, 64, "test", nullptr, nullptr);
			ASSERT_NE(window, nullptr);
			glfwMakeContextCurrent(window);
			ASSERT_NE(gladLoadGL(reinterpret_cast<GLADloadfunc>(glfwGetProcAddress)), 0);
		}

		void TearDown() override
		{
			if (window)
			{
				glfwDestroyWindow(window);
			}
			glfwTerminate();
		}

		GLFWwindow* window = nullptr;
	};
} // namespace ostra::viewer::test
