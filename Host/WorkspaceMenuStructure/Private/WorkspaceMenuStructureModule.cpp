/*
 * Builds the workspace menu groups when the module starts and hands them out until it shuts down.
 * The structure makes a Window root and a Tools root and adds one category under each. The getters
 * return references to these same four items every time.
 */
#include "WorkspaceMenuStructureModule.h"

#define LOCTEXT_NAMESPACE "WorkspaceMenuStructure"

namespace
{
	class FWorkspaceMenuStructure final : public IWorkspaceMenuStructure
	{
	public:
		// Members initialize in declaration order, so both roots exist before the categories are
		// added to them.
		FWorkspaceMenuStructure()
		    : StructureRoot(FWorkspaceItem::NewGroup(LOCTEXT("WindowRoot", "Window"))),
		      ToolsStructureRoot(FWorkspaceItem::NewGroup(LOCTEXT("ToolsRoot", "Tools"))),
		      LevelEditorCategory(StructureRoot->AddGroup(LOCTEXT("LevelEditorCategory", "Level Editor"))),
		      ToolsCategory(ToolsStructureRoot->AddGroup(LOCTEXT("ToolsCategory", "Tools"), FSlateIcon(), true))
		{
		}

		TSharedRef<FWorkspaceItem> GetStructureRoot() const override { return StructureRoot; }
		TSharedRef<FWorkspaceItem> GetToolsStructureRoot() const override { return ToolsStructureRoot; }
		TSharedRef<FWorkspaceItem> GetToolsCategory() const override { return ToolsCategory; }
		TSharedRef<FWorkspaceItem> GetLevelEditorCategory() const override { return LevelEditorCategory; }

	private:
		TSharedRef<FWorkspaceItem> StructureRoot;
		TSharedRef<FWorkspaceItem> ToolsStructureRoot;
		TSharedRef<FWorkspaceItem> LevelEditorCategory;
		TSharedRef<FWorkspaceItem> ToolsCategory;
	};

	class FWorkspaceMenuStructureModule final : public IWorkspaceMenuStructureModule
	{
	public:
		void StartupModule() override { Structure = MakeUnique<FWorkspaceMenuStructure>(); }
		// Resetting drops the module's references; the items live on only through references
		// others still hold.
		void ShutdownModule() override { Structure.Reset(); }
		const IWorkspaceMenuStructure& GetWorkspaceMenuStructure() const override
		{
			// Asking before StartupModule or after ShutdownModule fails this check.
			check(Structure.IsValid());
			return *Structure;
		}

	private:
		TUniquePtr<FWorkspaceMenuStructure> Structure;
	};
} // namespace

IMPLEMENT_MODULE(FWorkspaceMenuStructureModule, WorkspaceMenuStructure)

#undef LOCTEXT_NAMESPACE
