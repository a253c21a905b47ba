#pragma once

struct GLFWwindow;
struct ImFont;

namespace ostra::viewer
{
	/** The immediate-mode UI: context, GLFW and OpenGL 3 back ends, style and the two embedded fonts. */
	class ViewerUi
	{
	public:
		ViewerUi() = default;
		~ViewerUi() { Shutdown(); }
		ViewerUi(const ViewerUi&) = delete;
		ViewerUi& operator=(const ViewerUi&) = delete;

		/** Creates the context and back ends (chaining to the window's own callbacks), styles it and loads fonts. */
		void Init(GLFWwindow* window);

		/** Shuts the back ends down and destroys the context. */
		void Shutdown();

		void BeginFrame();
		void EndFrame();
		void RenderDrawData();

		ImFont* DefaultFont() const { return defaultFont; }
		ImFont* SmallFont() const { return smallFont; }

	private:
		bool started = false;
		ImFont* defaultFont = nullptr;
		ImFont* smallFont = nullptr;
	};
} // namespace ostra::viewer
