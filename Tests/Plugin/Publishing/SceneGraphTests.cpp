// Instance names, node hashes, the golden scene graph and embed tag documents (with the companion library).

#include "Core/OstraLib.h"
#include "Core/OstraSceneGraph.h"
#include "GoldenText.h"
#include "Host/HostPlugins.h"
#include "Serialization/JsonSerializer.h"
#include "Serialization/JsonWriter.h"

using namespace OstraPublishingTest;

namespace
{
	class SceneGraphTest : public ::testing::Test
	{
	protected:
		static void SetUpTestSuite() { ASSERT_TRUE(FHostPlugins::Mount(TEXT(OSTRA_PLUGIN_STAGE_DIR))); }
		static void TearDownTestSuite() { FHostPlugins::UnmountAll(); }

		static FString Pretty(const TSharedPtr<FJsonObject>& Object)
		{
			FString Text;
			FJsonSerializer::Serialize(Object.ToSharedRef(), TJsonWriterFactory<TCHAR>::Create(&Text));
			return Text;
		}
	};

	TEST(SceneGraphNames, InstanceParents)
	{
		const TPair<const TCHAR*, const TCHAR*> Cases[] = {
		    {TEXT("Trees.SM_Oak[12]"), TEXT("Trees")},
		    {TEXT("Block A.2.SM_Wall[0]"), TEXT("Block A.2")},
		    {TEXT("SM_Chair_01"), TEXT("")},
		    {TEXT("Lamp[2]"), TEXT("")},
		    {TEXT("Trees.SM_Oak[]"), TEXT("")},
		    {TEXT("Trees.SM_Oak[a]"), TEXT("")},
		    {TEXT("Trees.[3]"), TEXT("")},
		    {TEXT(".SM_Oak[3]"), TEXT("")},
		    {TEXT("Trees.SM[1].Oak[3]"), TEXT("Trees.SM[1]")},
		};
		for (const auto& [Name, Parent] : Cases)
		{
			EXPECT_EQ(FOstraSceneGraph::InstanceParentName(Name), FString(Parent)) << Name;
		}
	}

	TEST_F(SceneGraphTest, NodeHashesFollowTheExponentRule)
	{
		uint32 Hash = 0;
		FString Error;
		ASSERT_TRUE(FOstraSceneGraph::NodeHash(TEXT("Cube"), Hash, Error)) << *Error;
		EXPECT_EQ(Hash, 0xa8fce865u);
		for (const TCHAR* Name : {TEXT("Cube"), TEXT("Cube.001"), TEXT("SM_Chair_01"), TEXT("Wall Section (Large)"),
		                          TEXT("Trees.SM_Oak[0]")})
		{
			uint32 Plain = 0;
			ASSERT_TRUE(FOstraLib::HashName(Name, Plain, Error)) << *Error;
			const uint32 Exponent = (Plain >> 23) & 0xff;
			const uint32 Expected = (Exponent == 0 || Exponent == 0xff) ? (Plain ^ 0x800000u) : Plain;
			ASSERT_TRUE(FOstraSceneGraph::NodeHash(Name, Hash, Error));
			EXPECT_EQ(Hash, Expected) << Name;
		}
	}

	TEST_F(SceneGraphTest, TheGraphNestsInstancesUnderTheirActors)
	{
		TSharedPtr<FJsonObject> Graph;
		FString Error;
		ASSERT_TRUE(FOstraSceneGraph::BuildSceneGraph({TEXT("Trees.SM_Oak[1]"), TEXT("Cube"), TEXT(""),
		                                               TEXT("Trees.SM_Oak[0]"), TEXT("Cube"), TEXT("Trees.SM_Oak[1]")},
		                                              Graph, Error))
		    << *Error;
		ExpectGolden(Pretty(Graph), TEXT("scene_graph.json"));

		ASSERT_TRUE(FOstraSceneGraph::BuildSceneGraph({TEXT("cube"), TEXT("Cube")}, Graph, Error));
		const TArray<TSharedPtr<FJsonValue>> Nodes = Graph->GetArrayField(TEXT("graph"));
		ASSERT_EQ(Nodes.Num(), 2);
		EXPECT_EQ(Nodes[0]->AsObject()->GetStringField(TEXT("name")), TEXT("Cube")) << "upper case sorts first";

		ASSERT_TRUE(FOstraSceneGraph::BuildSceneGraph({}, Graph, Error));
		EXPECT_TRUE(Graph->GetArrayField(TEXT("graph")).IsEmpty());
	}

