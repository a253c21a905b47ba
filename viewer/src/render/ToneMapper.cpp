#include "render/ToneMapper.h"

#include "render/GlShaders.h"

namespace ostra::viewer
{
	namespace
	{
		// One triangle from the vertex index alone: corners (0,0), (2,0), (0,2) cover the screen.
		const char* const kVertexShader = R"(#version 330 core
out vec2 v_uv;
void main()
{
	vec2 corner = vec2(float((gl_VertexID * 2) & 2), float(gl_VertexID & 2));
	v_uv = corner;
	gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

		const char* const kFragmentShader = R"(#version 330 core
in vec2 v_uv;
out vec4 o_color;
uniform sampler2D image;
uniform float outputColorSpace;
uniform float maxCll;
uniform float slope;
uniform float offset;
uniform float power;
uniform float contrast;
uniform float lift;
uniform float saturation;
uniform float exposure;
uniform float colorTemperature;
uniform float whiteTint;
uniform float toneToe;
uniform float toneToeX;
uniform float toneSlope;
uniform float toneSlopeX;
uniform float toneShoulder;
uniform float toneShoulderX;
uniform int maskMode;
uniform float top;
uniform float bottom;
uniform float left;
uniform float right;
uniform float offsetX;
uniform float offsetY;

mat3 rows(vec3 a, vec3 b, vec3 c) { return transpose(mat3(a, b, c)); }

vec2 planckianWhite(float t)
{
	float u = (0.860117757 + 1.54118254e-4 * t + 1.28641212e-7 * t * t) / (1.0 + 8.42420235e-4 * t + 7.08145163e-7 * t * t);
	float v = (0.317398726 + 4.22806245e-5 * t + 4.20481691e-8 * t * t) / (1.0 - 2.89741816e-5 * t + 1.61456053e-7 * t * t);
	float d = 2.0 * u - 8.0 * v + 4.0;
	return vec2(3.0 * u / d, 2.0 * v / d);
}

vec2 daylightWhite(float t)
{
	float tp = t * 1.4388 / 1.438;
	float x = tp < 7000.001
		? 0.244063 + 99.11 / tp + 2.9678e6 / (tp * tp) - 4.6070e9 / (tp * tp * tp)
		: 0.237040 + 247.48 / tp + 1.9018e6 / (tp * tp) - 2.0064e9 / (tp * tp * tp);
	return vec2(x, -3.0 * x * x + 2.87 * x - 0.275);
}

vec2 xyToUv1960(vec2 p) { return vec2(4.0 * p.x, 6.0 * p.y) / (-2.0 * p.x + 12.0 * p.y + 3.0); }

vec2 tintedWhite(float t, float tint)
{
	float d = tint / 1000.0;
	float f = clamp((t - 4000.0) / 500.0, 0.0, 1.0);
	vec2 p0 = xyToUv1960(mix(planckianWhite(t), daylightWhite(t), f));
	vec2 p1 = xyToUv1960(mix(planckianWhite(t + 1.0), daylightWhite(t + 1.0), f));
	vec2 delta = p0 - p1;
	float l = length(delta);
	float u = p0.x - d * delta.y / l;
	float v = (p0.y + d * delta.x / l) * 1.5;
	return vec2(9.0 * u / (6.0 * u - 16.0 * v + 12.0), 2.0 * v / (3.0 * u - 8.0 * v + 6.0));
}

vec2 destinationWhite()
{
	float t = colorTemperature;
	if (whiteTint != 0.0)
		return tintedWhite(t, whiteTint);
	if (t < 4000.0)
		return planckianWhite(t);
	if (t > 4000.0 && t < 4500.0)
		return mix(planckianWhite(t), daylightWhite(t), clamp((t - 4000.0) / 500.0, 0.0, 1.0));
	return daylightWhite(t);
}

vec3 xyToXyz(vec2 p) { return vec3(p.x / p.y, 1.0, (1.0 - p.x - p.y) / p.y); }

mat3 whiteBalance()
{
	mat3 ap1ToXyz = rows(vec3(0.6624541811, 0.1340042065, 0.1561876870),
						 vec3(0.2722287168, 0.6740817658, 0.0536895174),
						 vec3(-0.0055746495, 0.0040607335, 1.0103391003));
	mat3 cat02 = rows(vec3(0.7328, 0.4296, -0.1624), vec3(-0.7036, 1.6975, 0.0061), vec3(0.0030, 0.0136, 0.9834));
	vec3 src = cat02 * xyToXyz(vec2(0.32168, 0.33767));
	vec3 dst = cat02 * xyToXyz(destinationWhite());
	vec3 gain = dst / src;
	mat3 vonKries = inverse(cat02) * mat3(gain.x, 0.0, 0.0, 0.0, gain.y, 0.0, 0.0, 0.0, gain.z) * cat02;
	return inverse(ap1ToXyz) * vonKries * ap1ToXyz;
}

vec4 colorCorrect(vec4 s, vec2 uv)
{
	if (-offsetX > right || offsetX + left > 1.0 || offsetY > bottom || (top - offsetY > 1.0 && maskMode != 0))
		return s;
	float k = 1.0 + (contrast - 1.0) * (contrast - 1.0) * (contrast - 1.0);
	vec3 x = (s.rgb * exp2(exposure) * slope + offset) / maxCll;
	// Signed power: negative channels of out-of-gamut colours mirror through zero instead of becoming NaN.
	x = sign(x) * pow(abs(x), vec3(power));
	x *= maxCll;
	float p = 0.18 * maxCll;
	x = (x - p) * k + p;
	x = ((x / maxCll) * lift + 1.0 - lift) * maxCll;
	float luma = dot(vec3(0.2126, 0.7152, 0.0722), x / maxCll);
	x = (luma + saturation * (x / maxCll - luma)) * maxCll;
	x = whiteBalance() * x;
	if (maskMode == 0)
		return vec4(x, s.a);
	float m = floor(uv.y + bottom - offsetY) * (1.0 - ceil(uv.x - right - offsetX)) * ceil(uv.x - left - offsetX)
		* (1.0 - floor(uv.y + top - offsetY));
	if (maskMode >= 2)
		m = abs(1.0 - m);
	return vec4(x * m + s.rgb * abs(1.0 - m), s.a);
}

float toneCurve(float value)
{
	const float g = 0.01;
	float t = value / maxCll;
	float a = toneToe * toneToe * toneToe;
	float b = 0.5 + (toneSlope - 0.5) * (toneSlope - 0.5) * (toneSlope - 0.5);
	float c = 1.0 + (toneShoulder - 1.0) * (toneShoulder - 1.0) * (toneShoulder - 1.0);
	float x0 = clamp(toneToeX, 0.0, 1.0 - 2.0 * g);
	float x2 = clamp(toneShoulderX, x0 + 2.0 * g, 1.0);
	float x1 = clamp(toneSlopeX, x0 + g, x2 - g);
	float y;
	if (t < x0)
	{
		float m0 = x1 - x0 > 1e-4 ? max(0.0, (b - a) / (x1 - x0)) : 0.0;
		y = a + m0 * (t - x0);
	}
	else if (t > x2)
	{
		float m1 = x2 - x1 > 1e-4 ? max(0.0, (c - b) / (x2 - x1)) : 0.0;
		y = c + m1 * (t - x2);
	}
	else
	{
		float qa = x0 - 2.0 * x1 + x2;
		float qb = 2.0 * (x1 - x0);
		float qc = x0 - t;
		float disc = max(qb * qb - 4.0 * qa * qc, 0.0);
		float q = -0.5 * (qb + sqrt(disc));
		float s = clamp(qc / min(q, -1e-6), 0.0, 1.0);
		y = (1.0 - s) * (1.0 - s) * a + 2.0 * s * (1.0 - s) * b + s * s * c;
	}
	return y * maxCll;
}

float encode(float c) { return c > 0.00303993467 ? 1.05499995 * pow(max(0.0, c), 0.416666657) - 0.0549999997 : 12.9232101 * c; }

void main()
{
	vec4 s = texture(image, v_uv);
	vec4 graded = colorCorrect(s, v_uv);
	vec3 mapped = vec3(toneCurve(graded.r), toneCurve(graded.g), toneCurve(graded.b));
	vec3 rec709 = rows(vec3(1.7050509927, -0.6217921207, -0.0832588720),
					   vec3(-0.1302564175, 1.1408047366, -0.0105483191),
					   vec3(-0.0240033568, -0.1289689761, 1.1529723329)) * mapped;
	vec3 p3 = rows(vec3(1.3792141283, -0.3088641447, -0.0703499836),
				   vec3(-0.0693348584, 1.0822967460, -0.0129618876),
				   vec3(-0.0021590095, -0.0454593248, 1.0476183344)) * mapped;
	vec3 srgb = vec3(encode(rec709.r), encode(rec709.g), encode(rec709.b));
	vec3 displayP3 = sign(p3) * vec3(encode(abs(p3.r)), encode(abs(p3.g)), encode(abs(p3.b)));
	o_color = vec4(mix(srgb, displayP3, outputColorSpace), 1.0);
}
)";

