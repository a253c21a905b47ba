#include "data/AnnotationData.h"

#include "app/ViewerErrors.h"
#include "io/WholeFile.h"

#include <nlohmann/json.hpp>

#include <limits>

namespace ostra::viewer
{
	namespace
	{
		using Json = nlohmann::json;

		// Notes, markers and strokes of one asset: far below this even with long drawings.
		constexpr uintmax_t kMaxDataFileBytes = uintmax_t(64) << 20;

		const Json* Find(const Json& obj, const char* key)
		{
			const auto it = obj.find(key);
			return it == obj.end() ? nullptr : &*it;
		}

		void ReadString(const Json& obj, const char* key, std::string& out)
		{
			if (const Json* v = Find(obj, key); v && v->is_string())
			{
				out = v->get<std::string>();
			}
		}

		void ReadBool(const Json& obj, const char* key, bool& out)
		{
			if (const Json* v = Find(obj, key); v && v->is_boolean())
			{
				out = v->get<bool>();
			}
		}

		bool AsFloat(const Json& v, float& out)
		{
			if (v.is_number())
			{
				out = v.get<float>();
				return true;
			}
			if (v.is_boolean())
			{
				out = v.get<bool>() ? 1.0f : 0.0f;
				return true;
			}
			return false;
		}

		void ReadFloat(const Json& obj, const char* key, float& out)
		{
			if (const Json* v = Find(obj, key))
			{
				AsFloat(*v, out);
			}
		}

		std::optional<double> ReadTime(const Json& obj)
		{
			if (const Json* v = Find(obj, "time"); v && v->is_number())
			{
				return v->get<double>();
			}
			return std::nullopt;
		}

		std::optional<Float3> ReadFloat3(const Json& obj, const char* key)
		{
			const Json* v = Find(obj, key);
			if (!v || !v->is_object())
			{
				return std::nullopt;
			}
			Float3 r;
			ReadFloat(*v, "x", r.x);
			ReadFloat(*v, "y", r.y);
			ReadFloat(*v, "z", r.z);
			return r;
		}

		std::optional<Float2> ReadFloat2(const Json& obj, const char* key)
		{
			const Json* v = Find(obj, key);
			if (!v || !v->is_object())
			{
				return std::nullopt;
			}
			Float2 r;
			ReadFloat(*v, "x", r.x);
			ReadFloat(*v, "y", r.y);
			return r;
		}

		// An array of exactly three numbers, as used by "color" and each stroke point.
		bool ReadTriple(const Json& v, Float3& out)
		{
			if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
			{
				return false;
			}
			out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
			return true;
		}

		int64_t ReadTimestamp(const Json& v)
		{
			if (v.is_number_unsigned())
			{
				return static_cast<int64_t>(v.get<uint64_t>());
			}
			if (v.is_number_integer())
			{
				return v.get<int64_t>();
			}
			if (v.is_number_float())
			{
				// Converting an out-of-range double to an integer is undefined, so clamp first.
				const double d = v.get<double>();
				if (d >= 9.2233720368547748e18)
				{
					return std::numeric_limits<int64_t>::max();
				}
				if (d <= -9.2233720368547758e18)
				{
					return std::numeric_limits<int64_t>::min();
				}
				return static_cast<int64_t>(d);
			}
			return 0;
		}

		std::vector<CommentRecord> ReadComments(const Json& obj)
		{
			std::vector<CommentRecord> out;
			const Json* list = Find(obj, "comments");
			if (!list || !list->is_array())
			{
				return out;
			}
			for (const Json& e : *list)
			{
				CommentRecord c;
				if (e.is_object())
				{
					ReadString(e, "author", c.author);
					ReadString(e, "avatar", c.avatar);
					ReadString(e, "text", c.text);
					if (const Json* t = Find(e, "timestamp_utc"))
					{
						c.timestamp = ReadTimestamp(*t);
					}
				}
				out.push_back(std::move(c));
			}
			return out;
		}

		MarkerRecord ReadMarker(const Json& e)
		{
			MarkerRecord m;
			if (!e.is_object())
			{
				return m;
			}
			ReadString(e, "id", m.id);
			ReadString(e, "label", m.label);
			ReadString(e, "author", m.author);
			ReadString(e, "avatar", m.avatar);
			m.position = ReadFloat3(e, "position");
			m.direction = ReadFloat3(e, "direction");
			m.screenPosition = ReadFloat2(e, "screen_position");
			m.time = ReadTime(e);
			ReadString(e, "title", m.title);
			ReadString(e, "tag", m.tag);
			ReadBool(e, "resolved", m.resolved);
			m.comments = ReadComments(e);
			return m;
		}

		void ReadFloatList(const Json& obj, const char* key, std::vector<float>& out)
		{
			const Json* list = Find(obj, key);
			if (!list || !list->is_array())
			{
				return;
			}
			for (const Json& v : *list)
			{
				if (v.is_number())
				{
					out.push_back(v.get<float>());
				}
			}
		}

