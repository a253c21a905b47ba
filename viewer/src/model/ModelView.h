#pragma once

#include "model/ModelCamera.h"
#include "render/Gl.h"

#include <string>
#include <vector>

namespace ostra::viewer
{
	/** One uploaded primitive of the model. */
	struct ModelPrimitive
	{
		GLuint vertexArray = 0;
		GLuint vertexBuffer = 0;
		GLuint indexBuffer = 0;
		GLuint texture = 0;
		GLsizei indexCount = 0;
		Float3 baseColor{0.7f, 0.7f, 0.7f};
		Mat4 model = Mat4::Identity();
	};

	/** A GLB model with simple lighting and an orbit camera, drawn straight into the window. */
	class ModelView
	{
	public:
		/** Loads and uploads the GLB; throws runtime_error with the load failure. */
		explicit ModelView(const std::string& assetPath);
		~ModelView();
		ModelView(const ModelView&) = delete;
		ModelView& operator=(const ModelView&) = delete;

		void Update(float dx, float dy, float scroll, float px, float py) { camera.Update(dx, dy, scroll, px, py); }
		Mat4 View() const { return camera.View(); }
		Mat4 Projection(float width, float height) const { return camera.Projection(width, height); }
		float NormalisingScale() const { return normalisingScale; }
		float NormalisingOffset() const { return normalisingOffset; }

		void Draw(float width, float height) const;

		ModelCamera camera;

	private:
		std::vector<ModelPrimitive> primitives;
		GLuint program = 0;
		float normalisingScale = 1.0f;
		float normalisingOffset = 0.0f;
	};
} // namespace ostra::viewer