		void SetFloat(GLuint program, const char* name, float value)
		{
			glUniform1f(glGetUniformLocation(program, name), value);
		}
	} // namespace

	ToneMapper::ToneMapper()
	{
		program = BuildProgram(kVertexShader, kFragmentShader);
		glGenVertexArrays(1, &emptyVertexArray);
		glUseProgram(program);
		glUniform1i(glGetUniformLocation(program, "image"), 0);
		SetFloat(program, "outputColorSpace", 0.0f);
		SetFloat(program, "maxCll", 1.0f);
		SetFloat(program, "slope", 1.0f);
		SetFloat(program, "offset", 0.0f);
		SetFloat(program, "power", 1.0f);
		SetFloat(program, "contrast", 1.0f);
		SetFloat(program, "lift", 1.0f);
		SetFloat(program, "saturation", 1.0f);
		SetFloat(program, "exposure", 0.0f);
		SetFloat(program, "colorTemperature", 6500.0f);
		SetFloat(program, "whiteTint", 0.0f);
		SetFloat(program, "toneToe", 0.0f);
		SetFloat(program, "toneToeX", 0.0f);
		SetFloat(program, "toneSlope", 0.5f);
		SetFloat(program, "toneSlopeX", 0.5f);
		SetFloat(program, "toneShoulder", 1.0f);
		SetFloat(program, "toneShoulderX", 1.0f);
		glUniform1i(glGetUniformLocation(program, "maskMode"), 0);
		SetFloat(program, "top", 0.0f);
		SetFloat(program, "bottom", 1.0f);
		SetFloat(program, "left", 0.0f);
		SetFloat(program, "right", 1.0f);
		SetFloat(program, "offsetX", 0.0f);
		SetFloat(program, "offsetY", 0.0f);
		glUseProgram(0);
	}

	ToneMapper::~ToneMapper()
	{
		glDeleteVertexArrays(1, &emptyVertexArray);
		glDeleteProgram(program);
	}

	void ToneMapper::Draw(GLuint colorTexture) const
	{
		glDisable(GL_DEPTH_TEST);
		glDisable(GL_BLEND);
		glUseProgram(program);
		glActiveTexture(GL_TEXTURE0);
		glBindTexture(GL_TEXTURE_2D, colorTexture);
		glBindVertexArray(emptyVertexArray);
		glDrawArrays(GL_TRIANGLES, 0, 3);
		glBindVertexArray(0);
		glEnable(GL_DEPTH_TEST);
	}
} // namespace ostra::viewer
