// Build rules of the Ostra editor plug-in module.

using System.IO;
using UnrealBuildTool;

public class OstraPlugin : ModuleRules
{
	public OstraPlugin(ReadOnlyTargetRules Target) : base(Target)
	{
		PCHUsage = ModuleRules.PCHUsageMode.UseExplicitOrSharedPCHs;
		CppStandard = CppStandardVersion.Cpp20;

		PublicIncludePaths.Add(Path.Combine(ModuleDirectory, "Public"));
		PrivateIncludePaths.Add(Path.Combine(ModuleDirectory, "Private"));

		// Types of these modules appear in the plug-in's public headers.
		PublicDependencyModuleNames.AddRange(new string[]
		{
			"Core",
			"CoreUObject",
			"Engine",
			"UnrealEd",
			"EditorSubsystem",
		});

		PrivateDependencyModuleNames.AddRange(new string[]
		{
			"Slate",
			"SlateCore",
			"InputCore",
			"AppFramework",
			"Projects",
			"ToolMenus",
			"WebBrowser",
			"Sockets",
			"Networking",
			"HTTP",
			"Json",
			"JsonUtilities",
			"RenderCore",
			"ImageCore",
			"PhysicsCore",
			"CinematicCamera",
			"LevelSequence",
			"AssetTools",
			"AssetRegistry",
			"MovieScene",
			"MovieSceneTracks",
			"MovieRenderPipelineCore",
			"MovieRenderPipelineRenderPasses",
			"GLTFExporter",
		});

		// ImageWrapper and WorkspaceMenuStructure are loaded by name at run time, not linked: only their headers are used.
		PrivateIncludePathModuleNames.AddRange(new string[]
		{
			"ImageWrapper",
			"WorkspaceMenuStructure",
		});

		// Secure random bytes for the sign-in secrets and the UUID fallback.
		AddEngineThirdPartyPrivateStaticDependencies(Target, "OpenSSL");

		// The data protection functions that seal the saved sign-in.
		if (Target.Platform == UnrealTargetPlatform.Win64)
		{
			PublicSystemLibraries.Add("crypt32.lib");
		}

		// The companion library is loaded at run time from Binaries/ThirdParty/ostra/Win64.
		string OstraLibDir = Path.Combine(PluginDirectory, "Binaries", "ThirdParty", "ostra", "Win64");
		RuntimeDependencies.Add(Path.Combine(OstraLibDir, "ostra.dll"));
		string KtxDir = Path.Combine(PluginDirectory, "Binaries", "ThirdParty", "toktx", "Win64");
		RuntimeDependencies.Add(Path.Combine(KtxDir, "ktx.exe"));
		string ViewerDir = Path.Combine(PluginDirectory, "Binaries", "ThirdParty", "ostra_viewer", "Win64");
		RuntimeDependencies.Add(Path.Combine(ViewerDir, "ostra_viewer.exe"));
	}
}
