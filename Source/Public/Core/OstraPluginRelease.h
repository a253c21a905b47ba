// The request header that names the plug-in's release to the review service.

#pragma once

#include "CoreMinimal.h"

/** Name, value and upgrade reply of the plug-in's release header. */
class OSTRAPLUGIN_API FOstraPluginRelease
{
public:
	FOstraPluginRelease() = delete;

	static const TCHAR* const HeaderName;
	/** The status with which the service turns away an unsupported release. */
	static const int32 UpgradeRequiredStatusCode;

	/** "unreal/<major>.<minor>.<patch>" from a version text such as "0.3.2". */
	static FString FormatHeaderValue(const FString& VersionText);

	/** The header value of the installed plug-in, computed once. */
	static FString HeaderValue();

	/** The text shown when the service answers UpgradeRequiredStatusCode. */
	static FString UpgradeRequiredMessage();
};
