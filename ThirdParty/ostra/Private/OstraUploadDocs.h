// The request bodies of the version upload: file plan, multipart form, version files, embeds.

#pragma once

#include <string>

namespace ostra
{
	/** Each returns 0 or an OSTRA_E_* code with the failure recorded for the calling thread. */
	int BuildUploadPlan(const std::string& VersionDir, const std::string& PlanPath);
	int BuildUploadForm(const std::string& GrantJson, const std::string& FileName, const std::string& FilePath,
	                    const std::string& BodyPath, std::string& OutContentType);
	int BuildVersionFiles(int Kind, const char* FileName, const char* Thumbnail, const char* Hash,
	                      const std::string& OutPath);
	int BuildEmbeds(const std::string& SceneGraphPath, const std::string& TagsPath, const std::string& OutPath);
} // namespace ostra
