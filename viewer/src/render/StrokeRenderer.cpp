#include "render/StrokeRenderer.h"

#include "render/GlShaders.h"

namespace ostra::viewer
{
	namespace
	{
		const char* const kVertexShader = R"(#version 330 core
layout(location = 0) in vec4 a_position_width;
layout(location = 1) in vec3 a_direction;
layout(location = 2) in vec3 a_uv_alpha;
uniform mat4 u_view;
uniform mat4 u_projection;
uniform float u_thickness;
out vec3 v_position;
out vec3 v_uv_alpha;
void main()
{
	vec3 p = a_position_width.xyz + a_direction * (u_thickness * a_position_width.w * 0.0030);
	v_position = p;
	v_uv_alpha = a_uv_alpha;
	gl_Position = u_projection * u_view * vec4(p, 1.0);
}
)";

		// The brush alpha reaches 2 in the middle of a ribbon. An 8-bit framebuffer clamps it before
		// blending, a float target does not, and 1 - alpha would then turn what lies below negative;
		// clamping here gives every target the same result.
		const char* const kFragmentShader = R"(#version 330 core
in vec3 v_position;
in vec3 v_uv_alpha;
uniform vec3 u_color;
uniform float u_hardness;
uniform float u_grain_noise;
uniform float u_stroke_noise;
uniform float u_stroke_fade;
uniform float u_grain_scale;
uniform float u_gamma;
out vec4 o_color;
float random(vec2 q) { return fract(sin(dot(q, vec2(12.9898, 78.233))) * 43758.5453123); }
float noise(vec2 q)
{
	vec2 i = floor(q);
	vec2 f = fract(q);
	float a = random(i);
	float b = random(i + vec2(1.0, 0.0));
	float c = random(i + vec2(0.0, 1.0));
	float d = random(i + vec2(1.0, 1.0));
	vec2 g = f * f * (3.0 - 2.0 * f);
	return mix(a, b, g.x) + (c - a) * g.y * (1.0 - g.x) + (d - b) * g.x * g.y;
}
void main()
{
	float u = v_uv_alpha.x;
	float v = v_uv_alpha.y;
	float streak = 1.0 - smoothstep(0.1, 1.0, sin(u + 0.5 * noise(vec2(14.0 * v, 14.0 * v)) * 8.0));
	streak = mix(1.0, streak, u_stroke_noise);
	float grain = mix(1.0, noise(v_position.xy * u_grain_scale), u_grain_noise);
	float exponent = mix(2.0, 0.0, u_hardness);
	float side = max(sin(3.14159265 * v), 0.0);
	float edge = exponent <= 0.0 ? 1.0 : pow(side, exponent);
	float f = 0.4 * u_stroke_fade;
	float ends = smoothstep(0.0, f, u) - smoothstep(0.5 - f, 1.0, u);
	ends = mix(1.0, ends, u_stroke_fade);
	float alpha = streak * grain * 2.0 * edge * ends * v_uv_alpha.z;
	o_color = vec4(pow(max(u_color, vec3(0.0)), vec3(u_gamma)), clamp(alpha, 0.0, 1.0));
}
)";
	} // namespace

	StrokeRenderer::StrokeRenderer(const AnnotationData& data, ViewerMode mode, float panoramaRadius)
	{
		program = BuildProgram(kVertexShader, kFragmentShader);
		const StrokeModeSettings settings = StrokeSettingsFor(mode);
		grainScale = settings.grainScale;
		gamma = settings.gamma;
		StrokeGeometry geometry = BuildStrokeGeometry(data, mode, panoramaRadius);
		records = std::move(geometry.records);

		glGenVertexArrays(1, &vertexArray);
		glBindVertexArray(vertexArray);
		glGenBuffers(1, &vertexBuffer);
		glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
		glBufferData(GL_ARRAY_BUFFER, geometry.vertices.size() * sizeof(StrokeVertex), geometry.vertices.data(),
		             GL_STATIC_DRAW);
		glGenBuffers(1, &indexBuffer);
		glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
		glBufferData(GL_ELEMENT_ARRAY_BUFFER, geometry.indices.size() * sizeof(uint32_t), geometry.indices.data(),
		             GL_STATIC_DRAW);
		glEnableVertexAttribArray(0);
		glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(StrokeVertex), nullptr);
		glEnableVertexAttribArray(1);
		glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(StrokeVertex), reinterpret_cast<void*>(16));
		glEnableVertexAttribArray(2);
		glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, sizeof(StrokeVertex), reinterpret_cast<void*>(28));
		glBindVertexArray(0);
	}

	StrokeRenderer::~StrokeRenderer()
	{
		glDeleteBuffers(1, &indexBuffer);
		glDeleteBuffers(1, &vertexBuffer);
		glDeleteVertexArrays(1, &vertexArray);
		glDeleteProgram(program);
	}

	void StrokeRenderer::Draw(const Mat4& view, const Mat4& projection,
	                          std::optional<std::pair<double, double>> timeWindow) const
	{
		if (records.empty())
		{
			return;
		}
		glEnable(GL_BLEND);
		glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
		glDepthMask(GL_FALSE);
		glUseProgram(program);
		glUniformMatrix4fv(glGetUniformLocation(program, "u_view"), 1, GL_FALSE, view.Data());
		glUniformMatrix4fv(glGetUniformLocation(program, "u_projection"), 1, GL_FALSE, projection.Data());
		glUniform1f(glGetUniformLocation(program, "u_grain_scale"), grainScale);
		glUniform1f(glGetUniformLocation(program, "u_gamma"), gamma);
		glBindVertexArray(vertexArray);
		for (const StrokeDrawRecord& r : records)
		{
			if (timeWindow && r.time &&
			    (*r.time < timeWindow->first || *r.time > timeWindow->first + timeWindow->second))
			{
				continue;
			}
			glUniform1f(glGetUniformLocation(program, "u_thickness"), r.thickness);
			glUniform1f(glGetUniformLocation(program, "u_hardness"), r.hardness);
			glUniform1f(glGetUniformLocation(program, "u_grain_noise"), r.grainNoise);
			glUniform1f(glGetUniformLocation(program, "u_stroke_noise"), r.strokeNoise);
			glUniform1f(glGetUniformLocation(program, "u_stroke_fade"), r.strokeFade);
			glUniform3f(glGetUniformLocation(program, "u_color"), r.color.x, r.color.y, r.color.z);
			glDrawElements(GL_TRIANGLES, r.indexCount, GL_UNSIGNED_INT,
			               reinterpret_cast<void*>(static_cast<uintptr_t>(r.firstIndex) * sizeof(uint32_t)));
		}
		glBindVertexArray(0);
		glDepthMask(GL_TRUE);
		glDisable(GL_BLEND);
	}
} // namespace ostra::viewer
