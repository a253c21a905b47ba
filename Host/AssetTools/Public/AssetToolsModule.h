#pragma once

// FAssetToolsModule: the "AssetTools" module.

#include "CoreMinimal.h"
#include "IAssetTools.h"
#include "Modules/ModuleInterface.h"

/** The asset tools' module. */
class ASSETTOOLS_API FAssetToolsModule : public IModuleInterface
{
public:
	/** The asset tools. */
	IAssetTools& Get() const;
	/** The module, loaded when it is not. */
	static FAssetToolsModule& GetModule();
};
