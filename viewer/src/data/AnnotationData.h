#pragma once

#include "math/VecMath.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ostra::viewer
{
	/** One reply of a note's conversation. */
	struct CommentRecord
	{
		std::string author;
		std::string avatar;
		std::string text;
		int64_t timestamp = 0;
	};

	/** A pinned note: its badge and the placement for each mode. */
	struct MarkerRecord
	{
		std::string id;
		std::string label;
		std::string author;
		std::string avatar;
		std::optional<Float3> position;
		std::optional<Float3> direction;
		std::optional<Float2> screenPosition;
		std::optional<double> time;
		std::string title;
		std::string tag;
		bool resolved = false;
		std::vector<CommentRecord> comments;
	};

	/** One continuous stroke. */
	struct StrokeSegment
	{
		std::vector<Float3> points;
		std::vector<int32_t> chains;
		std::vector<float> pressures;
		std::vector<float> alphas;
		std::optional<Float3> normal;
		bool closed = false;
	};

	/** One drawn note made of strokes, with its brush settings. */
	struct AnnotationRecord
	{
		std::string id;
		std::string label;
		std::string title;
		Float3 color{1.0f, 1.0f, 0.0f};
		std::vector<StrokeSegment> segments;
		bool resolved = false;
		std::vector<CommentRecord> comments;
		float hardness = 0.7f;
		float thickness = 2.0f;
		float grainNoise = 0.0f;
		float strokeNoise = 0.0f;
		float strokeFade = 0.0f;
		std::optional<double> time;
	};

	/** Everything the data file hands to the views. */
	struct AnnotationData
	{
		std::vector<MarkerRecord> markers;
		std::vector<AnnotationRecord> annotations;
		std::optional<Float3> cameraDirection;
		std::optional<std::string> focusNote;
	};

	/** Result of reading a data file: the data and a message (empty when all went well). */
	struct AnnotationReadResult
	{
		AnnotationData data;
		std::string message;
	};

	/** Reads the data file forgivingly: wrong or missing values give defaults; never throws for a bad file. */
	AnnotationReadResult ReadAnnotationData(const std::string& path);

	/** Parses data-file text; the message is set only for text that is not JSON. */
	AnnotationReadResult ParseAnnotationData(const std::string& text);

	/** Maps positions and stroke points from the model's normalised frame back to model coordinates. */
	void RescaleForModel(AnnotationData& data, float scale, float offset);

	/** The panorama's first view direction in the viewer's frame, if the data has one. */
	std::optional<Float3> InitialViewDirection(const AnnotationData& data);
} // namespace ostra::viewer
