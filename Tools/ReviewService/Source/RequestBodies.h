#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace OstraReview
{
	/** The files of a completed version, as its completion body describes them; names are relative to the version. */
	struct VersionFiles
	{
		/** "image", "video", "model" or "environment". */
		std::string Kind;
		std::string File;
		/** Empty when the body names none. */
		std::string Manifest;
		std::string Thumbnail;
		std::string Hash;
	};

	/**
	 * Reads the JSON bodies of the service's routes, before anything of them reaches the store. Works on
	 * text and JSON values alone (no socket, no store), so that every body a client can send is checked here.
	 */
	class RequestBodies
	{
	public:
		/**
		 * How deep arrays and objects may nest in a body: as deep as the plug-in's JSON reader follows. Writing
		 * a record and every reply recurses once per level, so a deeper body is refused before it is parsed.
		 */
		static constexpr int MaxDepth = 512;

		/** Parses a body as any JSON value; false with a reason when it is not JSON or nests deeper than MaxDepth. */
		static bool ParseJson(const std::string& Text, nlohmann::json& OutValue, std::string& OutError);

		/** Whether no array or object in Text nests deeper than Limit; one pass over the bytes, no recursion. */
		static bool DepthWithin(const std::string& Text, int Limit);

		/** A string member of an object, or empty when it is missing or not a string. */
		static std::string Text(const nlohmann::json& Body, const char* Name);

		/**
		 * A whole-number member of an object between Min and Max, or Default when it is missing; false when it
		 * is present but not such a number (a fraction, text, or out of range: never cast as it comes).
		 */
		static bool Integer(const nlohmann::json& Body, const char* Name, int64_t Min, int64_t Max, int64_t Default,
		                    int64_t& OutValue);

		/**
		 * The version-files document of a completion: "kind" (a name, or 0 image .. 3 environment), "file",
		 * "thumbnail", "manifest" and "hash", at its top level or under "files". False with a reason when it
		 * does not describe the files or names one that lies outside the version's folder.
		 */
		static bool ReadVersionFiles(const nlohmann::json& Body, VersionFiles& OutFiles, std::string& OutError);

		/** The list of a PUT of embeds: a JSON array, or an object holding it under "embeds"; false otherwise. */
		static bool ReadEmbeds(const nlohmann::json& Body, nlohmann::json& OutList);
	};
} // namespace OstraReview