		StrokeSegment ReadSegment(const Json& e)
		{
			StrokeSegment s;
			if (!e.is_object())
			{
				return s;
			}
			if (const Json* points = Find(e, "points"); points && points->is_array())
			{
				for (const Json& p : *points)
				{
					Float3 point;
					if (ReadTriple(p, point))
					{
						s.points.push_back(point);
					}
				}
			}
			if (const Json* chains = Find(e, "chains"); chains && chains->is_array())
			{
				for (const Json& c : *chains)
				{
					// Only the low 32 bits of an integer index count; floating values are not indices.
					if (c.is_number_unsigned())
					{
						s.chains.push_back(static_cast<int32_t>(static_cast<uint32_t>(c.get<uint64_t>())));
					}
					else if (c.is_number_integer())
					{
						s.chains.push_back(static_cast<int32_t>(static_cast<uint32_t>(c.get<int64_t>())));
					}
				}
			}
			if (s.chains.empty() && !s.points.empty())
			{
				s.chains = {0, static_cast<int32_t>(s.points.size() - 1)};
			}
			ReadFloatList(e, "pressures", s.pressures);
			ReadFloatList(e, "alphas", s.alphas);
			s.normal = ReadFloat3(e, "normal");
			ReadBool(e, "closed", s.closed);
			return s;
		}

		AnnotationRecord ReadAnnotation(const Json& e)
		{
			AnnotationRecord a;
			if (!e.is_object())
			{
				return a;
			}
			ReadString(e, "id", a.id);
			ReadString(e, "label", a.label);
			ReadString(e, "title", a.title);
			if (const Json* c = Find(e, "color"))
			{
				ReadTriple(*c, a.color);
			}
			if (const Json* segments = Find(e, "segments"); segments && segments->is_array())
			{
				for (const Json& s : *segments)
				{
					a.segments.push_back(ReadSegment(s));
				}
			}
			ReadBool(e, "resolved", a.resolved);
			a.comments = ReadComments(e);
			ReadFloat(e, "hardness", a.hardness);
			ReadFloat(e, "thickness", a.thickness);
			ReadFloat(e, "grain_noise", a.grainNoise);
			ReadFloat(e, "stroke_noise", a.strokeNoise);
			ReadFloat(e, "stroke_fade", a.strokeFade);
			a.time = ReadTime(e);
			return a;
		}
	} // namespace

	AnnotationReadResult ParseAnnotationData(const std::string& text)
	{
		AnnotationReadResult result;
		Json root;
		try
		{
			root = Json::parse(text);
		}
		catch (const Json::exception& e)
		{
			result.message = std::string("Annotation data file is not valid JSON: ") + e.what();
			return result;
		}
		if (!root.is_object())
		{
			return result;
		}
		AnnotationData& data = result.data;
		if (const Json* markers = Find(root, "markers"); markers && markers->is_array())
		{
			for (const Json& m : *markers)
			{
				data.markers.push_back(ReadMarker(m));
			}
		}
		if (const Json* annotations = Find(root, "annotations"); annotations && annotations->is_array())
		{
			for (const Json& a : *annotations)
			{
				data.annotations.push_back(ReadAnnotation(a));
			}
		}
		if (const Json* camera = Find(root, "camera"); camera && camera->is_object())
		{
			data.cameraDirection = ReadFloat3(*camera, "direction");
		}
		if (const Json* focus = Find(root, "focus_note"); focus && focus->is_string() && !focus->empty())
		{
			data.focusNote = focus->get<std::string>();
		}
		return result;
	}

	AnnotationReadResult ReadAnnotationData(const std::string& path)
	{
		std::vector<uint8_t> bytes;
		try
		{
			bytes = ReadWholeFile(path, kMaxDataFileBytes);
		}
		catch (const std::runtime_error& e)
		{
			AnnotationReadResult result;
			const bool tooLarge = dynamic_cast<const common::FileTooLargeError*>(&e) != nullptr;
			result.message = "Could not open annotation data file: " + (tooLarge ? std::string(e.what()) : path);
			return result;
		}
		return ParseAnnotationData(std::string(bytes.begin(), bytes.end()));
	}

	void RescaleForModel(AnnotationData& data, float scale, float offset)
	{
		const auto toModel = [&](Float3 p) { return Float3{p.x / scale, (p.y - offset) / scale, p.z / scale}; };
		for (MarkerRecord& m : data.markers)
		{
			if (m.position)
			{
				m.position = toModel(*m.position);
			}
		}
		for (AnnotationRecord& a : data.annotations)
		{
			for (StrokeSegment& s : a.segments)
			{
				for (Float3& p : s.points)
				{
					p = toModel(p);
				}
			}
		}
	}

	std::optional<Float3> InitialViewDirection(const AnnotationData& data)
	{
		std::optional<Float3> chosen = data.cameraDirection;
		if (!chosen)
		{
			for (const MarkerRecord& m : data.markers)
			{
				if (m.direction)
				{
					chosen = m.direction;
					break;
				}
			}
		}
		if (!chosen)
		{
			return std::nullopt;
		}
		return NormalizeOrZero(SceneToPanorama(*chosen));
	}
} // namespace ostra::viewer