	TEST_F(SceneGraphTest, ALargeLevelKeepsNamesThatDifferByCaseApartAndRepeatsOnce)
	{
		// Each group: two actors and two instanced actors whose names differ only by case, every instance
		// named twice, once as "sm" and once as "SM"; the whole list is named twice, the second time backwards.
		constexpr int32 Groups = 3000;
		TArray<FString> Names;
		for (int32 Group = 0; Group < Groups; ++Group)
		{
			for (const TCHAR* Actor : {TEXT("Prop"), TEXT("prop")})
			{
				Names.Add(FString::Printf(TEXT("%s_%d"), Actor, Group));
			}
			for (const TCHAR* Actor : {TEXT("Trees"), TEXT("trees")})
			{
				for (const TCHAR* Mesh : {TEXT("SM"), TEXT("sm")})
				{
					for (int32 Item = 0; Item < 3; ++Item)
					{
						Names.Add(FString::Printf(TEXT("%s_%d.%s[%d]"), Actor, Group, Mesh, Item));
					}
				}
			}
		}
		for (int32 Index = Names.Num() - 1; Index >= 0; --Index)
		{
			Names.Add(Names[Index]);
		}

		TSharedPtr<FJsonObject> Graph;
		FString Error;
		ASSERT_TRUE(FOstraSceneGraph::BuildSceneGraph(Names, Graph, Error)) << *Error;
		const TArray<TSharedPtr<FJsonValue>> Nodes = Graph->GetArrayField(TEXT("graph"));
		ASSERT_EQ(Nodes.Num(), Groups * 4);
		FString Previous;
		int32 Instanced = 0;
		for (const TSharedPtr<FJsonValue>& Node : Nodes)
		{
			const FString Name = Node->AsObject()->GetStringField(TEXT("name"));
			ASSERT_LT(Previous.Compare(Name, ESearchCase::CaseSensitive), 0) << "sorted and once: " << *Name;
			Previous = Name;
			const TArray<TSharedPtr<FJsonValue>> Children = Node->AsObject()->GetArrayField(TEXT("children"));
			if (Name.StartsWith(TEXT("Prop"), ESearchCase::IgnoreCase))
			{
				EXPECT_EQ(Children.Num(), 0) << *Name;
				continue;
			}
			++Instanced;
			ASSERT_EQ(Children.Num(), 6) << *Name;
			FString PreviousChild;
			for (const TSharedPtr<FJsonValue>& Child : Children)
			{
				const FString ChildName = Child->AsObject()->GetStringField(TEXT("name"));
				EXPECT_EQ(FOstraSceneGraph::InstanceParentName(ChildName), Name);
				EXPECT_LT(PreviousChild.Compare(ChildName, ESearchCase::CaseSensitive), 0) << *ChildName;
				PreviousChild = ChildName;
			}
		}
		EXPECT_EQ(Instanced, Groups * 2);
	}

	TEST_F(SceneGraphTest, EmbedTagsNameTheirNodeByHash)
	{
		FString Json;
		FString Error;
		ASSERT_TRUE(FOstraSceneGraph::BuildEmbedTagsJson({{TEXT("v-cube"), TEXT("Cube")}}, Json, Error)) << *Error;
		ExpectGolden(Json, TEXT("embed_tags.json"));
		ASSERT_TRUE(FOstraSceneGraph::BuildEmbedTagsJson({}, Json, Error));
		EXPECT_EQ(Json, TEXT("[]"));
	}
} // namespace
