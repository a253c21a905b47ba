#pragma once

#include "app/ViewerOptions.h"
#include "render/Gl.h"

#include <GLFW/glfw3.h>

namespace ostra::viewer
{
	/** The undecorated preview window with its OpenGL 3.3 core context, scroll input and focus-loss close. */
	class ViewerWindow
	{
	public:
		ViewerWindow() = default;
		~ViewerWindow() { Close(); }
		ViewerWindow(const ViewerWindow&) = delete;
		ViewerWindow& operator=(const ViewerWindow&) = delete;

		/** Starts GLFW, creates and places the hidden window, loads OpenGL and sets the icons. Throws on failure. */
		void Open(const ViewerOptions& options);

		/** Destroys the window and terminates GLFW. */
		void Close();

		void Show() { glfwShowWindow(window); }
		GLFWwindow* Handle() const { return window; }

		/** The vertical scroll summed since the last call, which resets it. */
		float TakeScroll();

	private:
		static void OnScroll(GLFWwindow* window, double dx, double dy);
		static void OnFocus(GLFWwindow* window, int focused);
		void SetIcons();

		GLFWwindow* window = nullptr;
		bool glfwStarted = false;
		bool hadFocus = false;
		float scrollAccumulator = 0.0f;
	};
} // namespace ostra::viewer
