#pragma once

#include "app/ViewerOptions.h"
#include "data/AnnotationData.h"
#include "platform/ViewerUi.h"
#include "platform/ViewerWindow.h"

#include <functional>
#include <memory>
#include <string>

namespace ostra::viewer
{
	class PanoramaView;
	class HdrTarget;
	class ToneMapper;
	class MarkerOverlay;
	class MarkerToolbar;
	class StrokeRenderer;
	class ModelView;
	class ImageView;

	/** The viewer program: window, UI, the view of the chosen mode and the note's markers and strokes. */
	class ViewerApp
	{
	public:
		/** Opens the window and builds the view and the note data; throws when the window or GL cannot start. */
		explicit ViewerApp(const ViewerOptions& options);
		~ViewerApp();
		ViewerApp(const ViewerApp&) = delete;
		ViewerApp& operator=(const ViewerApp&) = delete;

		/** Runs frames until the window is asked to close. */
		void Run();

		/** One turn of the main loop: poll events, then draw one frame. */
		void Step();

		/** Called after each frame is drawn, before it is shown, with the default framebuffer bound (for read-back). */
		void SetFrameObserver(std::function<void()> observer) { frameObserver = std::move(observer); }

		/** The message shown in the error window, empty when all is well. */
		const std::string& ErrorText() const { return errorText; }
		GLFWwindow* Window() const { return window.Handle(); }

	private:
		/** Markers and panorama strokes sit on a sphere just inside the radius-10 panorama sphere. */
		static constexpr float kMarkerSphereRadius = 9.0f;

		void Init();
		void CreateView();
		void LoadNoteData();
		void Frame();
		void UpdateAndDrawUi(float width, float height);
		void DrawView(float width, float height);
		void Shutdown();

		ViewerOptions options;
		AnnotationData data;
		std::string errorText;
		ViewerWindow window;
		ViewerUi ui;
		std::unique_ptr<PanoramaView> panoramaView;
		std::unique_ptr<HdrTarget> hdrTarget;
		std::unique_ptr<ToneMapper> toneMapper;
		std::unique_ptr<MarkerOverlay> markerOverlay;
		std::unique_ptr<MarkerToolbar> markerToolbar;
		std::unique_ptr<StrokeRenderer> strokeRenderer;
		std::unique_ptr<ModelView> modelView;
		std::unique_ptr<ImageView> imageView;
		std::function<void()> frameObserver;
		double lastCursorX = 0.0;
		double lastCursorY = 0.0;
		bool hasLastCursor = false;
		// Input of the current frame, gathered before the views are updated.
		float leftDx = 0.0f, leftDy = 0.0f, middleDx = 0.0f, middleDy = 0.0f, scroll = 0.0f;
		bool leftDrag = false;
		double cursorX = 0.0, cursorY = 0.0;
	};
} // namespace ostra::viewer
