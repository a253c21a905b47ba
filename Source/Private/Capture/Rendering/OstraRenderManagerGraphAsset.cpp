// The console command that saves the code-built panorama graph as the preset in the plug-in's content.

#include "Capture/Rendering/OstraRenderManager.h"

#include "AssetRegistry/AssetRegistryModule.h"
#include "Core/OstraLog.h"
#include "Graph/MovieGraphConfig.h"
#include "Graph/MovieGraphNode.h"
#include "Graph/Nodes/MovieGraphGlobalOutputSettingNode.h"
#include "Graph/Nodes/MovieGraphVariableNode.h"
#include "HAL/FileManager.h"
#include "Misc/PackageName.h"
#include "Misc/Paths.h"
#include "Templates/Casts.h"
#include "UObject/Package.h"
#include "UObject/SavePackage.h"
#include "UObject/SoftObjectPath.h"

namespace
{
	/** Declares an int32 variable and feeds it into one of the global output node's resolution pins. */
	void AddResolutionVariable(UMovieGraphConfig& Graph, UMovieGraphGlobalOutputSettingNode& Output,
	                           const TCHAR* VariableName, const TCHAR* PinName, int32 DefaultValue)
	{
		UMovieGraphVariable* Variable = Graph.AddVariable(FName(VariableName));
		UMovieGraphVariableNode* VariableNode = Graph.ConstructRuntimeNode<UMovieGraphVariableNode>();
		if (!Variable || !VariableNode)
		{
			return;
		}
		Variable->SetValueInt32(DefaultValue);
		Output.TogglePromotePropertyToPin(FName(PinName));
		VariableNode->SetVariable(Variable);
		Graph.AddLabeledEdge(VariableNode, FName(*Variable->GetMemberName()), &Output, FName(PinName));
	}

	/** The per-job size reaches a saved preset only through these two variables. */
	void DeclareResolutionVariables(UMovieGraphConfig& Graph)
	{
		for (const TObjectPtr<UMovieGraphNode>& Node : Graph.GetNodes())
		{
			if (UMovieGraphGlobalOutputSettingNode* Output = Cast<UMovieGraphGlobalOutputSettingNode>(Node.Get()))
			{
				AddResolutionVariable(Graph, *Output, TEXT("OstraResolutionX"), TEXT("OutputResolutionX"),
				                      FOstraRenderManager::PassWidth);
				AddResolutionVariable(Graph, *Output, TEXT("OstraResolutionY"), TEXT("OutputResolutionY"),
				                      FOstraRenderManager::PassHeight);
				return;
			}
		}
	}

	void ReleaseTemporaryGraph(UMovieGraphConfig* Graph)
	{
		UPackage* Package = Graph->GetOutermost();
		Package->ClearFlags(RF_Standalone);
		Package->MarkAsGarbage();
	}
} // namespace

bool FOstraRenderManager::CreateGraphAsset()
{
	const FSoftObjectPath Preset(GraphPresetPath);
	const FString PackageName = Preset.GetLongPackageName();
	const FString AssetName = Preset.GetAssetName();
	if (FPackageName::DoesPackageExist(PackageName))
	{
		UE_LOG(LogOstraRender, Log, TEXT("Graph asset already exists at '%s' — nothing to do."), *PackageName);
		return true;
	}
	FString FileName;
	if (!FPackageName::TryConvertLongPackageNameToFilename(PackageName, FileName,
	                                                       FPackageName::GetAssetPackageExtension()))
	{
		UE_LOG(LogOstraRender, Error,
		       TEXT("Cannot resolve a file path for '%s'. Is the OstraPlugin content folder mounted?"), *PackageName);
		return false;
	}
	UE_LOG(LogOstraRender, Log, TEXT("Creating Ostra graph asset: '%s' -> '%s'"), *PackageName, *FileName);

	// A preset without the PNG output and the size variables would render every marker at 4096 x 2048 and
	// without the PNG that JPG tiles are cut from, whatever the user chose.
	UMovieGraphConfig* Built = BuildTransientGraph(
	    FIntPoint(PassWidth, PassHeight), TEXT("{project_dir}/Saved/OstraCaptures/"), false, EOstraExportFormat::Jpg);
	if (!Built)
	{
		UE_LOG(LogOstraRender, Error, TEXT("BuildTransientGraph failed — cannot create shipped asset."));
		return false;
	}
	DeclareResolutionVariables(*Built);

	IFileManager::Get().MakeDirectory(*FPaths::GetPath(FileName), true);
	UPackage* Package = CreatePackage(*PackageName);
	if (!Package)
	{
		UE_LOG(LogOstraRender, Error, TEXT("Failed to create package '%s'."), *PackageName);
		ReleaseTemporaryGraph(Built);
		return false;
	}
	Package->FullyLoad();
	UMovieGraphConfig* Asset = DuplicateObject<UMovieGraphConfig>(Built, Package, FName(*AssetName));
	if (!Asset)
	{
		UE_LOG(LogOstraRender, Error, TEXT("DuplicateObject failed for graph asset."));
		ReleaseTemporaryGraph(Built);
		return false;
	}
	Asset->SetFlags(GraphFlags);
	FSavePackageArgs Args;
	Args.TopLevelFlags = RF_Public | RF_Standalone;
	const bool bSaved = UPackage::SavePackage(Package, Asset, *FileName, Args);
	if (bSaved)
	{
		FAssetRegistryModule::AssetCreated(Asset);
		UE_LOG(LogOstraRender, Log, TEXT("Ostra graph asset saved to '%s'."), *FileName);
		UE_LOG(LogOstraRender, Log,
		       TEXT("Restart the editor (or reimport content) for the asset to appear in the Content Browser."));
	}
	else
	{
		UE_LOG(LogOstraRender, Warning, TEXT("UPackage::SavePackage failed for '%s'."), *FileName);
	}
	ReleaseTemporaryGraph(Built);
	return bSaved;
}
