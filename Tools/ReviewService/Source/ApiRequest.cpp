/*
 * Matches the decoded path segments of a request against route patterns, reads its body as JSON,
 * and writes the JSON replies and errors that the handlers share. The body readers set a 400 reply
 * themselves and return false, so a handler only has to return when they fail. SplitPath decodes
 * each segment after splitting, and PercentEncode escapes texts that are placed into URLs.
 */
#include "ApiRequest.h"

#include "RequestBodies.h"

namespace OstraReview
{
	bool ApiRequest::Matches(std::initializer_list<const char*> Pattern) const
	{
		// The counts must agree, so {"assets", "*"} matches ["assets", "x"] but not ["assets",
		// "x", "versions"]; "*" also matches an empty segment.
		if (Pattern.size() != Segments.size())
		{
			return false;
		}
		size_t Index = 0;
		for (const char* Part : Pattern)
		{
			if (std::string(Part) != "*" && Segments[Index] != Part)
			{
				return false;
			}
			++Index;
		}
		return true;
	}

	bool ApiRequest::JsonBody(nlohmann::json& OutBody, httplib::Response& Response) const
	{
		if (!JsonValue(OutBody, Response))
		{
			return false;
		}
		// A well-formed array or number still fails here, with its own 400 that differs from a
		// parse error.
		if (!OutBody.is_object())
		{
			ApiReply::Error(Response, 400, "bad_request", "The request body is not a JSON object.");
			return false;
		}
		return true;
	}

	bool ApiRequest::JsonValue(nlohmann::json& OutValue, httplib::Response& Response) const
	{
		std::string Error;
		if (!RequestBodies::ParseJson(Http.body, OutValue, Error))
		{
			ApiReply::Error(Response, 400, "bad_request", Error);
			return false;
		}
		return true;
	}

	void ApiReply::Json(httplib::Response& Response, int Status, const nlohmann::json& Body)
	{
		Response.status = Status;
		// Texts from clients may hold invalid UTF-8 (file posts in the request log): replace rather than fail.
		Response.set_content(Body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), "application/json");
	}

	void ApiReply::Error(httplib::Response& Response, int Status, const std::string& Code, const std::string& Message)
	{
		Json(Response, Status, {{"error", Code}, {"message", Message}});
	}

	void ApiReply::StorageFailure(httplib::Response& Response, bool bOutOfSpace, const std::string& Message)
	{
		if (bOutOfSpace)
		{
			// Message is not used for a full disk; the reply text is fixed.
			Error(Response, 507, "insufficient_storage", "The service's disk is full: nothing was saved.");
			return;
		}
		Error(Response, 500, "storage_failed", Message);
	}

	bool ApiReply::PercentDecode(const std::string& Text, std::string& Out)
	{
		Out.clear();
		for (size_t Index = 0; Index < Text.size(); ++Index)
		{
			if (Text[Index] != '%')
			{
				Out += Text[Index];
				continue;
			}
			// Two hex digits must follow "%": a "%4" at the end or a "%zz" fails, and Out keeps
			// what was decoded up to that point.
			if (Index + 2 >= Text.size() || !std::isxdigit(uint8_t(Text[Index + 1])) ||
			    !std::isxdigit(uint8_t(Text[Index + 2])))
			{
				return false;
			}
			// Example: "%2F" gives byte 0x2F, a slash; any pair of hex digits yields a byte from 0
			// to 255.
			Out += char(std::stoi(Text.substr(Index + 1, 2), nullptr, 16));
			Index += 2;
		}
		return true;
	}

	std::string ApiReply::PercentEncode(const std::string& Text)
	{
		static const char Hex[] = "0123456789ABCDEF";
		std::string Out;
		for (const char C : Text)
		{
			if (std::isalnum(uint8_t(C)) || C == '-' || C == '_' || C == '.' || C == '~')
			{
				Out += C;
			}
			else
			{
				// Upper-case hex of each byte: a space gives "%20", and byte 0xE9 gives "%E9".
				Out += '%';
				Out += Hex[(uint8_t(C) >> 4) & 15];
				Out += Hex[uint8_t(C) & 15];
			}
		}
		return Out;
	}

	bool ApiReply::SplitPath(const std::string& Path, std::vector<std::string>& OutSegments)
	{
		OutSegments.clear();
		size_t Start = 0;
		// Using <= lets a trailing slash add an empty last segment: "x/" gives ["x", ""], "" gives
		// [""], and "a%2Fb/v" gives ["a/b", "v"].
		while (Start <= Path.size())
		{
			const size_t Slash = Path.find('/', Start);
			const size_t End = Slash == std::string::npos ? Path.size() : Slash;
			// Decoding each segment on its own keeps an encoded "/" inside an id from splitting it.
			std::string Segment;
			if (!PercentDecode(Path.substr(Start, End - Start), Segment))
			{
				return false;
			}
			OutSegments.push_back(std::move(Segment));
			if (Slash == std::string::npos)
			{
				break;
			}
			Start = Slash + 1;
		}
		return true;
	}
} // namespace OstraReview
